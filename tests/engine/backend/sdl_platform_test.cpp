// The SDL backend on SDL's dummy video driver: events become the right engine input (y up,
// window points scaled to pixels, touch-made mouse events dropped), and the platform services.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/backend/sdl_loop.h"
#include "engine/backend/sdl_platform.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;

class SdlPlatformTest : public ::testing::Test {
protected:
    SdlPlatformTest() {
        setenv("VENTAGE_DATA_DIR", data_.str().c_str(), 1);
        platform_ = SdlPlatform::Create({{540, 960}, "test"});
        EngineConfig config;
        config.platform = platform_.get();
        if (platform_) config.screenSize = platform_->drawableSize();
        engine_ = std::make_unique<Engine>(config);
    }
    ~SdlPlatformTest() override {
        engine_.reset();
        platform_.reset();
        unsetenv("VENTAGE_DATA_DIR");
    }
    void Send(const SDL_Event& e) { platform_->HandleEvent(e, *engine_); }
    SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    Input& input() { return engine_->input(); }

    testing_support::TempDir data_;
    CapturingSink log_;
    std::unique_ptr<SdlPlatform> platform_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(SdlPlatformTest, MouseEventsArriveInPixelsWithTheOriginAtTheLowerLeft) {
    ASSERT_NE(platform_, nullptr) << SDL_GetError();
    ASSERT_EQ(platform_->drawableSize(), glm::ivec2(540, 960));
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    engine_->Step(1.0f / 60);
    EXPECT_TRUE(input().GetMouseButtonDown(0));
    EXPECT_EQ(input().mousePosition(), glm::vec2(10.5f, 960 - 20.5f));
    Send(MouseButton(SDL_MOUSEBUTTONUP, 10, 20));
    engine_->Step(1.0f / 60);
    EXPECT_TRUE(input().GetMouseButtonUp(0));
}

TEST_F(SdlPlatformTest, MouseEventsMadeUpFromTouchesAreDropped) {
    ASSERT_NE(platform_, nullptr);
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID));
    Send(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f));
    engine_->Step(1.0f / 60);
    EXPECT_FALSE(input().GetMouseButton(0));
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).position, glm::vec2(135, 240));
}

TEST_F(SdlPlatformTest, FingersGetSmallIdsThatAreReusedOnceFree) {
    ASSERT_NE(platform_, nullptr);
    Send(Finger(SDL_FINGERDOWN, 1001, 0.1f, 0.1f));
    Send(Finger(SDL_FINGERDOWN, 1002, 0.2f, 0.2f));
    engine_->Step(1.0f / 60);
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().GetTouch(0).fingerId, 0);
    EXPECT_EQ(input().GetTouch(1).fingerId, 1);
    Send(Finger(SDL_FINGERUP, 1001, 0.1f, 0.1f));
    engine_->Step(1.0f / 60);
    engine_->Step(1.0f / 60);
    Send(Finger(SDL_FINGERDOWN, 1003, 0.3f, 0.3f));
    engine_->Step(1.0f / 60);
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().GetTouch(1).fingerId, 0);
}

TEST_F(SdlPlatformTest, KeysButtonsAndAxesUseTheEngineNames) {
    ASSERT_NE(platform_, nullptr);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_AC_BACK;  // Android's back button
    Send(key);
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = 3;
    Send(button);
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = 0;
    axis.caxis.value = -32768;
    Send(axis);
    engine_->Step(1.0f / 60);
    EXPECT_TRUE(input().GetKeyDown("escape"));
    EXPECT_TRUE(input().GetKeyDown("joystick button 3"));
    EXPECT_FLOAT_EQ(input().GetAxis("Axis 1"), -1.0f);

    key.key.repeat = 1;  // held keys repeat in SDL; the engine sees one press
    Send(key);
    engine_->Step(1.0f / 60);
    EXPECT_FALSE(input().GetKeyDown("escape"));
    EXPECT_TRUE(input().GetKey("escape"));
}

TEST_F(SdlPlatformTest, QuitAndResizeReachTheEngine) {
    ASSERT_NE(platform_, nullptr);
    SDL_SetWindowSize(platform_->window(), 600, 800);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    Send(resized);
    EXPECT_EQ(engine_->screenSize(), platform_->drawableSize());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    EXPECT_TRUE(engine_->quitRequested());
}

TEST_F(SdlPlatformTest, ServicesComeFromSdlAndTheEnvironment) {
    ASSERT_NE(platform_, nullptr);
    EXPECT_EQ(platform_->DataDir(), data_.str());
    EXPECT_EQ(platform_->PlatformName(), SDL_GetPlatform());
    EXPECT_EQ(DefaultDataDir(), data_.str());
}

TEST_F(SdlPlatformTest, ScreenshotReadsTheWindowBack) {
    ASSERT_NE(platform_, nullptr);
    auto& cam = GameObject::Create("Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().backgroundColor = {1, 0, 0, 1};
    engine_->Step(1.0f / 60);
    const std::string file = (data_.path() / "window.png").string();
    ASSERT_TRUE(platform_->SaveScreenshot(file));
    const auto shot = [&] {
        std::FILE* f = std::fopen(file.c_str(), "rb");
        std::vector<std::uint8_t> bytes;
        for (int c; f && (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<std::uint8_t>(c));
        if (f) std::fclose(f);
        return Texture::Decode(bytes);
    }();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 540);
    EXPECT_EQ(shot->GetPixel(270, 480), glm::u8vec4(255, 0, 0, 255));
}

}  // namespace

namespace {

// Counts its Start, for the loop test below.
class StartProbe : public Component {
public:
    bool started = false;

protected:
    void Start() override { started = true; }
};

}  // namespace

// The window loop never draws a scene before its components have started: the frame that
// makes it active is not drawn, the next one is.
TEST_F(SdlPlatformTest, TheLoopDrawsANewSceneOnlyOnceItHasStarted) {
    ASSERT_NE(platform_, nullptr);
    engine_->RegisterScene("First", [] { GameObject::Create("nothing"); });
    engine_->RegisterScene("Second", [] { GameObject::Create("probe").AddComponent<StartProbe>(); });
    int drawn = 0, drawnUnstarted = 0;
    platform_->renderer().AddWorldRenderer([&](SDL_Renderer*, Engine& e) {
        ++drawn;
        if (e.activeScene().name() == "Second") {
            const StartProbe* probe = e.FindObjectOfType<StartProbe>();
            if (!probe || !probe->started) ++drawnUnstarted;
        }
    });
    engine_->LoadScene("First");
    long frame = 0;
    SdlLoopOptions options;
    options.maxFrames = 12;
    options.beforeFrame = [&](Engine& e) {
        if (++frame == 4) e.LoadScene("Second");
        return true;
    };
    EXPECT_EQ(RunSdlLoop(*engine_, *platform_, options), 12);
    EXPECT_EQ(engine_->activeScene().name(), "Second");
    EXPECT_GE(drawn, 2) << "both scenes were drawn";
    EXPECT_EQ(drawnUnstarted, 0);
}

namespace {

// Arms a call a second of game time after it starts, for the loop-turn test below.
class DelayedCall : public Component {
public:
    bool fired = false;

protected:
    void Start() override {
        Invoke([this] { fired = true; }, 1.0f);
    }
};

}  // namespace

// The turns a caller takes one at a time (the browser's loop): once nothing is pending they say
// idle and how long to sleep, until the routine's wake; the sleep, told with Slept, is game time
// the routine sees pass in the next turn, while a turn without it is clamped to a short frame.
TEST_F(SdlPlatformTest, LoopTurnsSleepUntilTheNextRoutineAndCreditTheSleepToIt) {
    ASSERT_NE(platform_, nullptr);
    engine_->RegisterScene("Main", [] { GameObject::Create("call").AddComponent<DelayedCall>(); });
    engine_->LoadScene("Main");
    SdlLoopTurns turns(*engine_, *platform_, {});
    for (int i = 0; i < 20 && !turns.Idle(); ++i) turns.Turn();
    ASSERT_TRUE(turns.Idle()) << "the frames did not settle";
    const DelayedCall* call = engine_->FindObjectOfType<DelayedCall>();
    ASSERT_NE(call, nullptr);
    const int sleep = turns.SleepMilliseconds();
    ASSERT_GT(sleep, 100) << "settling took most of the second";
    EXPECT_LE(sleep, 1000);

    SDL_Delay(static_cast<Uint32>(sleep));
    turns.Turn();  // not told of the sleep: a frame of at most maxFrameSeconds
    EXPECT_FALSE(call->fired);
    SDL_Delay(static_cast<Uint32>(sleep));
    turns.Slept(sleep);
    turns.Turn();
    EXPECT_TRUE(call->fired) << "the sleep did not reach the routine";
}

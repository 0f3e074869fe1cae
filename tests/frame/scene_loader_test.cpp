// Scene switches frame by frame: both load kinds, every fade kind, a fade of no length.
#include <gmock/gmock.h>

#include "engine/ui/canvas.h"
#include "frame/functions_library.h"
#include "frame/scene_loader.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

// Drives a SceneLoader through scene switches one fixed frame at a time and checks, after each
// frame, the overlay's alpha and whether the new scene is there. The fixture builds a loader and
// an overlay that outlive the switch, plus a main scene known by a marker object. Run() turns a
// switch into a list of (alpha, loaded) pairs in which index 0 is the first frame after the
// request. The later tests cover a loader without an overlay and the helpers for enum names,
// integer lists and delayed calls.
class SceneLoaderTest : public EngineTest {
protected:
    SceneLoaderTest() { Build(); }
    // Kept apart from the constructor because a test that calls Restart() has to build everything
    // again: scenes are registered with the engine, and overlay and loader must point to the new
    // objects.
    void Build() {
        engine().RegisterScene("InitScene", [] {});
        engine().RegisterScene("MainScene", [] { GameObject::Create("main marker"); });
        auto& keeper = GameObject::Create("loader");
        // The switch destroys the objects of the old scene. Loader and overlay have to survive it,
        // or the running fade and the pointers held here would lose their targets.
        engine().DontDestroyOnLoad(keeper);
        keeper.AddComponent<Canvas>();
        auto& img = GameObject::Create("overlay", keeper);
        img.AddComponent<RectTransform>();
        overlay = &img.AddComponent<Image>();
        // Starts transparent, with three different colour channels, so that a fade which touched
        // more than alpha would show.
        overlay->SetColor({0.2f, 0.3f, 0.4f, 0.0f});
        loader = &keeper.AddComponent<SceneLoader>();
        loader->sceneLoaderImage = overlay;
        loader->fadeDuration = 1.0f;
    }
    // The marker is created by the main scene's own builder, so finding it means that the scene
    // has been swapped in, not merely requested.
    bool MainLoaded() { return GameObject::Find("main marker") != nullptr; }
    /// Steps frames of 0.1 s and records (alpha, main scene loaded) after each.
    std::vector<std::pair<float, bool>> Run(int frames) {
        std::vector<std::pair<float, bool>> out;
        for (int i = 0; i < frames; ++i) {
            Frames(1, 0.1f);
            out.push_back({overlay->color().a, MainLoaded()});
        }
        return out;
    }
    Image* overlay = nullptr;
    SceneLoader* loader = nullptr;
};

TEST_F(SceneLoaderTest, BackgroundSwitchWithoutFadeActivatesInTheFrameProgressReadsNineTenths) {
    loader->SwitchToScene(Scenes::MainScene, true, FadeTransitionType::None);
    // Asked between frames, so the pause is over in frame 1: the load starts and reads 0.9 at
    // its end; frame 2 allows the activation and the scene is swapped at its end.
    auto r = Run(4);
    // Indices lag the frame numbers by one: r[0] is frame 1, where the load is still held back,
    // and r[1] is frame 2, where the swap is done.
    EXPECT_FALSE(r[0].second);
    EXPECT_TRUE(r[1].second);
    for (auto& [alpha, loaded] : r) EXPECT_EQ(alpha, 0.0f);
    EXPECT_EQ(loader->GetCurrentScene(), Scenes::MainScene);
}

TEST_F(SceneLoaderTest, BackgroundSwitchWithInOutLoadsWhileOpaqueThenFadesBack) {
    loader->SwitchToScene(Scenes::MainScene, true, FadeTransitionType::InOut);
    // Five frames of fade in and five of fade out make ten; the other four leave room for the
    // pause and the load between them.
    auto r = Run(14);
    // Fade in over 0.5 s (five frames of 0.1), nothing loaded while it runs.
    EXPECT_NEAR(r[4].first, 1.0f, 1e-6);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(r[i].second) << i;
    // The frame of the swap is searched for instead of fixed: what matters is that alpha is 1 in
    // that frame, whichever it is.
    auto firstLoaded = std::find_if(r.begin(), r.end(), [](auto& p) { return p.second; }) - r.begin();
    EXPECT_NEAR(r[firstLoaded].first, 1.0f, 1e-6) << "the swap happens behind the opaque overlay";
    EXPECT_NEAR(r.back().first, 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(overlay->color().r, 0.2f) << "only alpha changes";
}

TEST_F(SceneLoaderTest, ImmediateSwitchStartsBothFadesAndLoadsOneFrameLater) {
    loader->SwitchToScene(Scenes::MainScene);  // immediate, InOut
    // Eight frames are 0.8 s, less than the fadeDuration of 1 s, and alpha is already back at 0 by
    // then. The load does not wait for the overlay to turn opaque.
    auto r = Run(8);
    EXPECT_TRUE(r[0].second);  // loaded at the end of the first frame
    EXPECT_GT(r[0].first, 0.0f);
    EXPECT_NEAR(r.back().first, 0.0f, 1e-6);
}

TEST_F(SceneLoaderTest, EveryFadeKindEndsTransparentAndLoaded) {
    for (FadeTransitionType fade : {FadeTransitionType::None, FadeTransitionType::InOut, FadeTransitionType::In, FadeTransitionType::Out})
        for (bool async : {false, true})
            for (float duration : {0.0f, 1.0f}) {
                // Each of the 16 combinations needs a new engine; otherwise the marker from the
                // previous pass would make the scene count as loaded from the start.
                Restart();
                Build();
                // Has to follow Build(), which sets the duration to 1.
                loader->fadeDuration = duration;
                loader->SwitchToScene(Scenes::MainScene, async, fade);
                auto r = Run(20);
                EXPECT_TRUE(r.back().second) << static_cast<int>(fade) << async << duration;
                EXPECT_EQ(r.back().first, 0.0f) << static_cast<int>(fade) << async << duration;
                // With a duration of 0, dividing elapsed time by duration could give NaN, which
                // would spread into the colour, so every frame is checked and not just the last.
                for (auto& [alpha, loaded] : r) EXPECT_FALSE(std::isnan(alpha));
            }
}

TEST_F(SceneLoaderTest, FadeFromHalfReachesOneAfterAtLeastItsDuration) {
    overlay->SetColor({1, 0, 0, 0.5f});
    loader->SetFaderOpacity(1.0f, 1.0f);
    auto r = Run(12);
    // Nine frames are 0.9 s of the 1 s fade, so alpha must still be below 1. The next two frames
    // are left unchecked, since ten float steps of 0.1 may sum to just under or over 1; by the
    // twelfth the value must be exact.
    for (int i = 0; i < 9; ++i) EXPECT_LT(r[i].first, 1.0f) << i;
    EXPECT_EQ(r[11].first, 1.0f);
    EXPECT_EQ(overlay->color().r, 1.0f);
}

TEST_F(EngineTest, LoaderWithoutOverlayServesSwitchesWithoutFade) {
    engine().RegisterScene("MainScene", [] { GameObject::Create("main marker"); });
    auto& loader = GameObject::Create("l").AddComponent<SceneLoader>();
    engine().DontDestroyOnLoad(loader.gameObject());
    // A fade is asked for but there is no overlay to show it: the loader warns and still loads the
    // scene.
    loader.SwitchToScene(Scenes::MainScene, false, FadeTransitionType::InOut);
    Frames(3);
    EXPECT_NE(GameObject::Find("main marker"), nullptr);
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "no overlay"));
}

TEST(ExtensionsTest, ToEnumIgnoresCaseAndRefusesUnknownNames) {
    CapturingSink log;
    EXPECT_EQ(Extensions::ToEnum<Scenes>("mainscene"), Scenes::MainScene);
    EXPECT_EQ(Extensions::ToEnum<Scenes>("InitScene"), Scenes::InitScene);
    EXPECT_EQ(Extensions::ToEnum<FadeTransitionType>("INOUT"), FadeTransitionType::InOut);
    // A mere beginning of MainScene is no match; the whole name must fit. Failure is an empty
    // optional plus a logged error, not an exception.
    EXPECT_EQ(Extensions::ToEnum<Scenes>("Main"), std::nullopt);
    EXPECT_EQ(Extensions::ToEnum<Scenes>(""), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Main' names no value of Scenes"));
}

TEST(ExtensionsTest, ToIntArrayReadsSpaceSeparatedNumbersAndDigits) {
    EXPECT_EQ(Extensions::ToIntArray("1 2 5"), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(Extensions::ToIntArray(std::vector<std::string>{" 7", "+3", "-2"}), (std::vector<int>{7, 3, -2}));
    // Characters are read as digits one by one, and one that is no digit gives -1. A piece of text
    // that is no number gives 0 instead, as the double space below shows.
    EXPECT_EQ(Extensions::ToIntArray(std::vector<char>{'0', '9', 'h'}), (std::vector<int>{0, 9, -1}));
    // The sink starts here, so the error it holds comes from the empty piece between the two
    // spaces and not from the 'h' above.
    CapturingSink log;
    EXPECT_EQ(Extensions::ToIntArray("1  2"), (std::vector<int>{1, 0, 2}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not an integer"));
}

TEST_F(EngineTest, CallWithDelayCallsOnceOnALaterFrameAndNotWhenStopped) {
    auto& host = GameObject::Create("host").AddComponent<Component>();
    int calls = 0;
    host.StartRoutine(FunctionsLibrary::CallWithDelay([&] { ++calls; }, 0));
    // Even a delay of 0 does not call inside StartRoutine; the call comes with the next frame.
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    auto h = host.StartRoutine(FunctionsLibrary::CallWithDelay([&] { ++calls; }, 1));
    // Stops at 0.5 s of a 1 s delay, then runs 2 s more, long enough for the call to have happened
    // had the routine still been alive.
    Frames(5, 0.1f);
    host.StopRoutine(h);
    Frames(20, 0.1f);
    EXPECT_EQ(calls, 1);
    // An empty function is reported as soon as the routine starts, so no frame is needed before
    // the log is read.
    host.StartRoutine(FunctionsLibrary::CallWithDelay({}, 0));
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "CallWithDelay needs something to call"));
}

}  // namespace

// The utility routines' shared schedule, frame by frame, and the small helpers: pictures from
// Base64, timer texts, line intersections.
#include <gmock/gmock.h>

#include "engine/audio/audio_source.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frame/functions_library.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

class FunctionsLibraryTest : public EngineTest {
protected:
    FunctionsLibraryTest() : host(GameObject::Create("host").AddComponent<RectTransform>()) {}
    bool Running(RoutineHandle h) { return engine().routines().IsRunning(h); }
    RectTransform& host;
};

// Counting the frame in which the routine starts as the first: unscaled steps of 0.017 reach
// the target on frame ⌈time / 0.017⌉, whatever the frame length or time scale, and end a frame
// later.
TEST_F(FunctionsLibraryTest, UnscaledStepsLandOnTheTargetOnAFixedFrame) {
    struct Case {
        float time;
        int targetFrame;
    };
    for (const Case c : {Case{0.17f, 10}, Case{1.0f, 59}}) {
        Time::SetTimeScale(0.25f);
        auto& source = host.gameObject().AddComponent<AudioSource>();
        source.SetVolume(1);
        Frames(1, 0.5f);  // a long real frame: no bearing on unscaled steps
        const RoutineHandle h = host.StartRoutine(FunctionsLibrary::FadeAudioSource(source, 0, c.time, true));
        Frames(c.targetFrame - 2, 0.5f);
        EXPECT_GT(source.volume(), 0.0f) << c.time;
        Frames(1, 0.5f);
        EXPECT_EQ(source.volume(), 0.0f) << c.time;
        EXPECT_TRUE(Running(h)) << c.time;
        Frames(1, 0.5f);
        EXPECT_FALSE(Running(h)) << c.time;
        Object::Destroy(source);
        Frames(1);
    }
}

TEST_F(FunctionsLibraryTest, ScaleToA2DTargetZeroesTheDepthFromTheFirstStep) {
    host.transform().SetLocalScale({2, 2, 2});
    Frames(1, 1.0f / 60.0f);
    host.StartRoutine(FunctionsLibrary::ScaleTo(host.transform(), glm::vec2(1, 1), 1.0f));
    const glm::vec3 first = host.transform().localScale();
    EXPECT_NEAR(first.x, 1.98333f, 1e-5f);
    EXPECT_NEAR(first.y, 1.98333f, 1e-5f);
    EXPECT_EQ(first.z, 0.0f);
    Frames(61, 1.0f / 60.0f);
    EXPECT_EQ(host.transform().localScale(), glm::vec3(1, 1, 0));
}

TEST_F(FunctionsLibraryTest, ScaleToA3DTargetMovesEveryAxisAndFollowsTheTimeScale) {
    host.transform().SetLocalScale({1, 1, 1});
    Time::SetTimeScale(0.5f);
    Frames(1, 0.1f);
    host.StartRoutine(FunctionsLibrary::ScaleTo(host, glm::vec3(2, 3, 5), 1.0f));  // +0.05 per step
    Frames(9, 0.1f);
    EXPECT_NEAR(host.transform().localScale().z, 1 + 4 * 0.5f, 1e-4f);
    Frames(11, 0.1f);
    EXPECT_EQ(host.transform().localScale(), glm::vec3(2, 3, 5));
}

TEST_F(FunctionsLibraryTest, FadesMoveOnlyTheAlpha) {
    auto& text = GameObject::Create("text").AddComponent<Text>();
    auto& image = GameObject::Create("image").AddComponent<Image>();
    auto& group = GameObject::Create("group").AddComponent<CanvasGroup>();
    text.SetColor({1, 0, 0, 1});
    image.SetColor({0.2f, 0.4f, 0.6f, 0});
    Frames(1, 0.1f);
    host.StartRoutine(FunctionsLibrary::Fade(text, 0.5f, 0));
    host.StartRoutine(FunctionsLibrary::Fade(image, 0.5f, 1));
    host.StartRoutine(FunctionsLibrary::Fade(group, 0.5f, 0.25f));
    EXPECT_NEAR(text.color().a, 0.8f, 1e-5f);  // one step in at the start
    Frames(5, 0.1f);
    EXPECT_EQ(text.color(), glm::vec4(1, 0, 0, 0));
    EXPECT_EQ(image.color(), glm::vec4(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(group.alpha(), 0.25f);
}

TEST_F(FunctionsLibraryTest, ASpriteRendererFadesItsAlphaOnTheSharedSchedule) {
    // Steps of a quarter of a second keep every value exact.
    auto& sprite = GameObject::Create("sprite").AddComponent<SpriteRenderer>();
    sprite.color = {0.2f, 0.4f, 0.6f, 1};
    Frames(1, 0.25f);
    const RoutineHandle h = host.StartRoutine(FunctionsLibrary::Fade(sprite, 1.0f, 0));
    EXPECT_EQ(sprite.color.a, 0.75f);  // one step in at the start
    Frames(1, 0.25f);
    EXPECT_EQ(sprite.color.a, 0.5f);
    host.StopRoutine(h);  // stopped early: the last value stays
    Frames(2, 0.25f);
    EXPECT_EQ(sprite.color, glm::vec4(0.2f, 0.4f, 0.6f, 0.5f));

    const RoutineHandle down = host.StartRoutine(FunctionsLibrary::Fade(sprite, 0.5f, 0.25f));
    EXPECT_EQ(sprite.color.a, 0.375f);
    Frames(1, 0.25f);  // the alpha reaches the target at the fade's length...
    EXPECT_EQ(sprite.color, glm::vec4(0.2f, 0.4f, 0.6f, 0.25f));
    EXPECT_TRUE(Running(down));
    Frames(1, 0.25f);  // ...and the routine ends on the frame after
    EXPECT_FALSE(Running(down));

    host.StartRoutine(FunctionsLibrary::Fade(sprite, 0, 1));  // a length of 0 lands at once
    EXPECT_EQ(sprite.color, glm::vec4(0.2f, 0.4f, 0.6f, 1));
}

TEST_F(FunctionsLibraryTest, ChangeEnabledStateActsTheFrameAfterTheSumReachesTheTime) {
    auto& go = GameObject::Create("target");
    Frames(1, 0.25f);
    host.StartRoutine(FunctionsLibrary::ChangeEnabledState(go, false, 1.0f));  // sum 0.25 at start
    Frames(3, 0.25f);                                                        // sum reaches 1.0
    EXPECT_TRUE(go.activeSelf());
    Frames(1, 0.25f);
    EXPECT_FALSE(go.activeSelf());
}

TEST_F(FunctionsLibraryTest, ANonPositiveTimeAppliesTheTargetAtOnce) {
    auto& group = GameObject::Create("group").AddComponent<CanvasGroup>();
    const RoutineHandle h = host.StartRoutine(FunctionsLibrary::Fade(group, 0, 0.5f));
    EXPECT_EQ(group.alpha(), 0.5f);
    Frames(1);
    EXPECT_FALSE(Running(h));
}

TEST_F(FunctionsLibraryTest, ATargetDestroyedMidwayEndsTheRoutine) {
    auto& text = GameObject::Create("text").AddComponent<Text>();
    const RoutineHandle h = host.StartRoutine(FunctionsLibrary::Fade(text, 1.0f, 0));
    Object::Destroy(text.gameObject());
    Frames(2);
    EXPECT_FALSE(Running(h));
}

// A 1 × 1 PNG of one opaque red pixel.
constexpr const char* kRedPixel =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGP4z8DwHwAFAAH/iZk9HQAAAABJRU5ErkJggg==";

TEST_F(FunctionsLibraryTest, TextureFromStringDecodesWithAndWithoutTheDataPrefix) {
    const std::string data = std::string("data:image/png;base64,") + kRedPixel;
    struct Case {
        std::string text;
        bool trim;
        bool picture;
    };
    const Case cases[] = {
        {"", true, false},
        {kRedPixel, true, true},     // no comma: the whole text
        {kRedPixel, false, true},
        {data, true, true},          // only what follows the first comma
        {data, false, false},        // the prefix is not Base64
    };
    for (const Case& c : cases) {
        auto texture = FunctionsLibrary::TextureFromString(c.text, c.trim);
        ASSERT_EQ(texture != nullptr, c.picture) << c.text.substr(0, 30) << " trim " << c.trim;
        if (!texture) continue;
        EXPECT_EQ(texture->width(), 1);
        EXPECT_EQ(texture->GetPixel(0, 0), glm::u8vec4(255, 0, 0, 255));
    }
}

TEST_F(FunctionsLibraryTest, SpritesCoverTheWholeTextureAroundItsCentre) {
    auto sprite = FunctionsLibrary::SpriteFromString(kRedPixel, true, 50);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(sprite->pivot, glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->pixelsPerUnit, 50);
    EXPECT_EQ(FunctionsLibrary::SpriteFromString("not a picture"), nullptr);
    EXPECT_EQ(FunctionsLibrary::Texture2DToSprite(nullptr), nullptr);
}

TEST(FunctionsLibrary, SecondsToTimerString) {
    const std::pair<int, const char*> cases[] = {
        {0, "00:00"}, {59, "00:59"}, {125, "02:05"}, {6000, "100:00"}, {-61, "-01:01"},
        {INT32_MAX, "35791394:07"},  // beyond what a float holds exactly
    };
    for (auto [seconds, text] : cases) EXPECT_EQ(FunctionsLibrary::SecondsToTimerString(seconds), text) << seconds;
}

TEST(FunctionsLibrary, IntersectionOfTwoInfiniteLines) {
    struct Case {
        glm::vec2 a1, a2, b1, b2;
        bool found;
        glm::vec2 point;
    };
    const Case cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false, {0, 0}},   // parallel
        {{0, 0}, {1, 0}, {5, -1}, {5, 1}, true, {5, 0}},   // outside segment A
        {{3, 3}, {3, 3}, {0, 0}, {1, 1}, false, {0, 0}},   // a line of two equal points
    };
    for (const Case& c : cases) {
        bool found = !c.found;
        EXPECT_EQ(FunctionsLibrary::GetIntersectionPointCoordinates(c.a1, c.a2, c.b1, c.b2, found), c.point);
        EXPECT_EQ(found, c.found);
    }
}

}  // namespace

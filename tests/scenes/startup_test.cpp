// The start-up road on the shipped resources, frame by frame: the first scene, the switch to
// the main scene after two seconds of game time, and the first note on screen.
#include <gmock/gmock.h>

#include "audio/audio_controller.h"
#include "display/output_controller.h"
#include "engine/backend/headless_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "scene/main_scene_controller.h"
#include "scenes/scene_builders.h"
#include "scenes/staff.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

class StartupTest : public EngineTest {
protected:
    StartupTest() {
        engine().SetScreenSize({540, 960});
        engine().RegisterScene("InitScene", scenes::BuildInitScene);
        engine().RegisterScene("MainScene", [] { scenes::BuildMainScene({}); });
        engine().LoadScene("InitScene");
    }
};

TEST_F(StartupTest, FirstSceneSwitchesToTheMainSceneAfterTwoSecondsInTheBackground) {
    Frames(1);
    EXPECT_EQ(engine().activeScene().name(), "InitScene");
    ASSERT_NE(Singleton<AudioController>::Instance(), nullptr);
    EXPECT_TRUE(Singleton<AudioController>::Instance()->initialized());
    EXPECT_GT(Singleton<AudioController>::Instance()->sounds.size(), 100u);
    EXPECT_EQ(platform_.sleepTimeout, SleepTimeout::NeverSleep);
    int frame = 1;
    while (engine().activeScene().name() != "MainScene" && frame < 400) {
        Frames(1);
        ++frame;
    }
    // 2 s of 1/60 s frames is 120 frames; the background load takes two more.
    EXPECT_GE(frame, 121);
    EXPECT_LE(frame, 124);
    Frames(1);
    auto* main = engine().FindObjectOfType<MainSceneController>();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->ready());
    EXPECT_EQ(main->currentFlute->name, "WhistleD");
    EXPECT_EQ(main->currentNote->name, "D6");
    EXPECT_EQ(main->currentVariantIndex, 0);
    EXPECT_EQ(main->currentNamingConventionIndex, 0);
    EXPECT_EQ(Singleton<AudioController>::Instance()->gameObject().name(), "SceneLoader") << "the sounds survived the switch";
    for (auto& m : log_.Messages()) EXPECT_NE(m.level, LogLevel::Error) << m.text;
    // The loader and the sound manager are scene content, so no singleton had to be made.
    EXPECT_FALSE(log_.Contains("[Singleton]"));
}

// The first frame shows the wordmark on the house colours, never a blank screen; once the main
// scene is up it shows through a half-second fade, not a cut.
TEST_F(StartupTest, TheWordmarkShowsFromTheFirstFrameAndFadesIntoTheMainScene) {
    OffscreenRenderer renderer;
    renderer.Attach(platform_);
    Frames(1);
    auto first = renderer.Render(engine());
    ASSERT_NE(first, nullptr);
    const glm::u8vec4 corner = first->GetPixel(5, 5);
    EXPECT_LT(corner.r, 60);  // the house teal
    EXPECT_GT(corner.b, 80);
    GameObject* wordmark = GameObject::Find("Wordmark");
    ASSERT_NE(wordmark, nullptr);
    EXPECT_EQ(wordmark->GetComponent<Text>()->text(), "Ventage");
    auto* group = GameObject::Find("Splash")->GetComponent<CanvasGroup>();
    while (engine().activeScene().name() != "MainScene") Frames(1);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    Frames(15);  // a quarter second into the fade: both scenes show
    EXPECT_GT(group->alpha(), 0.3f);
    EXPECT_LT(group->alpha(), 0.7f);
    Frames(20);
    EXPECT_EQ(GameObject::Find("Splash"), nullptr) << "the splash is gone";
    auto after = renderer.Render(engine());
    EXPECT_GT(after->GetPixel(270, 600).r, 200) << "the main screen's paper";
}

TEST(StaffTest, NotesSitOnTheRightLinesAndSpaces) {
    struct Case {
        std::string key;
        int step;
        char accidental;
        std::vector<int> ledgers;
        bool stemUp;
    };
    const Case cases[] = {
        {"E4", 0, 0, {}, true},          // bottom line
        {"F4", 1, 0, {}, true},          // first space
        {"B4", 4, 0, {}, false},         // middle line: stem down
        {"A4", 3, 0, {}, true},
        {"F5", 8, 0, {}, false},         // top line
        {"C4", -2, 0, {-2}, true},       // middle C on its own ledger line
        {"D4", -1, 0, {}, true},         // just below the staff, no ledger
        {"A3", -4, 0, {-2, -4}, true},
        {"A5", 10, 0, {10}, false},      // first ledger above
        {"B5", 11, 0, {10}, false},
        {"D6", 13, 0, {10, 12}, false},
        {"C#5", 5, '#', {}, false},
        {"Bb4", 4, 'b', {}, false},
    };
    for (const Case& c : cases) {
        auto p = scenes::PlaceOnStaff(c.key);
        ASSERT_TRUE(p) << c.key;
        EXPECT_EQ(p->step, c.step) << c.key;
        EXPECT_EQ(p->accidental, c.accidental) << c.key;
        EXPECT_EQ(p->ledgers, c.ledgers) << c.key;
        EXPECT_EQ(p->stemUp, c.stemUp) << c.key;
    }
    for (const char* bad : {"", "H4", "C", "C#", "Cx4", "C44", "c4"}) EXPECT_FALSE(scenes::PlaceOnStaff(bad)) << bad;
}

}  // namespace

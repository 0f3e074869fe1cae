// ScrolableList: opening and closing, the first-open badge across runs, the course links.
#include <gmock/gmock.h>

#include <functional>

#include "engine/ui/button.h"
#include "scene/scrolable_list.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;
using ::testing::ElementsAre;

// Builds a small course list by hand and can rebuild it as a later run of the program, with the
// stored settings carried over. Tests press the two buttons or call the course handlers, then read
// the list, the badge and the opened addresses.
class ScrolableListTest : public EngineTest {
protected:
    ScrolableListTest() { Build(); }

    /// As the scene would make it: the list (child 0, hidden), the button with its badge
    /// (child 1), the fader; then one frame so the component starts.
    void Build() {
        {
            Engine::BuildScope scope(engine());
            auto& root = GameObject::Create("Courses");
            list = &GameObject::Create("List", root);
            list->SetActive(false);
            auto& activate = GameObject::Create("CoursesButton");
            GameObject::Create("Label", activate);
            badge = &GameObject::Create("NewBadge", activate);
            auto& fader = GameObject::Create("Fader");
            courses = &root.AddComponent<ScrolableList>();
            // The buttons are assigned after the component is added but before the first frame,
            // because the component starts in that frame and needs them by then.
            courses->activateButton = &activate.AddComponent<Button>();
            courses->faderButton = &fader.AddComponent<Button>();
        }
        Frames(1);
    }
    // Build replaces the three pointers, so a copy taken before this call must not be used after
    // it.
    void NextRun() {
        Restart();
        Build();
    }

    ScrolableList* courses = nullptr;
    GameObject* list = nullptr;
    GameObject* badge = nullptr;
};

TEST_F(ScrolableListTest, TheFirstOpenHidesTheBadgeForThisAndEveryLaterRun) {
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_FALSE(courses->wasClicked);
    courses->activateButton->Press();
    EXPECT_TRUE(list->activeSelf());
    EXPECT_FALSE(badge->activeSelf());
    NextRun();
    EXPECT_TRUE(courses->wasClicked);
    EXPECT_FALSE(badge->activeSelf());
    // Only the fact of the first open is stored; the list itself begins each run closed.
    EXPECT_FALSE(list->activeSelf());
}

TEST_F(ScrolableListTest, TheStoredKeyCountsWhateverItsValue) {
    struct Case {
        const char* what;
        void (*store)(Settings&);
        bool badgeShown;
    };
    // The mere presence of the key hides the badge: 0 and a text count just as 1 does. Code that
    // read the value as a number would show it again for 0.
    const Case cases[] = {
        {"no key", [](Settings&) {}, true},
        {"1", [](Settings& s) { s.SetInt("activateButtonClicked", 1); }, false},
        {"0", [](Settings& s) { s.SetInt("activateButtonClicked", 0); }, false},
        {"a text", [](Settings& s) { s.SetString("activateButtonClicked", "yes"); }, false},
    };
    for (const Case& c : cases) {
        // Settings outlive a run, so the key left by the case before is removed first.
        engine().settings().DeleteKey("activateButtonClicked");
        c.store(engine().settings());
        // Saved before the restart, so that the next run finds the key.
        engine().settings().Save();
        NextRun();
        EXPECT_EQ(badge->activeSelf(), c.badgeShown) << c.what;
        EXPECT_EQ(courses->wasClicked, !c.badgeShown) << c.what;
    }
}

TEST_F(ScrolableListTest, BothButtonsOpenAndCloseTheList) {
    // Both buttons toggle the same state: the fader opens a closed list too, and either one closes
    // what the other opened.
    courses->faderButton->Press();
    EXPECT_TRUE(list->activeSelf());
    courses->faderButton->Press();
    EXPECT_FALSE(list->activeSelf());
    courses->activateButton->Press();
    courses->faderButton->Press();
    EXPECT_FALSE(list->activeSelf());
    EXPECT_FALSE(courses->isActive);
}

TEST_F(ScrolableListTest, ACourseButtonOpensItsOwnLessonAndClosesTheList) {
    const std::function<void(ScrolableList&)> handlers[] = {
        [](ScrolableList& s) { s.OnCourse1Click(); }, [](ScrolableList& s) { s.OnCourse2Click(); },
        [](ScrolableList& s) { s.OnCourse3Click(); }, [](ScrolableList& s) { s.OnCourse4Click(); },
        [](ScrolableList& s) { s.OnCourse5Click(); }, [](ScrolableList& s) { s.OnCourse6Click(); }};
    for (int n = 1; n <= 6; ++n) {
        // Each handler closes the list, so every pass has to open it again. The button toggles, so
        // a list left open would be closed here and the next check would stop the test.
        courses->activateButton->Press();
        ASSERT_TRUE(list->activeSelf());
        handlers[n - 1](*courses);
        EXPECT_FALSE(list->activeSelf()) << n;
        // One address per handler; this stops the test before back() could read an empty list.
        ASSERT_EQ(platform_.openedUrls.size(), static_cast<std::size_t>(n));
        EXPECT_THAT(platform_.openedUrls.back(), ::testing::EndsWith("/Lessons/en/lesson" + std::to_string(n) + ".html"));
    }
    EXPECT_EQ(platform_.openedUrls.size(), 6u);
    EXPECT_FALSE(badge->activeSelf());
}

}  // namespace

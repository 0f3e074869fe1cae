// The rating prompt: its objects, its display conditions in the stored settings, its three
// answers across runs, and a tap through the event system.
#include <gmock/gmock.h>

#include <limits>

#include "engine/ui/canvas.h"
#include "services/rate_box.h"
#include "services/rate_box_conditions.h"
#include "services/rate_box_setup.h"
#include "support/ui_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;
using testing_support::UiTest;
using ::testing::ElementsAre;

// In seconds (86400), the unit of the prompt's clock and of its stored times.
constexpr std::int64_t kDay = 24 * 60 * 60;
constexpr std::int64_t kNow = 1'800'000'000;  // a time after 2038's 32-bit end

// Fills in the texts only. The labels keep their old contents until ApplySetup is called, and the
// launch and day thresholds stay as they were.
void Configure(RateBoxSetup& s) {
    s.title = "Enjoying Ventage?";
    s.message = "Tell others";
    s.rateButton = "Rate";
    s.postponeButton = "Later";
    s.rejectButton = "No, thanks";
}

// Stored settings outlive a run, since Restart reuses the fixture's data folder, while the engine
// and the prompt are new each time. Days pass by moving `now`, not by waiting.
class RateBoxTest : public EngineTest {
protected:
    // The shipped store links name Android's store; other platforms get no prompt (below).
    RateBoxTest() {
        platform_.SetPlatformName("Android");
        // The base fixture has already started an engine, so the first run needs no restart.
        NewRun(false);
    }

    /// A run of the application: a fresh engine (when `restart`) and a prompt on its canvas.
    void NewRun(bool restart = true) {
        // Restart destroys the old engine, so `box` and `setup` from the previous run must not be
        // used until they are assigned again below.
        if (restart) Restart();
        auto& canvasGo = GameObject::Create("Canvas");
        canvasGo.AddComponent<Canvas>();
        box = &RateBox::Build(canvasGo);
        // The lambda reads `now` through `this` at each call, so a test can move the time after
        // NewRun and the prompt sees it.
        box->clock = [this] { return now; };
        setup = box->GetComponent<RateBoxSetup>();
    }
    /// Stored settings as if the prompt had seen `launches` launches since `firstLaunch`.
    void Store(int launches, std::int64_t firstLaunch) {
        // Call this before ApplySetup, which adds the current launch to the stored count: Store(2,
        // ...) makes the run the third launch.
        Settings& s = engine().settings();
        s.SetInt(RateBoxConditions::launchCountKey, launches);
        s.SetString(RateBoxConditions::firstLaunchKey, std::to_string(firstLaunch));
    }
    /// Configured texts, this launch counted, and a show request.
    bool ConfigureAndShow() {
        Configure(*setup);
        // This counts the launch, so it has to come before Show, which judges the count including
        // the current run.
        box->ApplySetup(*setup);
        return box->Show();
    }

    std::int64_t now = kNow;
    RateBox* box = nullptr;
    RateBoxSetup* setup = nullptr;
};

TEST_F(RateBoxTest, BuildMakesAHiddenDialogTheSceneCanFind) {
    EXPECT_EQ(engine().FindObjectOfType<RateBox>(), box);
    EXPECT_EQ(engine().FindObjectOfType<RateBoxSetup>(), setup);
    ASSERT_NE(box->panel.get(), nullptr);
    EXPECT_FALSE(box->panel->activeSelf());
    GameObject* dialog = box->panel->FindChild("Dialog");
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> names;
    // ElementsAre also checks the order, so moving a child within the dialog fails here.
    for (auto& child : dialog->children()) names.push_back(child->name());
    EXPECT_THAT(names, ElementsAre("Title", "Message", "Rate", "Postpone", "Reject"));
    Configure(*setup);
    box->ApplySetup(*setup);
    EXPECT_EQ(box->txtTitle->text(), "Enjoying Ventage?");
    EXPECT_EQ(box->txtMessage->text(), "Tell others");
    EXPECT_EQ(box->txtRate->text(), "Rate");
    EXPECT_EQ(box->txtPostpone->text(), "Later");
    EXPECT_EQ(box->txtReject->text(), "No, thanks");
}

TEST_F(RateBoxTest, DeclinesUntilEveryTextIsConfigured) {
    // The launch and day conditions are met from the start, so each refusal below comes from the
    // texts alone.
    Store(10, kNow - 30 * kDay);
    EXPECT_FALSE(box->Show());
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "The rating prompt has no texts"));
    Configure(*setup);
    // One empty text out of five is enough for a refusal. The same prompt shows once the text is
    // supplied and applied, so a refusal is not final within a run.
    setup->postponeButton = "";  // a phrase without a translation
    box->ApplySetup(*setup);
    EXPECT_FALSE(box->Show());
    setup->postponeButton = "Later";
    box->ApplySetup(*setup);
    EXPECT_TRUE(box->Show());
    EXPECT_TRUE(box->shown());
}

TEST_F(RateBoxTest, DisplayConditions) {
    // Defaults: 3 launches, 2 days since the first, then postponements and answers.
    struct Case {
        const char* what;
        int launchesBefore;  // stored before this launch; -1: none stored
        // In seconds; ignored when launchesBefore is -1, as Store is then skipped.
        std::int64_t firstLaunch;
        // Written after Store, so it can replace a value: the last case overwrites the stored "-1"
        // with "soon".
        std::string extraKey;
        std::string extraValue;
        bool shows;
    };
    // With 2 stored, this launch makes 3, and three days exceed the two required, so the prompt
    // shows. One day fails on time alone; 1 stored makes 2 launches and fails on the count alone.
    const Case cases[] = {
        {"the very first launch", -1, 0, "", "", false},
        {"third launch, three days on", 2, kNow - 3 * kDay, "", "", true},
        {"third launch, one day on", 2, kNow - 1 * kDay, "", "", false},
        {"second launch, a month on", 1, kNow - 30 * kDay, "", "", false},
        {"postponed until tomorrow", 9, kNow - 30 * kDay, RateBoxConditions::postponedUntilKey,
         std::to_string(kNow + kDay), false},
        {"postponed until yesterday", 9, kNow - 30 * kDay, RateBoxConditions::postponedUntilKey,
         std::to_string(kNow - kDay), true},
        {"rejected", 9, kNow - 30 * kDay, RateBoxConditions::rejectedKey, "1", false},
        {"rated", 9, kNow - 30 * kDay, RateBoxConditions::ratedKey, "1", false},
        {"a first launch that is not a time", 9, -1, RateBoxConditions::firstLaunchKey, "soon", false},
    };
    for (const Case& c : cases) {
        NewRun();
        if (c.launchesBefore >= 0) Store(c.launchesBefore, c.firstLaunch);
        Settings& s = engine().settings();
        // The two answers are stored as integers, while the times are stored as text.
        if (c.extraKey == RateBoxConditions::rejectedKey || c.extraKey == RateBoxConditions::ratedKey)
            s.SetInt(c.extraKey, std::stoi(c.extraValue));
        else if (!c.extraKey.empty())
            s.SetString(c.extraKey, c.extraValue);
        EXPECT_EQ(ConfigureAndShow(), c.shows) << c.what;
        // Settings carry over into the next case's run, where a leftover rejected or rated flag
        // would refuse the prompt whatever that case stored. Hence each key is deleted and the
        // deletion saved before the engine goes.
        for (const std::string& key : {RateBoxConditions::launchCountKey, RateBoxConditions::firstLaunchKey,
                                       RateBoxConditions::postponedUntilKey, RateBoxConditions::rejectedKey,
                                       RateBoxConditions::ratedKey})
            s.DeleteKey(key);
        s.Save();
    }
}

TEST_F(RateBoxTest, APlatformWithoutAStorePageGetsNoPrompt) {
    // Only Android has a store page in the shipped configuration.
    for (const auto& [platform, shows] : {std::pair{"Android", true}, {"iOS", false}, {"Linux", false}}) {
        // The name is set before NewRun so that the new engine and prompt start on this platform.
        // Ten launches over thirty days meet the other conditions, so the platform alone decides.
        platform_.SetPlatformName(platform);
        NewRun();
        Store(9, kNow - 30 * kDay);
        EXPECT_EQ(ConfigureAndShow(), shows) << platform;
        EXPECT_EQ(box->shown(), shows) << platform;
        engine().settings().DeleteKey(RateBoxConditions::launchCountKey);
    }
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "No store page is configured for Linux"));
}

TEST_F(RateBoxTest, LaunchesAreCountedOncePerRunAndKeptAcrossRuns) {
    Configure(*setup);
    box->ApplySetup(*setup);
    // Applying the setup a second time in the same run must leave the count at 1.
    box->ApplySetup(*setup);
    EXPECT_EQ(engine().settings().GetInt(RateBoxConditions::launchCountKey), 1);
    NewRun();
    // The first run stamped the first launch at kNow. This run counts 2, one short. The next
    // counts 3 and sees three days elapsed, which also shows that the second run did not overwrite
    // the stamp.
    now += 3 * kDay;
    EXPECT_FALSE(ConfigureAndShow());  // two launches
    NewRun();
    EXPECT_TRUE(ConfigureAndShow());  // the third, three days after the first
}

// One more than the largest int would overflow, and a count that wrapped to a negative number
// would fall below the three launches required. The count therefore stays where it is.
TEST_F(RateBoxTest, TheLaunchCountStopsAtItsLargestValue) {
    Store(std::numeric_limits<int>::max(), kNow - 30 * kDay);
    EXPECT_TRUE(ConfigureAndShow());  // the conditions do not start over
    EXPECT_EQ(engine().settings().GetInt(RateBoxConditions::launchCountKey), std::numeric_limits<int>::max());
}

TEST_F(RateBoxTest, RateOpensTheStoreLinkAndNeverAsksAgain) {
    Store(5, kNow - 30 * kDay);
    ASSERT_TRUE(ConfigureAndShow());
    box->btnRate->Press();
    EXPECT_FALSE(box->shown());
    EXPECT_THAT(platform_.openedUrls, ElementsAre("https://play.google.com/store/apps/details?id=app.ventage.chart"));
    NewRun();
    // A year is far beyond the postponement, so the refusal is a lasting one and not a delay.
    now += 365 * kDay;
    EXPECT_FALSE(ConfigureAndShow());
}

TEST_F(RateBoxTest, PostponeAsksAgainAfterThePostponeDays) {
    Store(5, kNow - 30 * kDay);
    ASSERT_TRUE(ConfigureAndShow());
    box->btnPostpone->Press();
    EXPECT_FALSE(box->shown());
    EXPECT_TRUE(platform_.openedUrls.empty());
    NewRun();
    // Postponing at kNow sets the limit 3 * 86400 = 259200 s later. At 259199 s the prompt still
    // declines; one second more and it shows, so the limit itself counts as passed. The refused
    // run in between does not extend the wait.
    now += 3 * kDay - 1;
    EXPECT_FALSE(ConfigureAndShow());
    NewRun();
    now += 1;
    EXPECT_TRUE(ConfigureAndShow());
}

TEST_F(RateBoxTest, RejectNeverAsksAgain) {
    Store(5, kNow - 30 * kDay);
    ASSERT_TRUE(ConfigureAndShow());
    box->btnReject->Press();
    EXPECT_FALSE(box->shown());
    NewRun();
    now += 365 * kDay;
    EXPECT_FALSE(ConfigureAndShow());
}

class RateBoxOnScreenTest : public UiTest {};

TEST_F(RateBoxOnScreenTest, TheDialogFadesInAndItsButtonsTakeTaps) {
    platform_.SetPlatformName("Android");
    RateBox& box = RateBox::Build(canvas->gameObject());
    box.clock = [] { return kNow; };
    auto* setup = box.GetComponent<RateBoxSetup>();
    // These thresholds let a new user's first launch qualify: the count is 1 after ApplySetup, and
    // no days need to pass.
    setup->launchesBeforePrompt = 1;
    setup->daysBeforePrompt = 0;
    Configure(*setup);
    box.ApplySetup(*setup);
    ASSERT_TRUE(box.Show());
    // Show leaves the panel fully transparent; the fade advances only with frames, and twenty are
    // enough to finish it.
    EXPECT_EQ(box.panelGroup->alpha(), 0.0f);
    Frames(20);
    EXPECT_EQ(box.panelGroup->alpha(), 1.0f);
    Tap({0, -350});  // the reject button, under the dialog's centre
    EXPECT_FALSE(box.shown());
    // The stored flag tells that the tap reached the reject button, since the other answers close
    // the dialog too.
    EXPECT_EQ(engine().settings().GetInt(RateBoxConditions::rejectedKey), 1);
}

}  // namespace

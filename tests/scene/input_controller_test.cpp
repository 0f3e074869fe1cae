// The main screen's buttons and keys, pressed with real pointer events on a small main scene:
// Escape and S, play and stop, up and down with their holds, the page toggles with their flags
// and messages (including a flag that disagrees with its page), links and the piano button.
#include <gmock/gmock.h>

#include "audio/audio_controller.h"
#include "engine/ui/image.h"
#include "scene/input_controller.h"
#include "support/main_scene_fixture.h"

namespace {
using namespace engine;
using ::testing::ElementsAre;

// Starts a small scene with its controls once for each test. Tests press buttons through Tap or
// change keys, let frames run, then read the controller, the output's pages and icon, and the
// recorded analytics. They begin on note N12 of flute C, with both pages closed.
class InputControllerTest : public testing_support::MainSceneTest {
protected:
    InputControllerTest() {
        withControls = true;
        StartScene();
        // Starting the scene logs its own flute and naming events. They are dropped here so that a
        // test sees only what its own presses log.
        analytics_.events.clear();
    }
    void Press(const std::string& field) { Tap(ButtonAt(field)); }
    // A missing sprite reads as "none", so a comparison fails with a readable value instead of
    // dereferencing null.
    std::string Icon() const {
        const auto& s = output->btnPlayImage->sprite();
        return s ? s->name : "none";
    }
    bool Playing() const { return Singleton<AudioController>::Instance()->IsPlaying(); }
    // Child 0 of a toggle button is its triangle. Only the triangle's own active flag is read, not
    // that of its parents.
    bool Triangle(const std::string& field) const { return buttons.at(field)->Child(0)->activeSelf(); }
    // Applies the whole list before a single frame runs, so changes to different keys reach the
    // controls together; true is a press, false a release. A key stays down until a later call
    // releases it.
    void KeysInOneFrame(std::initializer_list<std::pair<KeyCode, bool>> keys) {
        for (auto [key, down] : keys) down ? input().KeyDown(key) : input().KeyUp(key);
        Frames(1);
    }
};

TEST_F(InputControllerTest, EscapeSendsTheApplicationToTheBackOnAndroidAndQuitsElsewhere) {
    struct Case {
        std::string platform;
        int movedToBack;
        bool quits;
    };
    const Case cases[] = {{"Android", 1, false}, {"Linux", 0, true}, {"iOS", 0, true}};
    for (const Case& c : cases) {
        platform_.SetPlatformName(c.platform);
        // The counter is zeroed by hand so that each case counts its own release alone.
        platform_.movedToBack = 0;
        UseCatalogue(FlutesJson(), NamingJson());
        // A new start for each platform: the Linux case ends with a quit request, and the iOS case
        // after it expects none before its own release.
        StartScene();
        // Moves off the starting N12, so that N13 at the end shows the state was kept and not set
        // up afresh.
        controller->NextNote(false);
        KeysInOneFrame({{KeyCode::Escape, true}});
        EXPECT_FALSE(engine().quitRequested()) << c.platform << ": the release counts, not the press";
        KeysInOneFrame({{KeyCode::Escape, false}});
        EXPECT_EQ(platform_.movedToBack, c.movedToBack) << c.platform;
        EXPECT_EQ(engine().quitRequested(), c.quits) << c.platform;
        EXPECT_EQ(controller->currentNote->name, "N13") << c.platform << ": the state is kept";
    }
}

TEST_F(InputControllerTest, SSavesAScreenshotUnlessEscapeWasReleasedInTheSameFrame) {
    platform_.SetPlatformName("Android");  // so that Escape does not end the test's engine
    KeysInOneFrame({{KeyCode::Escape, true}});
    // Both changes fall in one frame: the release of Escape is handled and the press of S is lost,
    // not put off to the next frame.
    KeysInOneFrame({{KeyCode::Escape, false}, {KeyCode::S, true}});
    EXPECT_TRUE(platform_.screenshots.empty());
    // S is still down from the frame before, so it has to come up before it can count as newly
    // pressed.
    KeysInOneFrame({{KeyCode::S, false}});
    KeysInOneFrame({{KeyCode::S, true}});
    ASSERT_EQ(platform_.screenshots.size(), 1u);
    // Only the file name is compared, which leaves the folder open.
    EXPECT_EQ(std::filesystem::path(platform_.screenshots[0]).filename(), "test.png");
    Frames(2);
    EXPECT_EQ(platform_.screenshots.size(), 1u) << "held, not pressed again";
}

TEST_F(InputControllerTest, PlayStartsTheNoteAndAPressWhilePlayingStopsItForGood) {
    // The chart and the staff each have a play button, and both must act on the same playback.
    // Each pass ends stopped, which is where the next one starts.
    for (const char* field : {"btnPlay", "btnPlayStaff"}) {
        Press(field);
        EXPECT_TRUE(Playing()) << field;
        EXPECT_EQ(Icon(), "stop");
        // 0.3 s into a clip of 1 s, so the second press meets a note that is still sounding.
        Frames(3, 0.1f);
        Press(field);
        EXPECT_FALSE(Playing()) << field;
        EXPECT_EQ(Icon(), "play");
        EXPECT_FALSE(engine().routines().IsRunning(controller->tempCoroutine)) << "the pending reset is cancelled";
        // Two more seconds go well past the clip's end, and the icon must not change again.
        Frames(20, 0.1f);
        EXPECT_EQ(Icon(), "play");
    }
    EXPECT_TRUE(analytics_.events.empty());
}

TEST_F(InputControllerTest, UpAndDownStepOnceWithSoundOnAClickAndSilentlyWhileHeld) {
    Press("btnUp");
    EXPECT_EQ(controller->currentNote->name, "N13");
    EXPECT_TRUE(Playing());
    // Stopped by hand so that the next Playing() check can only be met by the next press.
    Singleton<AudioController>::Instance()->Stop();
    Press("btnDown");
    EXPECT_EQ(controller->currentNote->name, "N12");
    EXPECT_TRUE(Playing());
    Singleton<AudioController>::Instance()->Stop();

    // Held for eight frames of 0.1 s: repeats on frames 4 and 8, then the release clicks.
    input().MouseDown(0, Screen(ButtonAt("btnDown")));
    std::vector<std::string> notes;
    for (int frame = 1; frame <= 8; ++frame) {
        Frames(1, 0.1f);
        notes.push_back(controller->currentNote->name);
    }
    // The held time must exceed 0.3 s: frames 1 to 3 reach 0.3 at most, frame 4 passes it and
    // steps N12 to N11. Counting starts again from zero, so frame 8 steps to N10.
    EXPECT_THAT(notes, ElementsAre("N12", "N12", "N12", "N11", "N11", "N11", "N11", "N10"));
    EXPECT_FALSE(Playing()) << "steps while held are silent";
    // A release on the button is a click even after repeats, so it adds one more step, N10 to N9,
    // this time with sound.
    PointerUp(ButtonAt("btnDown"));
    EXPECT_EQ(controller->currentNote->name, "N9");
    EXPECT_TRUE(Playing());
}

TEST_F(InputControllerTest, VariantButtonsStepTheVariants) {
    // N5 has three variants and selecting it starts at index 0. The presses then go 0 to 1, back
    // to 0, and below zero round to 2.
    controller->SetNoteByName("N5");
    Press("btnNextVariant");
    EXPECT_EQ(controller->currentVariantIndex, 1);
    Press("btnPrevVariant");
    Press("btnPrevVariant");
    EXPECT_EQ(controller->currentVariantIndex, 2);
}

TEST_F(InputControllerTest, PageFlagsFollowThePagesAndLogTheStateBeforeTheClick) {
    // For each page the flag, the page object's own active state and the button's triangle are
    // listed separately, because they are stored apart and can drift from each other.
    struct Step {
        const char* press;
        bool fingeringFlag, fingeringShown, fingeringTriangle;
        bool namingFlag, namingShown, namingTriangle;
        std::string event;
    };
    // The rows run on one scene and each starts from the state the row above left, so they cannot
    // be reordered or removed singly. The event names the state before the press: a row that opens
    // a page logs "closed".
    const Step steps[] = {
        {"btnFingering", true, true, true, false, false, false, "Fingering_click(closed [TopPanel click])"},
        {"btnFingering", false, false, false, false, false, false, "Fingering_click(opened [TopPanel click])"},
        {"btnNaming", false, false, false, true, true, true, "NameSwitching_click(closed [TopPanel click])"},
        // The naming page is open from the top bar: the fingering toggle closes it first.
        {"btnFingering", true, true, true, false, false, false, "Fingering_click(closed [TopPanel click])"},
        {"btnHideFingeringPage", false, false, false, false, false, false, "Fingering_click(opened [TopPanel click])"},
        // The title and the note name open and close a page as the top bar does.
        {"btnNotesType", true, true, true, false, false, false, "Fingering_click(closed [Flute click])"},
        {"btnNotesType", false, false, false, false, false, false, "Fingering_click(opened [Flute click])"},
        {"btnFingering", true, true, true, false, false, false, "Fingering_click(closed [TopPanel click])"},
        {"btnNotesType", false, false, false, false, false, false, "Fingering_click(opened [Flute click])"},
        {"btnCurrentNote", false, false, false, true, true, true, "NameSwitching_click(closed [NoteName click])"},
        {"btnCurrentNote", false, false, false, false, false, false, "NameSwitching_click(opened [NoteName click])"},
        // A page opened from the title or the note name closes with one press of its close button.
        {"btnNotesType", true, true, true, false, false, false, "Fingering_click(closed [Flute click])"},
        {"btnHideFingeringPage", false, false, false, false, false, false, "Fingering_click(opened [TopPanel click])"},
        {"btnCurrentNote", false, false, false, true, true, true, "NameSwitching_click(closed [NoteName click])"},
        {"btnHideNamingPage", false, false, false, false, false, false, "NameSwitching_click(opened [TopPanel click])"},
    };
    for (const Step& s : steps) {
        analytics_.events.clear();
        Press(s.press);
        SCOPED_TRACE(std::string(s.press) + " → " + s.event);
        EXPECT_EQ(output->IsFingeringPageActive(), s.fingeringFlag);
        EXPECT_EQ(output->fingeringPage->activeSelf(), s.fingeringShown);
        EXPECT_EQ(Triangle("btnFingering"), s.fingeringTriangle);
        EXPECT_EQ(output->IsNamingPageActive(), s.namingFlag);
        EXPECT_EQ(output->namingPage->activeSelf(), s.namingShown);
        EXPECT_EQ(Triangle("btnNaming"), s.namingTriangle);
        // Exactly one event per press. When the fingering toggle also closes the naming page, that
        // closing logs nothing of its own.
        EXPECT_THAT(analytics_.Names(), ElementsAre(s.event));
    }
}

TEST_F(InputControllerTest, APageANoteChangeHidOpensAgainWithOnePress) {
    Press("btnNaming");
    ASSERT_TRUE(output->namingPage->activeSelf());
    Press("btnUp");  // the note changes: the page hides
    EXPECT_FALSE(output->namingPage->activeSelf());
    analytics_.events.clear();
    Press("btnNaming");
    EXPECT_TRUE(output->IsNamingPageActive());
    EXPECT_TRUE(output->namingPage->activeSelf());
    // "closed" shows that the press went by the hidden page. Had it acted on a flag left over from
    // the first press, it would have logged "opened" and a second press would be needed.
    EXPECT_THAT(analytics_.Names(), ElementsAre("NameSwitching_click(closed [TopPanel click])"));
}

TEST_F(InputControllerTest, LinksOpenTheCurrentLanguagesPageAndLogTheLanguage) {
    engine().localization().AddLanguage({"Chinese", "zh", {{"HelpLink", "https://example.org/zh/help"},
                                                            {"HelpLink3d", "https://example.org/zh/help3d"},
                                                            {"YoutubeLink", "https://example.org/zh/videos"}}});
    // The links are looked up in the current language, so it has to be set before the presses. The
    // events carry its name, "Chinese", not the code "zh".
    engine().localization().SetLanguage("Chinese");
    struct Case {
        const char* press;
        std::string url, event;
    };
    // Both help buttons log the same event; the opened address is what tells them apart.
    const Case cases[] = {
        {"btnHelp", "https://example.org/zh/help", "Help_click(Chinese language)"},
        {"btnHelp3d", "https://example.org/zh/help3d", "Help_click(Chinese language)"},
        {"btnYouTube", "https://example.org/zh/videos", "YouTube_click(Chinese language)"},
    };
    for (const Case& c : cases) {
        platform_.openedUrls.clear();
        analytics_.events.clear();
        Press(c.press);
        EXPECT_THAT(platform_.openedUrls, ElementsAre(c.url)) << c.press;
        EXPECT_THAT(analytics_.Names(), ElementsAre(c.event)) << c.press;
    }
}

TEST_F(InputControllerTest, PianoAndPictureButtons) {
    Press("btnPiano");
    EXPECT_TRUE(output->isPianoShown);
    // Compares the whole event, so it also requires that no parameters are sent.
    EXPECT_THAT(analytics_.events, ElementsAre(testing_support::RecordingAnalytics::Event{"Piano_click", {}}));
    analytics_.events.clear();
    Press("btnImgPhoto");
    Press("btnFlute");
    EXPECT_FALSE(output->isRotated) << "turned and turned back";
    // An unturned picture would also pass if neither press had worked; the two events prove that
    // both did.
    EXPECT_THAT(analytics_.Names(), ElementsAre("Flip_click", "Flip_click"));
}

TEST_F(InputControllerTest, DisablingRemovesTheUpAndDownCallbacksAndEnablingAddsThemOnce) {
    inputController->SetEnabled(false);
    Press("btnUp");
    EXPECT_EQ(controller->currentNote->name, "N12");
    inputController->SetEnabled(true);
    // Had enabling added the callback twice, one press would step N12 to N13 and wrap on to N0.
    Press("btnUp");
    EXPECT_EQ(controller->currentNote->name, "N13");
}

}  // namespace

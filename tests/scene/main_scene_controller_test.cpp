// The main scene's state: start, stepping and wrapping, variants, selection by name, the play
// button's reset, and a catalogue that cannot be used.
#include <gmock/gmock.h>

#include "audio/audio_controller.h"
#include "engine/ui/toggle.h"
#include "keyboard/keyboard_controller.h"
#include "support/main_scene_fixture.h"

namespace {
using namespace engine;
using testing_support::MainSceneTest;
using ::testing::ElementsAre;

// Names count from zero: the thirteenth note is N12, one before the last, N13, and the third flute
// is index 2.
TEST_F(MainSceneTest, StartShowsTheThirdFlutesThirteenthNoteInTheFirstConvention) {
    StartScene();
    ASSERT_TRUE(controller->ready());
    EXPECT_EQ(controller->currentFlute->name, "C");
    EXPECT_EQ(controller->currentNote->name, "N12");
    EXPECT_EQ(controller->currentVariantIndex, 0);
    EXPECT_EQ(controller->currentNamingConventionIndex, 0);
    EXPECT_EQ(noteText->text(), "L12");
    EXPECT_EQ(fluteTitle->text(), "Flute C title");
    // Turning the start rows on ran their handlers: flute C selected, then the naming.
    EXPECT_THAT(analytics_.Names(), ElementsAre("FluteSwitched(C)", "NamingSwithced(Letters)"));
    // Checks that the settings rows agree with the controller: the row of the selected flute is on
    // and the first row is off. A row's label is its child 1.
    EXPECT_TRUE(controller->flutes[2].settingsButton->GetComponent<Toggle>()->isOn());
    EXPECT_FALSE(controller->flutes[0].settingsButton->GetComponent<Toggle>()->isOn());
    EXPECT_EQ(controller->flutes[0].settingsButton->Child(1)->GetComponent<Text>()->text(), "Flute A");
    // A lower bound, since the start may generate the keyboard more than once on its way to the
    // final flute and naming.
    EXPECT_GE(controller->GetComponent<KeyboardController>()->generations(), 2);
}

TEST_F(MainSceneTest, NotesStepAndWrapAtBothEnds) {
    StartScene();
    struct Step {
        bool next;
        std::string expected;
    };
    // The steps add up from N12: forward to N13 and round to N0, then back round to N13 and down
    // to N11. Each step must also leave the variant index at 0.
    const Step steps[] = {{true, "N13"}, {true, "N0"}, {false, "N13"}, {false, "N12"}, {false, "N11"}};
    for (const Step& s : steps) {
        s.next ? controller->NextNote(false) : controller->PrevNote(false);
        EXPECT_EQ(controller->currentNote->name, s.expected);
        EXPECT_EQ(controller->currentVariantIndex, 0);
    }
    controller->SetNoteByName("N0");
    controller->PrevNote(false);
    EXPECT_EQ(controller->currentNote->name, "N13");
}

TEST_F(MainSceneTest, VariantsWrapAndLogTheirIndexAndNote) {
    StartScene();
    analytics_.events.clear();
    controller->SetNoteByName("N5");
    EXPECT_TRUE(variantsPanel->activeSelf());
    EXPECT_EQ(variantText->text(), "Variant 1");
    // From index 0 back round to 2, the last of N5's three variants. The label counts from one and
    // reads "Variant 3", while the event logs the index, 2.
    controller->PrevVariant();
    EXPECT_EQ(controller->currentVariantIndex, 2);
    EXPECT_EQ(variantText->text(), "Variant 3");
    controller->NextVariant();
    controller->NextVariant();
    EXPECT_EQ(controller->currentVariantIndex, 1);
    EXPECT_THAT(analytics_.Names(), ElementsAre("SelectedNotesVariant(Selected 2 variant for N5)",
                                                "SelectedNotesVariant(Selected 0 variant for N5)",
                                                "SelectedNotesVariant(Selected 1 variant for N5)"));
    // N6 has a single variant, so the panel with the variant buttons is hidden.
    controller->SetNoteByName("N6");
    EXPECT_FALSE(variantsPanel->activeSelf());
    controller->NextVariant();  // one variant: stays on 0, still logged
    EXPECT_EQ(controller->currentVariantIndex, 0);
    // Three events from N5 and one from N6: choosing a note by name logs no variant event.
    EXPECT_EQ(analytics_.events.size(), 4u);
}

TEST_F(MainSceneTest, SelectionByNameKeepsTheStateWhenNothingMatches) {
    StartScene();
    controller->SetFluteByName("A", true);
    EXPECT_EQ(controller->currentFlute->name, "A");
    EXPECT_EQ(controller->currentNote->name, "N12");
    controller->SetNoteByName("N3");
    // A note with two names shows them on two lines.
    EXPECT_EQ(noteText->text(), "C#4\nDb4");
    controller->SetNoteByName("nope");
    EXPECT_EQ(controller->currentNote->name, "N3");
    controller->SetNamingByName("Numbers");
    EXPECT_EQ(noteText->text(), "3");
    controller->SetNamingByName("Klingon");
    // Numbers is index 1 and stays chosen after the unknown name.
    EXPECT_EQ(controller->currentNamingConventionIndex, 1);
    controller->SetFluteByName("Z");
    EXPECT_EQ(controller->currentFlute->name, "A");
    // The start's events were not cleared, so only the presence of these two is required, not
    // their order or number.
    EXPECT_THAT(analytics_.Names(), ::testing::IsSupersetOf({"FluteSwitched(A)", "NamingSwithced(Numbers)"}));
    // The flute's event comes last although Numbers was chosen after flute A, so it is logged
    // again later. A call that leaves the selection alone may still log.
    EXPECT_EQ(analytics_.Names().back(), "FluteSwitched(A)");
}

TEST_F(MainSceneTest, ChoosingTheCurrentFluteResetsToItsThirteenthNote) {
    StartScene();
    // Leaves N12 first, so that the return to it can be seen.
    controller->NextNote(false);
    const int before = controller->GetComponent<KeyboardController>()->generations();
    controller->SetFluteByName("C", true);
    EXPECT_EQ(controller->currentNote->name, "N12");
    // Exactly one generation: choosing the flute already in use still rebuilds the keyboard, but
    // not twice.
    EXPECT_EQ(controller->GetComponent<KeyboardController>()->generations(), before + 1);
}

TEST_F(MainSceneTest, PlayButtonResetsOneClipLengthAfterTheLastPlay) {
    StartScene();
    auto icon = [&] { return output->btnPlayImage->sprite() ? output->btnPlayImage->sprite()->name : "none"; };
    controller->PlayCurrentNote();  // flute C's clips last 1 s
    EXPECT_EQ(icon(), "stop");
    Frames(5, 0.1f);
    controller->PlayCurrentNote();
    // Now 1.4 s after the first play and 0.9 s after the second. The first reset was due at 1.0 s
    // and would have brought back the play icon; the next frame completes the second play's full
    // second.
    Frames(9, 0.1f);
    EXPECT_EQ(icon(), "stop") << "the first play's reset was cancelled";
    Frames(1, 0.1f);
    EXPECT_EQ(icon(), "play");
    // A clip that does not exist: stop icon until the next frame.
    controller->SetFluteByName("A");
    controller->PlayCurrentNote();
    EXPECT_EQ(icon(), "stop");
    Frames(1);
    EXPECT_EQ(icon(), "play");
    // The clip name is the flute's name and the note's name joined by an underscore.
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "Clip with name \"A_N12\" doesn't exist!"));
}

TEST_F(MainSceneTest, BrokenCatalogueIsShownInsteadOfTheChart) {
    struct Case {
        std::string flutes, naming, fragment;
    };
    // A value of the wrong type and broken JSON both name the flutes resource. An empty list
    // parses, but cannot supply the third flute that the start selects. The last case has usable
    // flutes and no naming convention.
    const Case cases[] = {
        {"[{\"fluteName\": 1}]", NamingJson(), "Json/flutes_settings"},
        {"[", NamingJson(), "Json/flutes_settings"},
        {"[]", NamingJson(), "3"},
        {FlutesJson(), "[]", "convention"},
    };
    for (const Case& c : cases) {
        // The catalogue has to be in place before the scene starts.
        UseCatalogue(c.flutes, c.naming);
        StartScene();
        EXPECT_FALSE(controller->ready());
        EXPECT_TRUE(errorPanel->activeSelf());
        EXPECT_THAT(errorText->text(), ::testing::HasSubstr(c.fragment)) << c.flutes.substr(0, 20);
        // Nothing breaks when the user pushes buttons anyway.
        controller->NextNote();
        controller->NextVariant();
        controller->PlayCurrentNote();
        controller->SetFluteByName("A", true);
        // There are no checks after these calls: the case passes if they and two further frames
        // return with no flute or note selected.
        Frames(2);
    }
}

}  // namespace

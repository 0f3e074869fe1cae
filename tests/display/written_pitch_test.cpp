// The "names as written" switch in the shipped main scene: off by default (sounding names);
// turned on, the name and the keys follow the written notes, and the choice is kept for the
// next start.
#include <gtest/gtest.h>

#include "display/output_controller.h"
#include "engine/ui/toggle.h"
#include "keyboard/keyboard_controller.h"
#include "scene/main_scene_controller.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

class WrittenPitchTest : public EngineTest {
protected:
    void Start() {
        StartShippedScenes();
        main = engine().FindObjectOfType<MainSceneController>();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(main->ready());
        GameObject* canvas = GameObject::Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        GameObject* page = canvas->FindChild("NamingPage");  // hidden until asked for
        ASSERT_NE(page, nullptr);
        GameObject* toggleObject = page->Child(0)->FindChild("togWrittenPitch");
        ASSERT_NE(toggleObject, nullptr);
        toggle = toggleObject->GetComponent<Toggle>();
        ASSERT_NE(toggle, nullptr);
        name = main->GetComponent<OutputController>()->txtCurrentNote.get();
        ASSERT_NE(name, nullptr);
    }
    std::string KeyLabel(const std::string& noteName) const {
        for (auto* list : {&main->keyboardController->whiteKeysList, &main->keyboardController->blackKeysList})
            for (auto& k : *list)
                if (k->noteName == noteName) return k->txtNoteName->text();
        return "?";
    }

    MainSceneController* main = nullptr;
    Toggle* toggle = nullptr;
    Text* name = nullptr;
};

TEST_F(WrittenPitchTest, TheSwitchNamesTheWrittenNotesAndIsKept) {
    Start();
    ASSERT_EQ(main->currentNote->name, "D6");
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(name->text(), "D6") << "sounding by default";
    EXPECT_EQ(KeyLabel("D6"), "D6");
    toggle->SetIsOn(true);
    EXPECT_EQ(name->text(), "D5") << "the D whistle's music is written an octave below";
    EXPECT_EQ(KeyLabel("D6"), "D5");
    EXPECT_EQ(engine().settings().GetInt(MainSceneController::NAMES_AS_WRITTEN_KEY), 1);
    main->SetFluteByName("FluteD", true);
    EXPECT_EQ(name->text(), "D5") << "the flute is written at pitch";

    Restart();
    Start();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(name->text(), "D5");
    toggle->SetIsOn(false);
    EXPECT_EQ(name->text(), "D6");
    EXPECT_EQ(engine().settings().GetInt(MainSceneController::NAMES_AS_WRITTEN_KEY, -1), 0);
}

}  // namespace

namespace {

// Pages that only write text (the ornaments page) ask the controller for the name: they get the
// chart's spelling and, for jianpu, the numeral counted from the key note.
TEST_F(WrittenPitchTest, OtherPagesGetTheNameAsTheChartShowsIt) {
    Start();
    main->SetFluteByName("WhistleBb", true);
    EXPECT_EQ(main->GetNoteNameWithCurrentNaming("A#4"), "B\u266d4");
    main->SetNamingByName("Jianpu");
    EXPECT_EQ(main->GetNoteNameWithCurrentNaming("A#4"), "1");
    EXPECT_EQ(name->text(), "1") << "the B\u266d whistle's thirteenth note, B\u266d5, an octave up";
    EXPECT_EQ(name->gameObject().FindChild("OctaveDot0")->activeSelf(), true);
}

}  // namespace

// The main screen as drawn: real pixels of a headless frame, and the PNG a person looks at
// (written to the build folder's screens/).
#include <gmock/gmock.h>

#include <filesystem>

#include "display/output_controller.h"
#include "engine/backend/headless_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "scene/input_controller.h"
#include "scene/main_scene_controller.h"
#include "scenes/scene_builders.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

class MainScreenTest : public EngineTest {
protected:
    void Start(glm::ivec2 screen, bool piano = false) {
        engine().SetScreenSize(screen);
        engine().RegisterScene("InitScene", scenes::BuildInitScene);
        engine().RegisterScene("MainScene", [] { scenes::BuildMainScene({}); });
        engine().LoadScene("InitScene");
        Frames(170);  // the first scene's two seconds, the switch, and the splash's fade
        main = engine().FindObjectOfType<MainSceneController>();
        ASSERT_NE(main, nullptr);
        if (piano) main->GetComponent<OutputController>()->ShowHidePiano();
        Frames(1);
    }
    std::shared_ptr<Texture> Shot(const std::string& name) {
        auto frame = RenderToTexture(engine());
        EXPECT_NE(frame, nullptr);
        std::filesystem::create_directories("screens");
        if (frame) frame->SavePng("screens/" + name + ".png");
        return frame;
    }
    /// The colour at a canvas point (centre 0, 0; 1080 × 1920 at the reference shape).
    glm::u8vec4 At(const Texture& t, glm::vec2 canvasPoint) {
        Canvas* canvas = Canvas::AllCanvases().front();
        glm::vec2 s = canvas->CanvasToScreen(canvasPoint);
        return t.GetPixel(static_cast<int>(s.x), t.height() - 1 - static_cast<int>(s.y));
    }
    MainSceneController* main = nullptr;
};

TEST_F(MainScreenTest, DefaultNoteIsDrawn) {
    Start({540, 960});
    auto frame = Shot("main");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width(), 540);
    // The top bar is teal, the background paper.
    const glm::u8vec4 bar = At(*frame, {-520, 950});
    EXPECT_LT(bar.r, 80);
    EXPECT_GT(bar.b, 70);
    const glm::u8vec4 paper = At(*frame, {0, -300});
    EXPECT_GT(paper.r, 200);
}

TEST_F(MainScreenTest, TheInstrumentsPageListsEveryInstrumentAndATapSwitches) {
    Start({540, 960});
    auto* output = main->GetComponent<OutputController>();
    main->GetComponent<InputController>()->OnBtnFingeringClick();
    Frames(1);
    ASSERT_TRUE(output->fingeringPage->activeSelf());
    auto frame = Shot("main-instruments");
    // The fifth row (the whistle in F): tap it through the real pointer path.
    GameObject* row = main->flutes[4].settingsButton.get();
    ASSERT_NE(row, nullptr);
    const auto corners = row->GetComponent<RectTransform>()->CanvasCorners();
    const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
    Canvas* canvas = Canvas::AllCanvases().front();
    input().MouseDown(0, canvas->CanvasToScreen(centre));
    Frames(1);
    input().MouseUp(0, canvas->CanvasToScreen(centre));
    Frames(1);
    EXPECT_EQ(main->currentFlute->name, "WhistleF");
    EXPECT_FALSE(output->fingeringPage->activeSelf());
    EXPECT_EQ(output->txnNotesType->text(), "Tin whistle in F");
}

TEST_F(MainScreenTest, APageClosesWithOneTapOnItsShadeOrOnTheRowAlreadyChosenButNotOnItsCard) {
    Start({540, 960});
    auto* output = main->GetComponent<OutputController>();
    auto* controls = main->GetComponent<InputController>();
    Canvas* canvas = Canvas::AllCanvases().front();
    auto tap = [&](glm::vec2 canvasPoint) {
        input().MouseDown(0, canvas->CanvasToScreen(canvasPoint));
        Frames(1);
        input().MouseUp(0, canvas->CanvasToScreen(canvasPoint));
        Frames(1);
    };
    auto centre = [](GameObject* go) {
        const auto c = go->GetComponent<RectTransform>()->CanvasCorners();
        return (c[0] + c[2]) * 0.5f;
    };
    GameObject* card = output->fingeringPage->FindChild("FingeringPageCard");
    ASSERT_NE(card, nullptr);
    const glm::vec2 belowCard{0, card->GetComponent<RectTransform>()->CanvasCorners()[0].y - 60};
    // Opened from the title: a tap on the card's empty bottom keeps it, one on the shade closes it.
    controls->OnBtnNotesTypeClick();
    Frames(1);
    tap({0, card->GetComponent<RectTransform>()->CanvasCorners()[0].y + 20});
    EXPECT_TRUE(output->fingeringPage->activeSelf());
    tap(belowCard);
    EXPECT_FALSE(output->fingeringPage->activeSelf());
    EXPECT_FALSE(output->IsFingeringPageActive());
    // Opened from the top bar, the row already chosen closes it; the instrument stays.
    controls->OnBtnFingeringClick();
    Frames(1);
    const std::string before = main->currentFlute->name;
    GameObject* chosen = nullptr;
    for (auto& f : main->flutes)
        if (f.name == before) chosen = f.settingsButton.get();
    ASSERT_NE(chosen, nullptr);
    tap(centre(chosen));
    EXPECT_FALSE(output->fingeringPage->activeSelf());
    EXPECT_EQ(main->currentFlute->name, before);
    // The names page opened from the note's name closes with one tap on its close button.
    controls->OnBtnCurrentNoteClick();
    Frames(1);
    ASSERT_TRUE(output->namingPage->activeSelf());
    tap(centre(output->namingPage->FindChild("Close")));
    EXPECT_FALSE(output->namingPage->activeSelf());
}

TEST_F(MainScreenTest, TabletShapes) {
    for (bool piano : {false, true}) {
        Restart();
        Start({768, 1024}, piano);
        Shot(piano ? "tablet-piano" : "tablet");
    }
    Restart();
    Start({540, 1080});
    Shot("tall");
}

TEST_F(MainScreenTest, WithPiano) {
    Start({540, 960}, true);
    Shot("main-piano");
}

}  // namespace

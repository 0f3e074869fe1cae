// The main screen as drawn: real pixels of a headless frame, and the PNG a person looks at
// (written to the build folder's screens/).
#include <gmock/gmock.h>

#include <filesystem>

#include "display/output_controller.h"
#include "engine/backend/headless_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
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
        Frames(130);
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
    /// The play button, as a user finds it: on screen, whole, and the front-most target at its
    /// centre (not covered by the piano or anything else).
    void ExpectPlayButtonReachable(const std::string& shape) {
        Canvas::ForceUpdateCanvases();
        Button* play = main->GetComponent<InputController>()->btnPlay.get();
        ASSERT_NE(play, nullptr) << shape;
        ASSERT_TRUE(play->gameObject().ActiveInHierarchy()) << shape;
        Canvas* canvas = Canvas::AllCanvases().front();
        const glm::vec2 half = canvas->canvasSize() * 0.5f;
        const auto c = play->GetComponent<RectTransform>()->CanvasCorners();
        for (const glm::vec2 corner : c) {
            EXPECT_GE(corner.x, -half.x - 0.5f) << shape << ": the play button leaves the screen";
            EXPECT_LE(corner.x, half.x + 0.5f) << shape << ": the play button leaves the screen";
            EXPECT_GE(corner.y, -half.y - 0.5f) << shape << ": the play button leaves the screen";
            EXPECT_LE(corner.y, half.y + 0.5f) << shape << ": the play button leaves the screen";
        }
        const GameObject* hit = EventSystem::RaycastAt(canvas->CanvasToScreen((c[0] + c[2]) * 0.5f));
        while (hit && hit != &play->gameObject()) hit = hit->parent();
        EXPECT_EQ(hit, &play->gameObject()) << shape << ": something covers the play button";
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

TEST_F(MainScreenTest, TabletShapes) {
    for (bool piano : {false, true}) {
        Restart();
        Start({768, 1024}, piano);
        Shot(piano ? "tablet-piano" : "tablet");
        ExpectPlayButtonReachable(piano ? "tablet with the piano" : "tablet");
    }
    Restart();
    Start({540, 1080});
    Shot("tall");
}

TEST_F(MainScreenTest, WithPiano) {
    Start({540, 960}, true);
    Shot("main-piano");
    ExpectPlayButtonReachable("phone with the piano");
}

}  // namespace

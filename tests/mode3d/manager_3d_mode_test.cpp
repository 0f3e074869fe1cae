// The 3D mode's manager: it rewires the main scene when enabled, plays the fingering of each
// shown note on the hands' animator and hides and shows the hands.
#include <gtest/gtest.h>

#include "display/output_controller.h"
#include "engine/ui/canvas.h"
#include "mode3d/control_camera.h"
#include "mode3d/manager_3d_mode.h"
#include "scenes/instrument_3d.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

/// The objects the 3D mode looks for (each can be left out), an OutputController, camera
/// stations, and the 3D mode with three holes, an animator and a hands' renderer.
/// What a test leaves out of the scene.
struct Leave {
    bool modeButton = false;
    bool background = false;
};

class Manager3dModeTest : public EngineTest {
protected:
    void Build(Leave leave = Leave()) {
        scenes::RegisterTemplates3D(engine());
        Engine::BuildScope scope(engine());
        auto& canvasGo = GameObject::Create("Canvas");
        canvasGo.AddComponent<Canvas>();
        canvasGo.AddComponent<RectTransform>();
        GameObject::Create("Chart", canvasGo).AddComponent<RectTransform>();
        if (!leave.modeButton) {
            auto& b = GameObject::Create("Btn3Dmode", canvasGo);
            b.AddComponent<RectTransform>();
            b.AddComponent<engine::Image>();
            modeButton = &b.AddComponent<Button>();
        }
        for (const char* name : {"BtnFlute", "BtnImgPhoto", "BackgroundLeft"})
            if (!(leave.background && std::string(name) == "BackgroundLeft"))
                hidden.push_back(&GameObject::Create(name, canvasGo));
        output = &GameObject::Create("MainSceneController").AddComponent<OutputController>();
        auto& camGo = GameObject::Create("Camera3D");
        camGo.AddComponent<Camera>();
        stations = &camGo.AddComponent<ControlCamera>();
        stations->panoramaPosiotions = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
        stations->panoramaAngel.assign(3, glm::vec3(0));
        stations->cameraZoom.assign(3, 40);
        stations->main = &camGo;

        auto& instrument = GameObject::Create("3DInstrument");
        mode = &instrument.AddComponent<Manager3dMode>();
        for (int h = 0; h < 3; ++h) {
            auto& hole = GameObject::Create("Hole" + std::to_string(h), instrument);
            GameObject::Create("Open", hole);
            auto& closed = GameObject::Create("Closed", hole);
            GameObject::Create("Half", closed);
            GameObject::Create("Full", closed);
            mode->holes.emplace_back(&hole);
        }
        animator = &instrument.AddComponent<Animator>();
        for (const char* state : {"None", "0 1", "0 1h"}) animator->AddState({state, {}, 0.15f});
        hands = &GameObject::Create("Hands", instrument).AddComponent<SkinnedMeshRenderer>();
        mode->_animator = animator;
        mode->handsMesh = hands;
    }
    GameObject* Panorama() const {
        GameObject* first = GameObject::Find("Canvas")->Child(0);
        return first && first->name() == "ButtonPanorama" ? first : nullptr;
    }

    Button* modeButton = nullptr;
    std::vector<GameObject*> hidden;
    OutputController* output = nullptr;
    ControlCamera* stations = nullptr;
    Manager3dMode* mode = nullptr;
    Animator* animator = nullptr;
    SkinnedMeshRenderer* hands = nullptr;
};

TEST_F(Manager3dModeTest, EnablingRewiresTheMainSceneForThe3DEdition) {
    Build();
    EXPECT_EQ(Manager3dMode::Instance(), mode);
    // The panorama button, first on the canvas (behind the rest), steps the stations.
    ASSERT_NE(Panorama(), nullptr);
    EXPECT_EQ(mode->buttonPanorama.get(), Panorama()->GetComponent<Button>());
    EXPECT_EQ(mode->controlCamera.get(), stations);
    EXPECT_EQ(stations->currentPosition, 0);
    mode->buttonPanorama->Press();
    EXPECT_EQ(stations->currentPosition, 1);
    // The 3D-mode button hides the hands.
    EXPECT_EQ(mode->button3DMode.get(), modeButton);
    modeButton->Press();
    EXPECT_FALSE(hands->enabled());
    for (GameObject* go : hidden) EXPECT_FALSE(go->activeSelf()) << go->name();
    // The display's hole markers are the 3D holes now.
    ASSERT_EQ(output->holes.size(), 3u);
    for (std::size_t h = 0; h < 3; ++h) EXPECT_EQ(output->holes[h].get(), mode->holes[h].get());
}

TEST_F(Manager3dModeTest, ANoteShowsItsHolesStringAsTheHandsStateAndNoneForAnEmptyOne) {
    Build();
    struct Case {
        const char* holes;
        const char* state;
    };
    for (const Case& c : {Case{"0 1", "0 1"}, Case{"", "None"}, Case{"0 1h", "0 1h"}}) {
        mode->PlayNote(c.holes);
        EXPECT_EQ(animator->currentState(), c.state);
    }
    // A fingering the hands do not know changes nothing, and is reported once.
    mode->PlayNote("5");
    mode->PlayNote("5");
    EXPECT_EQ(animator->currentState(), "0 1h");
    EXPECT_EQ(log_.Count(LogLevel::Warning, "Animator on '3DInstrument': there is no state '5'"), 1);
}

TEST_F(Manager3dModeTest, TheModeButtonHidesAndShowsTheHandsInTurn) {
    Build();
    struct Step {
        int numMod;
        bool shown;
    };
    const Step steps[] = {{-1, false}, {0, true}, {-1, false}, {0, true}};
    for (const Step& s : steps) {
        mode->OnButton3dMode();
        EXPECT_EQ(mode->numMod, s.numMod);
        EXPECT_EQ(hands->enabled(), s.shown);
    }
    EXPECT_EQ(log_.Count(LogLevel::Info, "Hands"), 4);  // the renderer's object, named on each press
}

TEST_F(Manager3dModeTest, EnablingAgainAddsAnotherPanoramaButtonAndTheListenersOnceMore) {
    Build();
    mode->SetEnabled(false);
    mode->SetEnabled(true);
    int panoramas = 0;
    for (auto& child : GameObject::Find("Canvas")->children()) panoramas += child->name() == "ButtonPanorama" ? 1 : 0;
    EXPECT_EQ(panoramas, 2);
    modeButton->Press();  // two listeners: hidden, then shown again
    EXPECT_EQ(mode->numMod, 0);
    EXPECT_TRUE(hands->enabled());
}

TEST_F(Manager3dModeTest, MissingSceneObjectsAreReportedAndTheRestIsStillDone) {
    Build({.modeButton = true, .background = true});
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "there is no object named Btn3Dmode"));
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "there is no object named BackgroundLeft"));
    EXPECT_FALSE(mode->button3DMode);
    for (GameObject* go : hidden) EXPECT_FALSE(go->activeSelf()) << go->name();
    EXPECT_EQ(output->holes.size(), 3u);
    EXPECT_NE(Panorama(), nullptr);
}

TEST_F(Manager3dModeTest, AnInstanceThatIsGoneIsNoInstance) {
    Build();
    Object::Destroy(mode->gameObject());
    Frames(1);
    EXPECT_EQ(Manager3dMode::Instance(), nullptr);
}

// A handle kept from an engine that has gone must not name an object of a later engine, even
// when the later engine has reused the same registry slots.
TEST_F(Manager3dModeTest, TheInstanceOfAnEngineThatHasGoneIsNotAnObjectOfTheNextOne) {
    {
        Engine::BuildScope scope(engine());
        mode = &GameObject::Create("3DInstrument").AddComponent<Manager3dMode>();
    }
    ASSERT_EQ(Manager3dMode::Instance(), mode);
    Restart();
    for (int i = 0; i < 8; ++i) GameObject::Create("Plain" + std::to_string(i));
    EXPECT_EQ(Manager3dMode::Instance(), nullptr);
}

}  // namespace

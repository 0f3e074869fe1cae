// The Free camera station in the shipped 3D main screen, end to end through the event system: a
// one-finger drag moves the view, a pinch zooms it, and neither ends in a click on the panorama
// button behind (which would step back to station I and lose the view). A tap still steps.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "mode3d/control_camera.h"
#include "mode3d/free_camera_station.h"
#include "scenes/scenes.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

class FreeStationTest : public EngineTest {
protected:
    FreeStationTest() {
        engine().SetScreenSize({1080, 1920});
        scenes::RegisterScenes(engine(), {true});
        engine().LoadScene(scenes::FirstScene());
        Frames(200);
        stations = engine().FindObjectOfType<ControlCamera>();
        EXPECT_NE(stations, nullptr);
        if (!stations) return;
        while (stations->currentPosition != 7) stations->ClickOnPannelPanorama();
        Frames(2);
        camera = stations->GetComponent<Camera>();
    }
    /// A screen point over the 3D view where no control lies (the whistle's middle).
    glm::vec2 OverView() const {
        Canvas* canvas = nullptr;
        for (Canvas* c : Canvas::AllCanvases())
            if (c->gameObject().name() == "Canvas") canvas = c;
        const auto corners = GameObject::Find("View3D")->GetComponent<RectTransform>()->CanvasCorners();
        return canvas->CanvasToScreen((corners[0] + corners[2]) * 0.5f + glm::vec2(0, 150));
    }
    ControlCamera* stations = nullptr;
    Camera* camera = nullptr;
};

TEST_F(FreeStationTest, ADragMovesTheViewAndIsNoClick) {
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(camera->orthographic);
    const glm::vec3 before = camera->transform().position();
    const glm::vec2 p = OverView();
    input().TouchDown(0, p);
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        input().TouchMove(0, p + glm::vec2(12.0f * static_cast<float>(i), 0));
        Frames(1);
    }
    input().TouchUp(0, p + glm::vec2(120, 0));
    Frames(2);
    EXPECT_GT(glm::length(camera->transform().position() - before), 0.1f);
    EXPECT_EQ(stations->currentPosition, 7);
}

TEST_F(FreeStationTest, APinchZoomsAndIsNoClick) {
    ASSERT_NE(camera, nullptr);
    const float size = camera->orthographicSize;
    const glm::vec2 p = OverView();
    input().TouchDown(0, p - glm::vec2(100, 0));
    input().TouchDown(1, p + glm::vec2(100, 0));
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        // The first finger stays put: only the second moves.
        input().TouchMove(1, p + glm::vec2(100 + 20.0f * static_cast<float>(i), 0));
        Frames(1);
    }
    input().TouchUp(1, p + glm::vec2(300, 0));
    input().TouchUp(0, p - glm::vec2(100, 0));
    Frames(2);
    EXPECT_LT(camera->orthographicSize, size * 0.9f);
    EXPECT_EQ(stations->currentPosition, 7);
}

TEST_F(FreeStationTest, ATapStillStepsToTheNextStation) {
    ASSERT_NE(camera, nullptr);
    const glm::vec2 p = OverView();
    input().TouchDown(0, p);
    Frames(1);
    input().TouchUp(0, p);
    Frames(2);
    EXPECT_EQ(stations->currentPosition, 0);
}

}  // namespace

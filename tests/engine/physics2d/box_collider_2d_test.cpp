// Point queries: boxes in their objects' planes, front-most by drawing order.
#include <gmock/gmock.h>

#include "engine/physics2d/box_collider_2d.h"
#include "support/ui_fixture.h"

namespace {
using namespace engine;
using testing_support::UiTest;

// Puts rectangles with box colliders on a canvas and asks the physics queries what lies under
// chosen canvas points. Each point goes from canvas to screen to world through the fixture's
// camera before the query is made. Canvases are forced to update after the layout and again after
// the turn, ahead of the queries that depend on them. The second test checks the camera's
// conversions by themselves.
TEST_F(UiTest, PointQueryReportsTheFrontMostColliderUnderThePoint) {
    auto& white = MakeRect("white", {140, 600});
    white.gameObject().AddComponent<BoxCollider2D>().size = {140, 600};
    auto& black = MakeRect("black", {90, 350}, {0, 125}, &white.gameObject());
    black.gameObject().AddComponent<BoxCollider2D>().size = {90, 350};
    auto& off = MakeRect("disabled", {1080, 1920});
    off.gameObject().AddComponent<BoxCollider2D>().size = {1080, 1920};
    off.GetComponent<BoxCollider2D>()->SetEnabled(false);
    Canvas::ForceUpdateCanvases();
    auto at = [&](glm::vec2 canvasPoint) {
        const glm::vec3 w = camera->ScreenToWorldPoint({Screen(canvasPoint), 0});
        BoxCollider2D* hit = Physics2D::Raycast({w.x, w.y}, {0, 0}).collider;
        return hit ? hit->gameObject().name() : std::string("none");
    };
    // Black spans y from 125 - 175 = -50 to 300 and x from -45 to 45, so (0, -200) and (60, 200)
    // miss it and hit its parent.
    EXPECT_EQ(at({0, 200}), "black");
    EXPECT_EQ(at({0, -200}), "white");
    EXPECT_EQ(at({60, 200}), "white");
    EXPECT_EQ(at({300, 0}), "none");
    // The half turn carries the child along: black now spans y from -300 to 50, so the point that
    // hit white before falls on black.
    white.transform().Rotate({0, 0, 180});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(at({0, -200}), "black");
    EXPECT_EQ(Physics2D::OverlapPointAll(glm::vec2(camera->ScreenToWorldPoint({Screen({0, -200}), 0}))).size(), 2u);
}

TEST_F(UiTest, CameraMapsScreenAndWorldBothWays) {
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(1080, 1920, 0), glm::vec3(270, 480, 0)}) {
        const glm::vec3 w = camera->ScreenToWorldPoint(p);
        const glm::vec3 back = camera->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, p.x, 1e-2);
        EXPECT_NEAR(back.y, p.y, 1e-2);
    }
    EXPECT_NEAR(camera->ScreenToWorldPoint({1080, 1920, 0}).y, 5.0f, 1e-5);
    EXPECT_FLOAT_EQ(camera->aspect(), 1080.0f / 1920.0f);
    EXPECT_EQ(Camera::main(), camera);
    camera->orthographic = false;
    const glm::vec3 ahead = camera->ScreenToWorldPoint({540, 960, 10});
    EXPECT_NEAR(ahead.z, 0, 1e-4);  // 10 in front of a camera at z = -10
    EXPECT_NEAR(camera->WorldToScreenPoint(ahead).x, 540, 1e-2);
}

}  // namespace

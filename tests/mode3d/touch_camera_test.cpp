// The touch camera: one finger drags, two drag, turn and zoom; frames that begin a gesture only
// record; fingers on one pixel give no invalid number.
#include <gtest/gtest.h>

#include <cmath>

#include "mode3d/touch_camera.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

/// A 1000 × 500 screen; an orthographic camera of size 5 at (0, 0, -10) with the touch camera.
class TouchCameraTest : public EngineTest {
protected:
    TouchCameraTest() {
        engine().SetScreenSize({1000, 500});
        auto& go = GameObject::Create("Camera");
        go.transform().SetPosition({0, 0, -10});
        camera = &go.AddComponent<Camera>();
        camera->orthographicSize = 5;
        touch = &go.AddComponent<TouchCamera>();
        Frames(1);
    }
    glm::vec3 Position() const { return camera->transform().position(); }
    /// The camera's turn about its own z axis, degrees.
    float Roll() const {
        const glm::vec3 right = camera->transform().rotation() * glm::vec3(1, 0, 0);
        return glm::degrees(std::atan2(right.y, right.x));
    }
    /// The world point under a screen point.
    glm::vec2 Under(glm::vec2 screen) const { return glm::vec2(camera->ScreenToWorldPoint({screen, 10})); }
    static bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

    Camera* camera = nullptr;
    TouchCamera* touch = nullptr;
};

bool Close(glm::vec3 a, glm::vec3 b, float e = 1e-4f) { return glm::length(a - b) < e; }

TEST_F(TouchCameraTest, OneFingerDragsTheViewSoTheContentFollowsIt) {
    input().TouchDown(0, {100, 100});
    Frames(1);
    EXPECT_EQ(Position(), glm::vec3(0, 0, -10));  // the drag begins: nothing moves yet
    input().TouchMove(0, {150, 100});
    Frames(1);
    EXPECT_TRUE(Close(Position(), {-1, 0, -10}));  // 50 px × size 5 / 500 px × 2
    input().TouchMove(0, {150, 50});
    Frames(1);
    EXPECT_TRUE(Close(Position(), {-1, 1, -10}));
    input().TouchUp(0, {150, 50});
    Frames(2);  // a lifted finger still counts in the frame it is lifted
    EXPECT_FALSE(touch->oldTouchPositions[0].has_value());
    input().TouchDown(1, {900, 400});  // a new drag starts where the finger is, without a jump
    Frames(1);
    EXPECT_TRUE(Close(Position(), {-1, 1, -10}));
}

TEST_F(TouchCameraTest, ASecondFingerStartsAPinchAndLiftingOneRestartsTheDragWithoutAMove) {
    input().TouchDown(0, {400, 250});
    Frames(1);
    input().TouchMove(0, {410, 250});
    input().TouchDown(1, {600, 250});
    Frames(1);
    EXPECT_EQ(Position(), glm::vec3(0, 0, -10));  // the pinch begins: only recorded
    EXPECT_TRUE(touch->oldTouchPositions[1].has_value());
    EXPECT_FLOAT_EQ(touch->oldTouchDistance, 190);

    input().TouchUp(1, {600, 250});
    Frames(1);  // lifted, still counted this frame
    input().TouchMove(0, {420, 250});
    Frames(1);
    EXPECT_EQ(Position(), glm::vec3(0, 0, -10));  // one finger left: a drag begins here, no move
    EXPECT_FALSE(touch->oldTouchPositions[1].has_value());
    input().TouchMove(0, {440, 250});
    Frames(1);
    EXPECT_TRUE(Close(Position(), {-0.4f, 0, -10}));
}

TEST_F(TouchCameraTest, AThirdFingerIsIgnored) {
    input().TouchDown(0, {400, 250});
    input().TouchDown(1, {600, 250});
    input().TouchDown(2, {500, 100});
    Frames(1);
    input().TouchMove(2, {100, 400});
    Frames(2);
    EXPECT_EQ(Position(), glm::vec3(0, 0, -10));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
    EXPECT_NEAR(Roll(), 0, 1e-4f);
}

TEST_F(TouchCameraTest, TwoFingersTurningAndSpreadingTurnAndZoomTheView) {
    struct Case {
        const char* name;
        glm::vec2 a0, b0, a1, b1;
        float roll;  ///< degrees: the view turns against the fingers, so the content turns with them
        float size;
    };
    const float c30 = 100 * std::cos(glm::radians(30.0f)), s30 = 100 * std::sin(glm::radians(30.0f));
    const Case cases[] = {
        {"turned by 30 degrees", {400, 250}, {600, 250}, {500 - c30, 250 - s30}, {500 + c30, 250 + s30}, -30, 5},
        {"spread to twice the distance", {450, 250}, {550, 250}, {400, 250}, {600, 250}, 0, 2.5f},
        {"pinched to half", {400, 250}, {600, 250}, {450, 250}, {550, 250}, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->orthographicSize = 5;
        camera->transform().SetLocalRotation({1, 0, 0, 0});
        input().TouchDown(0, c.a0);
        input().TouchDown(1, c.b0);
        Frames(1);
        input().TouchMove(0, c.a1);
        input().TouchMove(1, c.b1);
        Frames(1);
        EXPECT_NEAR(Roll(), c.roll, 1e-3f);
        EXPECT_NEAR(camera->orthographicSize, c.size, 1e-5f);
        EXPECT_TRUE(Close(Position(), {0, 0, -10}, 1e-3f));  // about the screen's centre: no pan
        input().TouchUp(0, c.a1);
        input().TouchUp(1, c.b1);
        Frames(2);
    }
}

TEST_F(TouchCameraTest, ThePointUnderTheFingersStaysUnderThemWhileTheViewTurnsAndZooms) {
    const glm::vec2 a0{200, 100}, b0{300, 150}, a1{180, 120}, b1{340, 160};
    input().TouchDown(0, a0);
    input().TouchDown(1, b0);
    Frames(1);
    const glm::vec2 before = Under((a0 + b0) * 0.5f);
    input().TouchMove(0, a1);
    input().TouchMove(1, b1);
    Frames(1);
    EXPECT_NE(Roll(), 0);
    EXPECT_LT(camera->orthographicSize, 5);
    EXPECT_LT(glm::length(Under((a1 + b1) * 0.5f) - before), 1e-3f);
}

TEST_F(TouchCameraTest, ATurnJustPastNinetyDegreesByRoundingGivesExactlyNinety) {
    // With these vectors the quotient comes out as -1.00000012 in single precision.
    input().TouchDown(0, {501, 260});
    input().TouchDown(1, {500, 250});
    Frames(1);
    input().TouchMove(0, {490, 251});
    Frames(1);
    EXPECT_NEAR(Roll(), -90, 1e-3f);
    EXPECT_TRUE(Finite(Position()));
    EXPECT_NEAR(camera->orthographicSize, 5, 1e-5f);
}

TEST_F(TouchCameraTest, TwoFingersOnOnePixelNeitherTurnNorZoomNorBreakAnything) {
    input().TouchDown(0, {300, 300});
    input().TouchDown(1, {300, 300});
    Frames(1);
    EXPECT_EQ(touch->oldTouchDistance, 0);
    input().TouchMove(0, {250, 300});
    input().TouchMove(1, {350, 300});
    Frames(1);  // from a zero distance
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
    EXPECT_NEAR(Roll(), 0, 1e-4f);
    EXPECT_TRUE(Close(Position(), {0, 0, -10}));
    input().TouchMove(0, {300, 300});
    input().TouchMove(1, {300, 300});
    Frames(1);  // to a zero distance
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
    EXPECT_TRUE(Finite(Position()));
    EXPECT_TRUE(Close(Position(), {0, 0, -10}));
    const glm::quat q = camera->transform().localRotation();
    EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
}

}  // namespace

// Input edges per frame, key names, touches and touches reported as mouse input.
#include <gmock/gmock.h>

#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

TEST(KeyNamesTest, NamesRoundTrip) {
    // The last entry relies on the joystick codes being consecutive, 15 steps after button 0.
    for (KeyCode k : {KeyCode::Escape, KeyCode::S, KeyCode::Alpha3, KeyCode::Space, KeyCode::JoystickButton0,
                      static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + 15)})
        EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
    EXPECT_EQ(KeyName(KeyFromName("joystick button 9")), "joystick button 9");
    EXPECT_EQ(KeyFromName("Escape"), KeyCode::Escape);
    // A button number out of range and an axis name both give None, not a neighbouring key code.
    EXPECT_EQ(KeyFromName("joystick button 20"), KeyCode::None);
    EXPECT_EQ(KeyFromName("Axis 12"), KeyCode::None);
}

TEST_F(EngineTest, KeyEdgesLastOneFrame) {
    input().KeyDown(KeyCode::S);
    // Reported events show up in the queries with the next frame, so each step here is followed by
    // one.
    Frames(1);
    EXPECT_TRUE(input().GetKeyDown(KeyCode::S));
    EXPECT_TRUE(input().GetKey("s"));
    Frames(1);
    // Only the edge is gone after a frame; the key itself stays held until KeyUp.
    EXPECT_FALSE(input().GetKeyDown(KeyCode::S));
    EXPECT_TRUE(input().GetKey(KeyCode::S));
    input().KeyUp(KeyCode::S);
    Frames(1);
    EXPECT_TRUE(input().GetKeyUp(KeyCode::S));
    EXPECT_FALSE(input().GetKey(KeyCode::S));
    // Down and up between two frames: both edges are seen, the key is not held.
    input().KeyDown(KeyCode::Escape);
    input().KeyUp(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(input().GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input().GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(input().GetKey(KeyCode::Escape));
}

TEST_F(EngineTest, AxesAndUnknownKeyNames) {
    input().SetAxis("Axis 12", 0.5f);
    EXPECT_FLOAT_EQ(input().GetAxis("Axis 12"), 0.5f);
    // An axis that was never set reads 0.
    EXPECT_FLOAT_EQ(input().GetAxis("Axis 3"), 0.0f);
    EXPECT_FALSE(input().GetKeyDown("no such key"));
    // A misspelt name reads as not pressed, but leaves an error in the log.
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "no such key"));
}

TEST_F(EngineTest, TouchesHavePhasesAndMayCountAsTheMouse) {
    input().TouchDown(7, {10, 20});
    Frames(1);
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FALSE(input().GetMouseButtonDown(0)) << "touches are not the mouse unless asked";
    input().TouchDown(8, {50, 60});
    input().TouchMove(7, {15, 20});
    Frames(1);
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the move since the last frame, 15 - 10 = 5. Touches are indexed in order of
    // arrival and keep the finger id they were reported with.
    EXPECT_EQ(input().GetTouch(0).deltaPosition, glm::vec2(5, 0));
    EXPECT_EQ(input().GetTouch(1).fingerId, 8);
    input().TouchUp(7, {15, 20});
    Frames(1);
    // A lifted finger stays listed for one frame as Ended. It is dropped in the next, and finger 8
    // moves down to index 0.
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).fingerId, 8);
    // A bad index gives a touch with finger id 0, which a real finger may also have, so callers
    // must check touchCount first.
    EXPECT_EQ(input().GetTouch(3).fingerId, 0);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "no touch 3"));

    input().simulateMouseWithTouches = true;
    // Finger 8 is lifted first, so that the press seen below can only come from finger 9.
    input().TouchUp(8, {50, 60});
    Frames(1);
    input().TouchDown(9, {100, 200});
    Frames(1);
    EXPECT_TRUE(input().GetMouseButtonDown(0));
    EXPECT_EQ(input().mousePosition(), glm::vec2(100, 200));
}

}  // namespace

// The two hand-state switchers: keys and controller buttons select states, a change goes to the
// animator once and to the state objects.
#include <gtest/gtest.h>

#include "mode3d/hand_animator_manager.h"
#include "mode3d/hand_animator_manager_vr.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

/// A switcher of type T on an object with an animator, and state objects (hidden) for states 0,
/// 3 and 100.
template <class T>
class SwitcherTest : public EngineTest {
protected:
    // Runs no frame, so a test can still change the switcher or the input before the switcher's
    // first update. The markers start hidden, so one that is shown later was shown by the
    // switcher. Other states, such as 5 or 9, have no marker and can be checked only through the
    // animator and currentState.
    SwitcherTest() {
        auto& go = GameObject::Create("Hands");
        animator = &go.AddComponent<Animator>();
        animator->AddInteger("State");
        animator->AddBool("Action");
        animator->AddBool("Hold");
        switcher = &go.AddComponent<T>();
        for (int state : {0, 3, 100}) {
            auto& marker = GameObject::Create("State" + std::to_string(state));
            marker.SetActive(false);
            switcher->stateModels.push_back({state, &marker});
            objects[state] = &marker;
        }
    }
    // All keys go down within one frame, so the switcher sees them together, and all come up in
    // the next. The second frame is needed because the VR switcher steps on release.
    void Press(std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys) input().KeyDown(k);
        Frames(1);
        for (KeyCode k : keys) input().KeyUp(k);
        Frames(1);
    }
    // Only 0, 3 and 100 may be asked for: another number would insert a null pointer into the map
    // and then use it.
    bool Shown(int state) { return objects[state]->activeSelf(); }

    Animator* animator = nullptr;
    T* switcher = nullptr;
    std::map<int, GameObject*> objects;
};

using HandAnimatorManagerTest = SwitcherTest<HandAnimatorManager>;
const KeyCode kChange = KeyFromName("joystick button 9");
const KeyCode kAction = KeyFromName("joystick button 15");
using HandAnimatorManagerVRTest = SwitcherTest<HandAnimatorManagerVR>;

// An entry of the wanted state is flipped rather than set: A comes on, but B, which was already
// on, goes off. A second call with 3 would therefore hide A again and show B, so callers should
// hand on a state only when it changes.
TEST(StateModel, TurnOnStateShowsTheInactiveEntriesOfTheStateAndHidesEveryOtherActiveOne) {
    testing_support::TempDir dir;
    Engine e;
    auto& a = GameObject::Create("A");  // state 3, inactive: shown
    auto& b = GameObject::Create("B");  // state 3, active: hidden
    auto& c = GameObject::Create("C");  // state 5, active: hidden
    auto& d = GameObject::Create("D");  // state 5, inactive: stays so
    a.SetActive(false);
    d.SetActive(false);
    StateModel::TurnOnState({{3, &a}, {3, &b}, {5, &c}, {5, &d}}, 3);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    EXPECT_FALSE(c.activeSelf());
    EXPECT_FALSE(d.activeSelf());
}

// No test code sets handAnimator, so the switcher must find the animator on its own object. State
// 100 counts as a change on the first frame, which brings its marker up without a key.
TEST_F(HandAnimatorManagerTest, TheFirstFrameHandsState100ToTheAnimatorAndTheStateObjects) {
    Frames(1);
    EXPECT_EQ(switcher->handAnimator.get(), animator);
    EXPECT_EQ(animator->GetInteger("State"), 100);
    EXPECT_EQ(switcher->lastState, 100);
    EXPECT_TRUE(Shown(100));
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(3));
}

TEST_F(HandAnimatorManagerTest, KeysSelectStatesAndTheFirstInKeyOrderWins) {
    struct Case {
        const char* name;
        std::initializer_list<KeyCode> keys;
        int state;
    };
    // The cases share one switcher and run in order: the last expects 9 only because the case
    // before it left 9. Digits are tried from 1 to 9 with 0 last, as state 10, so 0 and 9 together
    // give 9. The order in which the keys are listed makes no difference.
    const Case cases[] = {
        {"back quote", {KeyCode::BackQuote}, 0},
        {"1", {KeyCode::Alpha1}, 1},
        {"9", {KeyCode::Alpha9}, 9},
        {"0", {KeyCode::Alpha0}, 10},
        {"I", {KeyCode::I}, 100},
        {"3 and 5", {KeyCode::Alpha3, KeyCode::Alpha5}, 3},
        {"5 and 3", {KeyCode::Alpha5, KeyCode::Alpha3}, 3},
        {"0 and 9", {KeyCode::Alpha0, KeyCode::Alpha9}, 9},
        {"another key", {KeyCode::Space}, 9},  // nothing changes
    };
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press(c.keys);
        EXPECT_EQ(switcher->currentState, c.state);
        EXPECT_EQ(animator->GetInteger("State"), c.state);
    }
}

TEST_F(HandAnimatorManagerTest, TheSameStateTwiceIsHandedOnOnlyOnce) {
    Frames(1);
    Press({KeyCode::Alpha3});
    EXPECT_TRUE(Shown(3));
    EXPECT_FALSE(Shown(100));
    // Someone else changes what the switcher set; pressing 3 again touches neither.
    animator->SetInteger("State", 77);
    // With 77 in the animator and the marker hidden by hand, a repeated hand-over would show up as
    // State 3 or a visible marker.
    objects[3]->SetActive(false);
    Press({KeyCode::Alpha3});
    EXPECT_EQ(animator->GetInteger("State"), 77);
    EXPECT_FALSE(Shown(3));
}

TEST_F(HandAnimatorManagerTest, ActionAndHoldFollowThePrimaryAndSecondaryMouseButtons) {
    Frames(1);
    input().MouseDown(0, {10, 10});
    Frames(1);
    EXPECT_TRUE(animator->GetBool("Action"));
    EXPECT_FALSE(animator->GetBool("Hold"));
    input().MouseUp(0, {10, 10});
    // The release and the other press fall in the same frame, so both flags have to change in one
    // update.
    input().MouseDown(1, {10, 10});
    Frames(1);
    EXPECT_FALSE(animator->GetBool("Action"));
    EXPECT_TRUE(animator->GetBool("Hold"));
}

// The step is (state + 1) modulo 9, so the starting state 100 leads to 101 - 99 = 2, inside the
// cycle. From 0 the ninth release gives 9 mod 9 = 0.
TEST_F(HandAnimatorManagerVRTest, ReleasingTheChangeButtonStepsThroughTheStatesInACycle) {
    Frames(1);
    EXPECT_EQ(animator->GetInteger("State"), 100);
    Press({kChange});
    EXPECT_EQ(switcher->currentState, 2);  // (100 + 1) mod 9
    // Set directly so that the loop can count from zero and pass through every state of the cycle
    // once.
    switcher->currentState = 0;
    for (int k = 1; k <= 9; ++k) {
        Press({kChange});
        EXPECT_EQ(switcher->currentState, k % 9);
        EXPECT_EQ(animator->GetInteger("State"), k % 9);
    }
    EXPECT_TRUE(Shown(0));
}

TEST_F(HandAnimatorManagerVRTest, HoldFollowsTheAxisAndActionTheHeldButton) {
    Frames(1);
    struct Case {
        float axis;
        bool button;
    };
    // Hold needs an axis above zero, so both 0 and -1 leave it off. The last case has hold off
    // while action is on, which shows that the two do not depend on each other.
    for (const Case& c : {Case{0.5f, true}, Case{0.0f, false}, Case{-1.0f, true}}) {
        input().SetAxis("Axis 12", c.axis);
        if (c.button)
            input().KeyDown(kAction);
        else
            input().KeyUp(kAction);
        Frames(1);
        EXPECT_EQ(switcher->hold, c.axis > 0);
        EXPECT_EQ(animator->GetBool("Hold"), c.axis > 0);
        EXPECT_EQ(switcher->action, c.button);
        EXPECT_EQ(animator->GetBool("Action"), c.button);
    }
}

TEST_F(HandAnimatorManagerVRTest, TheConnectedControllersAreNamedAtStart) {
    // Must come before the first frame, since the names are logged at start; each is expected
    // exactly once.
    input().joystickNames = {"Pad One", "Pad Two"};
    Frames(1);
    EXPECT_EQ(log_.Count(LogLevel::Info, "Pad One"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Info, "Pad Two"), 1);
}

TEST_F(HandAnimatorManagerVRTest, NoAnimationsToCountLeavesTheStateWhereItIs) {
    // The divisor is numberOfAnimations + 1, which is 0 for -1. The state must then stay at 100,
    // and two releases may log only one warning between them.
    switcher->numberOfAnimations = -1;  // the step would divide by zero
    Frames(1);
    Press({kChange});
    Press({kChange});
    EXPECT_EQ(switcher->currentState, 100);
    EXPECT_EQ(log_.Count(LogLevel::Warning, "HandAnimatorManagerVR: numberOfAnimations is -1; the state cannot step"), 1);
}

}  // namespace

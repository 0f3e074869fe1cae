// The animator: states by name that move bones into their pose over game time, and parameters.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "engine/render/animator.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

// Each test starts with a hand whose single finger bone is unturned, and with three states that
// differ in target angle and duration. No state has been played yet. The engine frame in the
// constructor runs after the states are added, so the animator has started before a test calls
// Play.
class AnimatorTest : public EngineTest {
protected:
    AnimatorTest() {
        auto& go = GameObject::Create("Hand");
        animator = &go.AddComponent<Animator>();
        bone = &GameObject::Create("Finger", go);
        animator->AddState({"Bent", {{bone, Turn(90)}}, 0.2f});
        animator->AddState({"Straight", {{bone, Turn(0)}}, 0.2f});
        animator->AddState({"Snap", {{bone, Turn(60)}}, 0.0f});
        Frames(1);  // started
    }
    static glm::quat Turn(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }
    // The size of the turn only: the axis, and with it the direction, is not part of the result.
    float Angle() const { return glm::degrees(glm::angle(bone->transform().localRotation())); }

    Animator* animator = nullptr;
    GameObject* bone = nullptr;
};

TEST_F(AnimatorTest, AStateIsReachedOverItsTimeEasingInAndOut) {
    EXPECT_TRUE(animator->Play("Bent"));
    EXPECT_EQ(animator->currentState(), "Bent");
    EXPECT_NEAR(Angle(), 0, 1e-3f);  // the switch is at once, the motion takes its time
    struct Step {
        float seconds;
        float angle;  ///< 90 × smoothstep of the part of 0.2 s gone
    };
    // Smoothstep is 3t² - 2t³. After 0.05 of 0.2 s t is 0.25, giving 0.15625, or about 14.06°. The
    // fifth step goes past the end and must stay at 90°.
    const Step steps[] = {{0.05f, 90 * 0.15625f}, {0.05f, 45}, {0.05f, 90 * 0.84375f}, {0.05f, 90}, {0.05f, 90}};
    for (const Step& s : steps) {
        Frames(1, s.seconds);
        EXPECT_NEAR(Angle(), s.angle, 0.05f);
    }
    EXPECT_FALSE(animator->isMoving());
}

TEST_F(AnimatorTest, PlayingDuringAMotionStartsFromWhereTheBonesAre) {
    animator->Play("Bent");
    Frames(1, 0.1f);  // halfway: 45°
    animator->Play("Straight");
    Frames(1, 0.1f);
    // Halfway from 45° to 0°. Starting from the full Bent pose would give 45° here instead.
    EXPECT_NEAR(Angle(), 22.5f, 0.05f);
    Frames(1, 0.1f);
    EXPECT_NEAR(Angle(), 0, 0.05f);
}

TEST_F(AnimatorTest, AStateWithoutTimeIsTakenAtOnce) {
    // No frame runs before the check, so Play itself must put the bones in place when the duration
    // is zero.
    animator->Play("Snap");
    EXPECT_NEAR(Angle(), 60, 0.05f);
    EXPECT_FALSE(animator->isMoving());
}

TEST_F(AnimatorTest, AnUnknownStateChangesNothingAndIsReportedOnce) {
    animator->Play("Bent");
    // Longer than the 0.2 s motion, so the bone rests at 90° before the unknown name is tried.
    Frames(1, 0.3f);
    EXPECT_FALSE(animator->Play("Waving"));
    EXPECT_FALSE(animator->Play("Waving"));
    EXPECT_FALSE(animator->HasState("Waving"));
    EXPECT_TRUE(animator->HasState("Bent"));
    EXPECT_EQ(animator->currentState(), "Bent");
    // Two failed Play calls and a HasState query leave a single warning.
    EXPECT_EQ(log_.Count(LogLevel::Warning, "Animator on 'Hand': there is no state 'Waving'"), 1);
    Frames(1);
    EXPECT_NEAR(Angle(), 90, 0.05f);
}

TEST_F(AnimatorTest, AnAnimatorAtRestAsksForNoRedraw) {
    animator->Play("Bent");
    Frames(1, 0.1f);
    EXPECT_TRUE(engine().visualChanged());
    // Together with the frame before this makes 0.3 s, past the end of the motion. The flag is
    // cleared only afterwards, so the final pose change can't be mistaken for a redraw at rest.
    Frames(1, 0.2f);
    engine().ClearVisualChange();
    Frames(3);
    EXPECT_FALSE(engine().visualChanged());
}

TEST_F(AnimatorTest, ABoneThatIsGoneIsSkipped) {
    animator->Play("Bent");
    // Destroyed in mid-motion while both 0.2 s states still name it. The motion must still run
    // out, and a later Play that targets the same bone must still succeed.
    Object::Destroy(*bone);
    Frames(2, 0.1f);
    EXPECT_FALSE(animator->isMoving());
    EXPECT_TRUE(animator->Play("Straight"));
}

TEST_F(AnimatorTest, ParametersKeepTheirValuesAndUnknownOnesReadAsNothing) {
    animator->AddInteger("State", 100);
    animator->AddBool("Action");
    EXPECT_EQ(animator->GetInteger("State"), 100);
    animator->SetInteger("State", 3);
    animator->SetBool("Action", true);
    EXPECT_EQ(animator->GetInteger("State"), 3);
    EXPECT_TRUE(animator->GetBool("Action"));
    EXPECT_TRUE(animator->HasParameter("Action"));

    // Setting an undeclared parameter does not create it. This call and the two reads below share
    // one warning.
    animator->SetBool("Hold", true);
    EXPECT_FALSE(animator->GetBool("Hold"));
    EXPECT_FALSE(animator->GetBool("Hold"));
    // The name exists and holds true, yet reading it as the other type gives 0 and a warning of
    // its own.
    EXPECT_EQ(animator->GetInteger("Action"), 0);  // a boolean is not an integer
    EXPECT_EQ(log_.Count(LogLevel::Warning, "Animator on 'Hand': there is no boolean parameter 'Hold'"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Warning, "Animator on 'Hand': there is no integer parameter 'Action'"), 1);
}

}  // namespace

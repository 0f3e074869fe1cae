// Timed routines: start runs to the first wait, waits count game time and never end in the
// frame they began, stopping is final, routines end with their object.
#include <gmock/gmock.h>

#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

// The coroutine keeps its own copy of both parameters, but only the pointer of the counter, which
// must outlive the routine.
Routine CountAfter(float delay, int* counter) {
    co_await WaitForSeconds{delay};
    ++*counter;
}

class RoutineTest : public EngineTest {
protected:
    // Initialised after the EngineTest base is constructed, so each test gets a fresh host to own
    // its routines.
    Component& host = GameObject::Create("host").AddComponent<Component>();
    int calls = 0;
};

TEST_F(RoutineTest, StartRunsTheBodyUpToItsFirstWait) {
    bool before = false, after = false;
    // The flags come in as parameters, which are copied into the coroutine; captures would stay in
    // the lambda object instead.
    auto body = [](bool* b, bool* a) -> Routine {
        *b = true;
        co_await NextFrame{};
        *a = true;
    };
    Routine r = body(&before, &after);
    EXPECT_FALSE(before);  // created, not running
    host.StartRoutine(std::move(r));
    EXPECT_TRUE(before);
    EXPECT_FALSE(after);
    Frames(1);
    EXPECT_TRUE(after);
}

TEST_F(RoutineTest, WaitsEndOnTheFirstFrameThatReachesTheDelay) {
    struct Case {
        float delay, frame;
        int expectedFrame;
    };
    // A delay of 0 still costs one frame, and 0.25 in steps of 0.1 ends on the third, since 0.2 is
    // short of it. Values such as 0.1 and 0.3 are not exact in binary, yet the count must be the
    // arithmetic one: a rounding error may not cost an extra frame.
    for (Case c : {Case{0.0f, 0.1f, 1}, Case{0.3f, 0.1f, 3}, Case{1.0f, 0.1f, 10}, Case{2.0f, 1.0f / 60.0f, 120},
                   Case{0.25f, 0.1f, 3}}) {
        int count = 0;
        host.StartRoutine(CountAfter(c.delay, &count));
        EXPECT_EQ(count, 0) << "never inside the start call";
        int frame = 0;
        // The bound makes a routine that never resumes a failed check instead of an endless loop.
        while (count == 0 && frame < 1000) {
            Frames(1, c.frame);
            ++frame;
        }
        EXPECT_EQ(frame, c.expectedFrame) << "delay " << c.delay << " frames of " << c.frame;
    }
}

TEST_F(RoutineTest, WaitsUseScaledTime) {
    Time::SetTimeScale(0.5f);
    host.StartRoutine(CountAfter(1.0f, &calls));
    // Each frame counts 0.05 of game time: 19 frames make 0.95, the twentieth reaches 1.0.
    Frames(19, 0.1f);
    EXPECT_EQ(calls, 0);
    Frames(1, 0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, AStoppedRoutineNeverResumesAndStoppingTwiceIsHarmless) {
    RoutineHandle h = host.StartRoutine(CountAfter(0.5f, &calls));
    Frames(2, 0.1f);
    // Stopped at 0.2 of 0.5 seconds; the 20 frames that follow go well past the time it would have
    // resumed.
    host.StopRoutine(h);
    host.StopRoutine(h);
    Frames(20, 0.1f);
    EXPECT_EQ(calls, 0);
    RoutineHandle ended = host.StartRoutine(CountAfter(0.0f, &calls));
    Frames(1);
    EXPECT_EQ(calls, 1);
    host.StopRoutine(ended);  // already over: nothing happens
    host.StopRoutine({});
    // Neither stopped nor finished routines may stay behind in the scheduler.
    EXPECT_EQ(engine().routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirObjectAndWithItsDeactivation) {
    auto& other = GameObject::Create("other").AddComponent<Component>();
    other.StartRoutine(CountAfter(0.2f, &calls));
    Object::Destroy(other.gameObject());
    auto& sleeper = GameObject::Create("sleeper").AddComponent<Component>();
    sleeper.StartRoutine(CountAfter(0.2f, &calls));
    sleeper.gameObject().SetActive(false);
    Frames(5, 0.1f);
    EXPECT_EQ(calls, 0);
    // Starting on an inactive object is refused: the handle tests false and a warning is logged.
    EXPECT_FALSE(sleeper.StartRoutine(CountAfter(0, &calls)));
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "inactive"));
}

TEST_F(RoutineTest, DelayedMemberCallRunsOnceAndNotAfterItsOwnerIsGone) {
    struct Target : Component {
        int hits = 0;
        void Hit() { ++hits; }
    };
    auto& t = GameObject::Create("t").AddComponent<Target>();
    t.Invoke(&Target::Hit, 10.0f);
    // 99 frames make 9.9 seconds, just short of 10. The next five pass the mark with room for
    // rounding, and would also show a second call.
    Frames(99, 0.1f);
    EXPECT_EQ(t.hits, 0);
    Frames(5, 0.1f);
    EXPECT_EQ(t.hits, 1);

    auto& gone = GameObject::Create("g").AddComponent<Target>();
    gone.Invoke(&Target::Hit, 0.1f);
    Object::Destroy(gone.gameObject());
    Frames(3, 0.1f);  // would crash if the call outlived its owner
}

TEST_F(RoutineTest, RoutineStartedInsideARoutineFirstResumesNextFrame) {
    std::vector<int> order;
    auto inner = [](std::vector<int>* o) -> Routine {
        o->push_back(2);
        co_await NextFrame{};
        o->push_back(4);
    };
    // Capturing by reference works here because outer is a named local that lives until the test
    // ends, longer than the routine needs it.
    auto outer = [&](std::vector<int>* o) -> Routine {
        co_await NextFrame{};
        o->push_back(1);
        host.StartRoutine(inner(o));
        o->push_back(3);
    };
    host.StartRoutine(outer(&order));
    Frames(1);
    // The inner body runs inside StartRoutine, so its 2 falls between 1 and 3. Its wait is not met
    // by the frame in progress, so 4 comes a frame later.
    EXPECT_THAT(order, ::testing::ElementsAre(1, 2, 3));
    Frames(1);
    EXPECT_THAT(order, ::testing::ElementsAre(1, 2, 3, 4));
}

TEST_F(RoutineTest, NextWakeTellsTheLoopHowLongItMaySleep) {
    // Negative means no routine is waiting, so zero stays free to mean one that is due now.
    EXPECT_LT(engine().routines().SecondsUntilNextWake(), 0);
    host.StartRoutine(CountAfter(2.0f, &calls));
    Frames(1, 0.5f);
    EXPECT_NEAR(engine().routines().SecondsUntilNextWake(), 1.5, 1e-6);
}

}  // namespace

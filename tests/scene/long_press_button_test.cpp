// The long-press button under real pointer events: a click, the repeats of a hold counted in
// exact frames (scaled time, the interval passed strictly), a hold that slides off, a release
// away from the button, and a button nobody listens to.
#include <gmock/gmock.h>

#include "scene/long_press_button.h"
#include "support/ui_fixture.h"

namespace {
using namespace engine;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class LongPressButtonTest : public testing_support::UiTest {
protected:
    LongPressButtonTest() {
        Engine::BuildScope scope(engine());
        button = &MakeImage("Up", {200, 200}).gameObject().AddComponent<LongPressButton>();
        button->buttonEventInterval = 5;  // the component sets its own interval when created
        MakeImage("Elsewhere", {200, 200}, {400, 0});
    }
    void Listen() {
        button->OnButtonEvent.Add([this] { repeats.push_back(frame); });
        button->OnButtonClickEvent.Add([this] { ++clicks; });
    }
    /// Steps `count` frames of `seconds`, numbering them on from the last.
    void Step(int count, float seconds) {
        for (int i = 0; i < count; ++i) {
            ++frame;
            Frames(1, seconds);
        }
    }

    LongPressButton* button = nullptr;
    const glm::vec2 on{0, 0}, off{400, 0}, outside{0, 600};
    int frame = 0;
    std::vector<int> repeats;  // frame numbers
    int clicks = 0;
};

TEST_F(LongPressButtonTest, AShortPressIsOneClickAndNoRepeat) {
    Listen();
    EXPECT_FLOAT_EQ(button->buttonEventInterval, 0.3f);
    input().MouseDown(0, Screen(on));
    Step(3, 0.1f);  // 0.3 s held: not more than the interval
    input().MouseUp(0, Screen(on));
    Step(1, 0.1f);
    EXPECT_TRUE(repeats.empty());
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isMouseDown);
    EXPECT_EQ(button->mouseDownTime, 0);
}

TEST_F(LongPressButtonTest, RepeatsComeOnTheFirstFrameWhoseScaledTimesPassTheInterval) {
    struct Case {
        float timeScale, frameSeconds;
        std::vector<int> repeatFrames;  // of 12 frames, the press in frame 1
    };
    const Case cases[] = {
        {1, 0.1f, {4, 8, 12}},  // 0.3 is not more than 0.3
        {2, 0.1f, {2, 4, 6, 8, 10, 12}},
        {1, 0.25f, {2, 4, 6, 8, 10, 12}},  // the 0.2 s beyond the interval are dropped
        {1, 0.31f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {0, 0.1f, {}},
    };
    Listen();
    for (const Case& c : cases) {
        repeats.clear();
        frame = 0;
        Time::SetTimeScale(c.timeScale);
        input().MouseDown(0, Screen(on));
        Step(12, c.frameSeconds);
        EXPECT_THAT(repeats, ElementsAreArray(c.repeatFrames)) << c.timeScale << " × " << c.frameSeconds;
        input().MouseUp(0, Screen(on));
        Step(1, c.frameSeconds);
    }
    Time::SetTimeScale(1);
    EXPECT_EQ(clicks, 5) << "each hold released on the button ends with a click";
}

TEST_F(LongPressButtonTest, SlidingOffGoesOnRepeatingAndAReleaseAwayIsNoClick) {
    Listen();
    for (glm::vec2 away : {off, outside}) {
        repeats.clear();
        frame = 0;
        input().MouseDown(0, Screen(on));
        Step(2, 0.1f);
        input().MouseMove(Screen(away));
        Step(6, 0.1f);
        EXPECT_THAT(repeats, ElementsAre(4, 8));
        input().MouseUp(0, Screen(away));
        Step(1, 0.1f);
        EXPECT_FALSE(button->isMouseDown);
        Step(8, 0.1f);
        EXPECT_THAT(repeats, ElementsAre(4, 8)) << "released: no more repeats";
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(LongPressButtonTest, ANewHoldStartsFromZero) {
    Listen();
    input().MouseDown(0, Screen(on));
    Step(2, 0.1f);  // 0.2 s, then released
    input().MouseUp(0, Screen(on));
    Step(1, 0.1f);
    frame = 0;
    input().MouseDown(0, Screen(on));
    Step(4, 0.1f);
    EXPECT_THAT(repeats, ElementsAre(4));
}

TEST_F(LongPressButtonTest, WithoutListenersPressesHoldsAndClicksDoNothing) {
    input().MouseDown(0, Screen(on));
    Step(10, 0.1f);
    input().MouseUp(0, Screen(on));
    Step(1, 0.1f);
    EXPECT_FALSE(button->isMouseDown);
    EXPECT_TRUE(log_.Messages().empty());
}

}  // namespace

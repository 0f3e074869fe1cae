// FitTextSize: the one search for the size at which a text fits its box, with a measure that
// stands in for the fonts (a block grows with the size; a wrapped one grows in steps).
#include <gtest/gtest.h>

#include "engine/ui/text.h"

namespace {
using engine::FitTextSize;

TEST(TextFitTest, ShrinksUntilItFitsButNotBelowTheMinimum) {
    // One line: 10 characters of 0.6 × size, 1.2 × size high.
    const auto line = [](int size) { return glm::ivec2(6 * size, size * 6 / 5); };
    struct Case {
        const char* what;
        int size, minimum;
        glm::vec2 box;
        int expected;
    };
    const Case cases[] = {
        {"fits as it is", 40, 24, {300, 60}, 40},
        {"shrinks to the width", 40, 24, {180, 60}, 30},
        {"shrinks to the height", 40, 24, {400, 36}, 30},
        {"stops at the minimum", 40, 24, {60, 60}, 24},
        {"no minimum: never shrinks", 40, 0, {60, 60}, 40},
        {"a minimum above the size: never shrinks", 20, 24, {60, 60}, 20},
    };
    for (const Case& c : cases) EXPECT_EQ(FitTextSize(c.size, c.minimum, c.box, line), c.expected) << c.what;
}

TEST(TextFitTest, AWrappedTextThatDoesNotShrinkInProportionIsSteppedOnUntilItFits) {
    // Above 30 the text wraps into two lines; from 30 down it is one line and wider: the jump
    // by the height's overflow lands on a size whose single line is too wide, the next fits.
    const auto wrapped = [](int size) { return size > 30 ? glm::ivec2(4 * size, 3 * size) : glm::ivec2(7 * size, size); };
    EXPECT_EQ(FitTextSize(44, 20, {200, 90}, wrapped), 28);
}

TEST(TextFitTest, AnEmptyMeasureKeepsTheSize) {
    EXPECT_EQ(FitTextSize(40, 24, {10, 10}, [](int) { return glm::ivec2(0); }), 40);
    EXPECT_EQ(FitTextSize(40, 24, {10, 10}, nullptr), 40);
}

}  // namespace

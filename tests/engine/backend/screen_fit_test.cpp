// Window and screen sizes asked for on the command line, fitted to what can be drawn.
#include <gtest/gtest.h>

#include "engine/backend/screen_fit.h"

namespace {
using engine::FitScreen;

TEST(ScreenFitTest, ASizeTooLargeShrinksToFitKeepingItsShape) {
    struct Case {
        glm::ivec2 asked, box, fitted;
    };
    const Case cases[] = {
        {{1080, 1920}, {7680, 7680}, {1080, 1920}},    // within bounds: as asked
        {{16384, 16384}, {7680, 7680}, {5760, 5760}},  // the pixel budget of an 8K screen
        {{20000, 100}, {7680, 7680}, {7680, 38}},      // the longer side
        {{3000, 3000}, {1920, 1080}, {1080, 1080}},    // a display's usable part
        {{0, -5}, {7680, 7680}, {1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitScreen(c.asked, c.box), c.fitted) << c.asked.x << "x" << c.asked.y;
}

}  // namespace

// Layout maths: anchors, pivot, size delta, offset max, scale, 180° turns, canvas fitting.
#include <gmock/gmock.h>

#include "engine/ui/canvas.h"
#include "support/ui_fixture.h"

namespace {
using namespace engine;
using testing_support::UiTest;

// Checks layout arithmetic in canvas units, with the origin at the canvas centre and y up. The
// tests set anchors, pivot, offsets or local transforms and read back the size, the corners or the
// matrix, where corner 0 is the lower left. The last two tests leave the canvas: one fits it to
// window sizes, the other follows a rectangle into the camera's world and back from the screen.
constexpr float kEps = 1e-3f;

// The expected value must be typed, as in glm::vec2(0): the macro deduces its parameter types,
// which a bare braced list does not allow.
MATCHER_P2(Near2, expected, eps, "") { return glm::length(arg - expected) <= eps; }

TEST_F(UiTest, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
    struct Case {
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        glm::vec2 size, lowerLeft;  // expected, canvas space (centre 0, 0; canvas 1080 × 1920)
    };
    // Fourth row: the anchors span the full 1080 at the bottom edge, so the width is 1080 - 80 =
    // 1000 and the left side -500. The pivot is on the lower edge, 100 above the anchors: -960 +
    // 100 = -860.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {100, 50}, {-50, -25}},
        {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {100, 50}, {-530, 960 - 20 - 50}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {1080, 1920}, {-540, -960}},
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {-80, 200}, {1000, 200}, {-500, -860}},  // width = span + delta
        {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -115}, {300, 200}, {300, 200}, {-150, 960 - 115 - 200}},
    };
    for (const Case& c : cases) {
        auto& rt = MakeRect("r", c.sizeDelta);
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.position);
        EXPECT_THAT(rt.size(), Near2(c.size, kEps));
        EXPECT_THAT(rt.CanvasCorners()[0], Near2(c.lowerLeft, kEps)) << c.lowerLeft.x << "," << c.lowerLeft.y;
    }
}

TEST_F(UiTest, OffsetMaxMovesTheUpperRightCornerOnly) {
    auto& rt = MakeRect("piano", {0, 600});
    rt.SetAnchors({0, 0}, {1, 0});
    rt.SetPivot({0.5f, 0});
    const glm::vec2 lowerLeft = rt.CanvasCorners()[0];
    rt.SetOffsetMax({rt.offsetMax().x, -90});
    EXPECT_FLOAT_EQ(rt.offsetMax().y, -90);
    EXPECT_THAT(rt.CanvasCorners()[0], Near2(lowerLeft, kEps));
    // Both anchors have the same y, so there is no span to add and the height is just the
    // difference of the offsets.
    EXPECT_NEAR(rt.size().y, -90 - rt.offsetMin().y, kEps);
}

TEST_F(UiTest, ChildrenFollowScaleAndTwoHalfTurnsRestoreEverything) {
    auto& parent = MakeRect("flute", {200, 1000}, {0, 115});
    auto& hole = MakeRect("hole", {50, 50}, {0, 300}, &parent.gameObject());
    // Halving the parent's y scale halves both the hole's distance and its height: the centre goes
    // to 115 + 150 and the lower edge lies 12.5 below it.
    parent.transform().SetLocalScale({1, 0.5f, 1});
    EXPECT_THAT(hole.CanvasCorners()[0], Near2(glm::vec2(-25, 115 + 150 - 12.5f), kEps));
    parent.transform().SetLocalScale({1, 1, 1});
    const auto before = hole.CanvasCorners();
    for (RectTransform* r : {&hole, &parent}) r->transform().Rotate({0, 0, 180});
    // Half a turn: the hole is now below the instrument's centre, its corners swapped.
    EXPECT_THAT(glm::vec2(hole.CanvasMatrix()[3]), Near2(glm::vec2(0, 115 - 300), kEps));
    // Each rectangle has now made a full turn, so the corners must come back in their old order
    // too.
    for (RectTransform* r : {&hole, &parent}) r->transform().Rotate({0, 0, 180});
    for (int i = 0; i < 4; ++i) EXPECT_THAT(hole.CanvasCorners()[i], Near2(before[i], kEps));
}

TEST_F(UiTest, CanvasFitsTheReferenceResolutionToTheWindow) {
    struct Case {
        glm::ivec2 screen;
        glm::vec2 canvasSize;
        float scale;
    };
    // The smaller of the two ratios to 1080 × 1920 sets the scale, and the other axis gets the
    // extra room. For 1536 × 2048 these are 1.42 and 1.067, so the canvas is 1536 / 1.067 = 1440
    // wide.
    for (const Case& c : {Case{{1080, 1920}, {1080, 1920}, 1.0f}, Case{{540, 960}, {1080, 1920}, 0.5f},
                          Case{{1536, 2048}, {1440, 1920}, 1.0666667f}, Case{{1080, 2160}, {1080, 2160}, 1.0f}}) {
        engine().SetScreenSize(c.screen);
        EXPECT_THAT(canvas->canvasSize(), Near2(c.canvasSize, 0.01f));
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5);
        EXPECT_THAT(canvas->ScreenToCanvas(glm::vec2(c.screen) * 0.5f), Near2(glm::vec2(0), kEps));
    }
}

TEST_F(UiTest, LayoutPassPutsRectanglesIntoTheCameraWorld) {
    auto& key = MakeRect("key", {100, 400}, {200, -300});
    Canvas::ForceUpdateCanvases();
    // The camera sees 10 world units of height over 1920 canvas units.
    const glm::vec3 world = key.transform().position();
    // One factor serves both axes: 200 units become about 1.04 and -300 about -1.56.
    EXPECT_NEAR(world.x, 200 * 10.0f / 1920, 1e-4);
    EXPECT_NEAR(world.y, -300 * 10.0f / 1920, 1e-4);
    // The same point by the other route, from canvas to pixel and through the camera, must land in
    // the same place.
    const glm::vec3 fromScreen = camera->ScreenToWorldPoint({Screen({200, -300}), 0});
    EXPECT_NEAR(fromScreen.x, world.x, 1e-4);
    EXPECT_NEAR(fromScreen.y, world.y, 1e-4);
}

}  // namespace

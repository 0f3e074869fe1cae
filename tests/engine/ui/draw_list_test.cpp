// The draw list walks each canvas from its root down, carrying matrices and rectangles to the
// children: what it hands out is what each rectangle works out for itself by walking up
// (CanvasMatrix, rect, the layout's positions), through turns, scales, stretched anchors, an
// object without a rectangle in between and a mask.
#include <gtest/gtest.h>

#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "support/ui_fixture.h"

namespace {
using namespace engine;

class DrawListTest : public testing_support::UiTest {};

::testing::AssertionResult Same(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > 1e-3f) return ::testing::AssertionFailure() << "element " << c << "," << r;
    return ::testing::AssertionSuccess();
}

TEST_F(DrawListTest, WhatTheWalkDownHandsOutIsWhatEachRectangleWorksOutGoingUp) {
    RectTransform& panel = MakeRect("Panel", {600, 800}, {40, -60});
    panel.SetAnchors({0.1f, 0.2f}, {0.7f, 0.9f});
    panel.SetPivot({0.25f, 0.75f});
    panel.transform().SetLocalRotation(EulerDegrees({0, 0, 30}));
    panel.transform().SetLocalScale({1.5f, -0.5f, 1});
    MakeImage("Back", {300, 200}, {10, 20}, &panel.gameObject());
    GameObject& plain = GameObject::Create("Plain", panel.gameObject());  // no rectangle
    plain.transform().SetLocalPosition({25, -35, 0});
    MakeImage("UnderPlain", {80, 60}, {5, 5}, &plain).GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    RectTransform& masked = MakeRect("Masked", {200, 200}, {-100, 50}, &panel.gameObject());
    masked.gameObject().AddComponent<RectMask2D>();
    Image& inside = MakeImage("Inside", {400, 120}, {60, 0}, &masked.gameObject());
    inside.GetComponent<RectTransform>()->SetAnchors({0, 0.5f}, {1, 0.5f});
    inside.transform().SetLocalRotation(EulerDegrees({0, 0, -15}));

    const std::vector<DrawItem> items = BuildDrawList();

    int checked = 0;
    for (const DrawItem& item : items) {
        const RectTransform* rt = item.graphic->GetComponent<RectTransform>();
        ASSERT_NE(rt, nullptr);
        const std::string& name = item.graphic->gameObject().name();
        EXPECT_TRUE(Same(item.matrix, rt->CanvasMatrix())) << name;
        const Rect r = rt->rect();
        EXPECT_NEAR(item.rect.x, r.x, 1e-3f) << name;
        EXPECT_NEAR(item.rect.y, r.y, 1e-3f) << name;
        EXPECT_NEAR(item.rect.width, r.width, 1e-3f) << name;
        EXPECT_NEAR(item.rect.height, r.height, 1e-3f) << name;
        if (rt->parentRect()) {
            const glm::vec3 placed = rt->transform().localPosition();
            EXPECT_NEAR(placed.x, rt->PositionInParent().x, 1e-3f) << name << " placed by the layout pass";
            EXPECT_NEAR(placed.y, rt->PositionInParent().y, 1e-3f) << name << " placed by the layout pass";
        }
        ++checked;
    }
    EXPECT_EQ(checked, 3);
    // The mask clips with the bounds of its own corners.
    const auto it = std::find_if(items.begin(), items.end(), [&](const DrawItem& d) { return d.graphic == &inside; });
    ASSERT_NE(it, items.end());
    ASSERT_TRUE(it->clip.has_value());
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (glm::vec2 c : masked.CanvasCorners()) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    EXPECT_NEAR(it->clip->x, lo.x, 1e-2f);
    EXPECT_NEAR(it->clip->y, lo.y, 1e-2f);
    EXPECT_NEAR(it->clip->width, hi.x - lo.x, 1e-2f);
    EXPECT_NEAR(it->clip->height, hi.y - lo.y, 1e-2f);
}

}  // namespace

// Pointer routing (down / up / click to the front-most target), buttons, toggles and their
// group, canvas groups, layout groups and scrolling.
#include <gmock/gmock.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout.h"
#include "engine/ui/toggle.h"
#include "support/ui_fixture.h"

namespace {
using namespace engine;
using testing_support::UiTest;
using ::testing::ElementsAre;

/// Records the pointer notifications it receives.
struct Probe : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    // Has to be set before the first event, because the handlers dereference it unchecked. Make()
    // does so for the probe it adds; a test that adds another probe itself must do the same.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(const PointerEventData&) override { log->push_back(gameObject().name() + ".down"); }
    void OnPointerUp(const PointerEventData&) override { log->push_back(gameObject().name() + ".up"); }
    void OnPointerClick(const PointerEventData&) override { log->push_back(gameObject().name() + ".click"); }
};

// Gathers the notifications of all the probes in a test in one list, so a single comparison checks
// who was told what and in which order.
class RoutingTest : public UiTest {
protected:
    // Adds an image with a Probe that writes to the shared list under the object's name. The image
    // is what the pointer can hit; the probe is what answers. With a parent given, pos is relative
    // to that parent.
    Probe& Make(const std::string& name, glm::vec2 size, glm::vec2 pos, GameObject* parent = nullptr) {
        auto& img = MakeImage(name, size, pos, parent);
        auto& p = img.gameObject().AddComponent<Probe>();
        p.log = &events;
        return p;
    }
    std::vector<std::string> events;
};

TEST_F(RoutingTest, FrontMostTargetGetsDownUpAndClick) {
    // White covers y from -200 to 200 and black from 0 to 200. The tap at 150 lies on both, so the
    // later sibling wins; the tap at -150 lies on white alone.
    Make("white", {100, 400}, {0, 0});
    Make("black", {60, 200}, {0, 100});  // later sibling: drawn on top
    Tap({0, 150});
    Tap({0, -150});
    EXPECT_THAT(events, ElementsAre("black.down", "black.up", "black.click", "white.down", "white.up", "white.click"));
}

// Two probes on one object share its name, so the doubled entries also show the order: both hear a
// phase before the next phase begins.
TEST_F(RoutingTest, EveryHandlerOnTheTargetHearsThePointer) {
    auto& first = Make("both", {100, 100}, {0, 0});
    auto& second = first.gameObject().AddComponent<Probe>();
    second.log = &events;
    Tap({0, 0});
    EXPECT_THAT(events, ElementsAre("both.down", "both.down", "both.up", "both.up", "both.click", "both.click"));
}

// The up goes to the object that took the press, not to the one now under the pointer, so b hears
// nothing. A click needs press and release on the same target.
TEST_F(RoutingTest, ReleaseElsewhereIsAnUpButNoClick) {
    Make("a", {100, 100}, {-200, 0});
    Make("b", {100, 100}, {200, 0});
    PointerDown({-200, 0});
    input().MouseMove(Screen({200, 0}));
    Frames(1);
    PointerUp({200, 0});
    EXPECT_THAT(events, ElementsAre("a.down", "a.up"));
}

TEST_F(RoutingTest, HandlersAboveTheTargetAndNonTargets) {
    auto& row = Make("row", {400, 100}, {0, 0});
    // The label lies in front of the row but has no handlers, so the events climb to its parent,
    // and the click does so as well as the down and up.
    auto& label = MakeImage("label", {100, 50}, {0, 0}, &row.gameObject());
    auto& glass = MakeImage("glass", {1080, 1920});
    glass.raycastTarget = false;  // an overlay that must not swallow taps
    Tap({0, 0});
    EXPECT_THAT(events, ElementsAre("row.down", "row.up", "row.click"));
    // Without the clear, the three entries of the first tap would still be there and the check for
    // silence would fail.
    events.clear();
    label.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
    // An inactive row takes its child label out of play as well, and glass is no target, so the
    // second tap finds nothing to notify.
    row.gameObject().SetActive(false);
    Tap({0, 0});
    EXPECT_TRUE(events.empty());
}

TEST_F(UiTest, ButtonCallsListenersInOrderAndNotWhenNotInteractable) {
    auto& img = MakeImage("btn", {200, 120});
    auto& b = img.gameObject().AddComponent<Button>();
    std::vector<int> calls;
    b.onClick.Add([&] { calls.push_back(1); });
    // Add returns the handle that Remove needs, which is why it is kept for the second listener
    // but not for the first.
    int second = b.onClick.Add([&] { calls.push_back(2); });
    // Press and release are sent separately here, instead of by Tap, so that the tint can be read
    // while the button is held.
    PointerDown({0, 0});
    EXPECT_NE(img.tint(), glm::vec4(1.0f)) << "pressed tint";
    PointerUp({0, 0});
    EXPECT_EQ(img.tint(), glm::vec4(1.0f));
    b.onClick.Remove(second);
    Tap({0, 0});
    b.interactable = false;
    Tap({0, 0});
    // The first click gives 1 and 2, the second gives 1 because its other listener is gone, and
    // the third gives nothing.
    EXPECT_THAT(calls, ElementsAre(1, 2, 1));
}

TEST_F(UiTest, ToggleNotifiesOnlyRealChangesAndItsGroupKeepsOneOn) {
    auto& groupGo = MakeRect("list", {600, 600});
    auto& group = groupGo.gameObject().AddComponent<ToggleGroup>();
    std::vector<std::string> changes;
    std::vector<Toggle*> rows;
    for (int i = 0; i < 3; ++i) {
        // The rows sit at y = 200, 0 and -200. Each is 150 tall, which leaves gaps of 50, so the
        // taps below hit exactly one row.
        auto& img = MakeImage("row" + std::to_string(i), {600, 150}, {0, 200.0f - 200.0f * i}, &groupGo.gameObject());
        auto& t = img.gameObject().AddComponent<Toggle>();
        t.SetGroup(&group);
        // The index is captured by value because the listener outlives the loop pass; changes is
        // captured by reference so that all rows write to one list.
        t.onValueChanged.Add([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        rows.push_back(&t);
    }
    rows[0]->SetIsOn(true);
    rows[0]->SetIsOn(true);  // already on: nothing
    // Turning a row on turns the group's previous one off, and that row's notification comes
    // first: "0-" before "2+".
    rows[2]->SetIsOn(true);
    EXPECT_THAT(changes, ElementsAre("0+", "0-", "2+"));
    changes.clear();
    Tap({0, -200});  // the row that is on: stays on, no notification
    Tap({0, 0});
    EXPECT_THAT(changes, ElementsAre("2-", "1+"));
    EXPECT_TRUE(rows[1]->isOn());
    EXPECT_FALSE(rows[2]->isOn());
}

TEST_F(UiTest, HorizontalLayoutPlacesChildrenLeftToRightAtTheirWidths) {
    auto& row = MakeRect("keys", {0, 400});
    // Anchor and pivot both lie on the left edge, so the row starts at -540 on a canvas 1080 wide
    // and grows to the right as its width is fitted.
    row.SetAnchors({0, 0.5f}, {0, 0.5f});
    row.SetPivot({0, 0.5f});
    auto& layout = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    layout.fitWidth = true;
    std::vector<RectTransform*> keys;
    for (float w : {140.f, 200.f, 140.f}) keys.push_back(&MakeRect("k", {w, 400}, {0, 0}, &row.gameObject()));
    keys[1]->gameObject().SetActive(false);
    // Lays the children out now; positions and widths read before this call would not yet show the
    // new children or the hidden one.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(keys[0]->CanvasCorners()[0].x, -540, 1e-3);
    // The inactive key takes no room: the third key follows the first directly, and the row is 140
    // + 140 = 280 wide.
    EXPECT_NEAR(keys[2]->CanvasCorners()[0].x, -540 + 140, 1e-3);
    EXPECT_NEAR(row.size().x, 280, 1e-3);
    keys[1]->gameObject().SetActive(true);
    // The order is now 200, 140, 140, so the moved key starts after 200 + 140 = 340 and the row is
    // 480 wide.
    keys[0]->gameObject().SetSiblingIndex(2);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(keys[1]->CanvasCorners()[0].x, -540, 1e-3);
    EXPECT_NEAR(keys[0]->CanvasCorners()[0].x, -540 + 340, 1e-3);
    EXPECT_NEAR(row.size().x, 480, 1e-3);
}

TEST_F(UiTest, ScrollAreaDragsItsContentWithinTheEdgesAndDragIsNoClick) {
    auto& view = MakeImage("view", {1080, 400});
    view.gameObject().AddComponent<RectMask2D>();
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    auto& content = MakeRect("content", {0, 400}, {0, 0}, &view.gameObject());
    content.SetAnchors({0, 0.5f}, {0, 0.5f});
    content.SetPivot({0, 0.5f});
    auto& layout = content.gameObject().AddComponent<HorizontalLayoutGroup>();
    layout.fitWidth = true;
    int clicks = 0;
    for (int i = 0; i < 20; ++i) {
        auto& key = MakeImage("key" + std::to_string(i), {150, 400}, {0, 0}, &content.gameObject());
        key.gameObject().AddComponent<Button>().onClick.Add([&] { ++clicks; });
    }
    scroll.content = &content;
    // The content gets its width here: 20 keys of 150 make 3000, against a view of 1080, which
    // leaves 1920 to scroll.
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 0);
    PointerDown({300, 0});
    // The drag goes in three steps with a frame each. The whole way from 300 to -200 counts, so
    // the content moves by 500, with nothing lost to the first step.
    for (float x : {250.f, 100.f, -200.f}) {
        input().MouseMove(Screen({x, 0}));
        Frames(1);
    }
    PointerUp({-200, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content.CanvasCorners()[0].x, -540 - 500, 1e-3);
    scroll.SetHorizontalNormalizedPosition(5);  // beyond the end: clamped
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(content.CanvasCorners()[2].x, 540, 1e-3);
    // With the content's right edge at 540, the last key covers x from 390 to 540, so this tap
    // lands on it. It also shows that the earlier drag does not block later clicks.
    Tap({500, 0});
    EXPECT_EQ(clicks, 1);
    // What the mask hides takes no taps: nothing lies outside the view.
    EXPECT_EQ(EventSystem::RaycastAt(Screen({0, 300})), nullptr);
}

}  // namespace

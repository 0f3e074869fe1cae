/*
 * Turns child sizes and scroll offsets into RectTransform values. Both Arrange methods walk the
 * active children with a running cursor, pin each child to one anchor point and write its anchored
 * position; they can then resize their own rectangle to the total. ScrollRect compares the
 * content's edges with the viewport's rectangle in the viewport's space: a drag moves the content
 * first and Clamp then pulls it back, while the normalized position maps the hidden width to 0…1.
 */
#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/ui/canvas.h"

namespace engine {

void HorizontalLayoutGroup::Arrange() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    const glm::vec2 mine = self->size();
    float x = paddingLeft;
    bool any = false;
    for (auto& child : gameObject().children()) {
        if (!child->activeSelf()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        // With both anchors at the parent's upper-left corner, sizeDelta is the child's whole size
        // and y runs from 0 at the top down to negative values.
        rt->SetAnchors({0, 1}, {0, 1});
        const glm::vec2 s = rt->sizeDelta();
        const glm::vec2 p = rt->pivot();
        float y = 0;
        switch (childAlignment) {
            case Align::Top: y = -(paddingTop + s.y * (1 - p.y)); break;
            case Align::Middle: {
                // With height 100, padding 10 above and 20 below, and a child 40 high with pivot
                // 0.5, free is 30 and y is -(10 + 15 + 20) = -45. A child that is too tall makes
                // free negative and overhangs both ends equally.
                const float free = mine.y - paddingTop - paddingBottom - s.y;
                y = -(paddingTop + free * 0.5f + s.y * (1 - p.y));
                break;
            }
            case Align::Bottom: y = -(mine.y - paddingBottom - s.y * p.y); break;
        }
        rt->SetAnchoredPosition({x + s.x * p.x, y});
        x += s.x + spacing;
        any = true;
    }
    if (fitWidth) {
        // After the last child x holds one spacing too many. Widths 50 and 30 with spacing 10 and
        // paddings 5 leave x at 105, so total is 95 + 5 = 100.
        const float total = (any ? x - spacing : x) + paddingRight;
        const RectTransform* parent = self->parentRect();
        // The width is the anchors' span plus sizeDelta, so the span is taken off. With anchors 0
        // and 1 in a parent 300 wide, a total of 100 is stored as -200.
        const float span = (self->anchorMax().x - self->anchorMin().x) * (parent ? parent->size().x : 0.0f);
        self->SetSizeDelta({total - span, self->sizeDelta().y});
    }
}

void VerticalLayoutGroup::Arrange() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    float y = paddingTop;
    bool any = false;
    for (auto& child : gameObject().children()) {
        if (!child->activeSelf()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        rt->SetAnchors({0.5f, 1}, {0.5f, 1});
        const glm::vec2 s = rt->sizeDelta();
        const glm::vec2 p = rt->pivot();
        rt->SetAnchoredPosition({0, -(y + s.y * (1 - p.y))});
        y += s.y + spacing;
        any = true;
    }
    if (fitHeight) {
        const float total = (any ? y - spacing : y) + paddingBottom;
        const RectTransform* parent = self->parentRect();
        const float span = (self->anchorMax().y - self->anchorMin().y) * (parent ? parent->size().y : 0.0f);
        self->SetSizeDelta({self->sizeDelta().x, total - span});
    }
}

RectTransform& ScrollRect::View() const {
    RectTransform* v = viewport.get();
    return v ? *v : *GetComponent<RectTransform>();
}

namespace {
/// Left and right edges of `content` in the space of `view` (content is a child of view).
glm::vec2 Edges(const RectTransform& content) {
    // rect().x is measured from the pivot, so scale applies to it but not to the position: pivot
    // 0.5 at 50, width 200 and scale 2 give 50 - 200 = -150. Rotation is not counted.
    const float left = content.PositionInParent().x + content.rect().x * content.transform().localScale().x;
    return {left, left + content.rect().width * content.transform().localScale().x};
}
/// Bottom and top edges, likewise.
glm::vec2 VerticalEdges(const RectTransform& content) {
    const float bottom = content.PositionInParent().y + content.rect().y * content.transform().localScale().y;
    return {bottom, bottom + content.rect().height * content.transform().localScale().y};
}
}  // namespace

void ScrollRect::Clamp() {
    RectTransform* c = content.get();
    if (!c || !GetComponent<RectTransform>()) return;
    const Rect view = View().rect();
    const glm::vec2 e = Edges(*c);
    const float width = e.y - e.x;
    float shift = 0;
    // Narrow content rests at the view's left edge; wider content moves only when a gap shows. In
    // a view from 0 to 100, edges at -150 and 50 shift by 50 to -100 and 100.
    if (width <= view.width)
        shift = view.x - e.x;
    else if (e.x > view.x)
        shift = view.x - e.x;
    else if (e.y < view.x + view.width)
        shift = view.x + view.width - e.y;
    if (shift != 0) c->SetAnchoredPosition(c->anchoredPosition() + glm::vec2(shift, 0));
    if (!vertical) return;
    // A list taller than its view scrolls between its top at the view's top and its bottom at
    // the view's bottom; a shorter one stays at the top.
    const glm::vec2 v = VerticalEdges(*c);
    const float top = view.y + view.height;
    float lift = 0;
    if (v.y - v.x <= view.height || v.y < top)
        lift = top - v.y;
    else if (v.x > view.y)
        lift = view.y - v.x;
    if (lift != 0) c->SetAnchoredPosition(c->anchoredPosition() + glm::vec2(0, lift));
}

float ScrollRect::horizontalNormalizedPosition() const {
    RectTransform* c = content.get();
    if (!c) return 0;
    const Rect view = View().rect();
    const glm::vec2 e = Edges(*c);
    const float room = (e.y - e.x) - view.width;
    // Content 300 wide in a view of 100 has room 200, so a left edge 50 units before the view's
    // gives 0.25. The test on room also prevents a division by zero.
    return room <= 0 ? 0 : std::clamp((view.x - e.x) / room, 0.0f, 1.0f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    RectTransform* c = content.get();
    if (!c) return;
    const Rect view = View().rect();
    const glm::vec2 e = Edges(*c);
    const float room = (e.y - e.x) - view.width;
    if (room <= 0) return;
    const float wantedLeft = view.x - std::clamp(v, 0.0f, 1.0f) * room;
    // Moving by the difference from the current edge works for whatever anchors and pivot the
    // content has.
    c->SetAnchoredPosition(c->anchoredPosition() + glm::vec2(wantedLeft - e.x, 0));
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {}

void ScrollRect::OnDrag(const PointerEventData& data) {
    RectTransform* c = content.get();
    Canvas* canvas = c ? c->canvas() : nullptr;
    if (!c || !canvas) return;
    // Converts the delta to canvas units: at scale factor 2, a delta of 10 moves the content by 5.
    const glm::vec2 d = data.delta / canvas->scaleFactor();
    c->SetAnchoredPosition(c->anchoredPosition() + glm::vec2(horizontal ? d.x : 0, vertical ? d.y : 0));
    Clamp();
}

}  // namespace engine

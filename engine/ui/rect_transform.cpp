/*
 * Works out a rectangle's size, position and matrix from its anchors, pivot, anchored position and
 * size delta, on demand and without caching. Changes to these fields go through SetChanged, which
 * marks a visual change only when the value differs. size(), PositionInParent() and CanvasMatrix()
 * look up the parents and hand the arithmetic to the Within variants, which callers that already
 * know the parent's rectangle can use directly. ApplyLayout then copies the resulting position
 * into the Transform.
 */
#include "engine/ui/rect_transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {
template <class T>
void SetChanged(T& field, const T& value) {
    // Layout groups write the same values again on each Arrange; without this test every such
    // write would mark another change.
    if (field == value) return;
    field = value;
    Engine::Current().MarkVisualChange();
}
}  // namespace

void RectTransform::SetAnchorMin(glm::vec2 v) { SetChanged(anchorMin_, v); }
void RectTransform::SetAnchorMax(glm::vec2 v) { SetChanged(anchorMax_, v); }
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
}
void RectTransform::SetPivot(glm::vec2 v) { SetChanged(pivot_, v); }
void RectTransform::SetAnchoredPosition(glm::vec2 v) { SetChanged(anchoredPosition_, v); }
void RectTransform::SetSizeDelta(glm::vec2 v) { SetChanged(sizeDelta_, v); }

void RectTransform::SetOffsetMax(glm::vec2 v) {
    // Read before SetSizeDelta, because offsetMin() depends on the size delta.
    const glm::vec2 min = offsetMin();
    SetSizeDelta(v - min);
    // sizeDelta_ is already the new one here, and this is offsetMin() solved for the position.
    // With min at 0, v at 80 and pivot 0.5, the size delta is 80 and the position 40.
    SetAnchoredPosition(min + sizeDelta_ * pivot_);
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    const glm::vec2 max = offsetMax();
    SetSizeDelta(max - v);
    SetAnchoredPosition(v + sizeDelta_ * pivot_);
}

void RectTransform::Stretch() {
    SetAnchors({0, 0}, {1, 1});
    // With a zero size delta and position both offsets are 0 whatever the pivot is, so the pivot
    // is left alone.
    SetSizeDelta({0, 0});
    SetAnchoredPosition({0, 0});
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position, glm::vec2 pivot) {
    SetAnchors(anchor, anchor);
    // A negative x, as in the default, makes the pivot follow the anchor: anchor {0.5, 1} hangs
    // the rectangle by its top centre. Only x is tested.
    SetPivot(pivot.x < 0 ? anchor : pivot);
    SetSizeDelta(size);
    SetAnchoredPosition(position);
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

glm::vec2 RectTransform::size() const {
    // Ends the climb through the parents. A canvas without a parent rectangle ignores its own
    // anchors and size delta; one inside another rectangle is sized like any other object.
    if (const Canvas* c = gameObject().GetComponent<Canvas>(); c && !parentRect()) return c->canvasSize();
    const RectTransform* parent = parentRect();
    return SizeWithin(parent ? parent->size() : glm::vec2(0.0f));
}

// In a parent 400 wide, anchors 0.25 and 0.75 with a size delta of 20 give 200 + 20 = 220.
glm::vec2 RectTransform::SizeWithin(glm::vec2 parentSize) const { return (anchorMax_ - anchorMin_) * parentSize + sizeDelta_; }

Rect RectTransform::rect() const {
    const glm::vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Rect RectTransform::RectWithin(glm::vec2 parentSize) const {
    const glm::vec2 s = SizeWithin(parentSize);
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

glm::vec2 RectTransform::PositionInParent() const {
    const RectTransform* parent = parentRect();
    if (!parent) return anchoredPosition_;
    const Rect r = parent->rect();
    return PositionWithin(&r);
}

glm::vec2 RectTransform::PositionWithin(const Rect* parent) const {
    if (!parent) return anchoredPosition_;
    const Rect& r = *parent;
    const glm::vec2 lo = r.min() + anchorMin_ * glm::vec2(r.width, r.height);
    const glm::vec2 hi = r.min() + anchorMax_ * glm::vec2(r.width, r.height);
    // The pivot picks a point between the two anchors. In a parent from -200 to 200, anchors 0 and
    // 1, pivot 0.25 and position 10 give -200 + 100 + 10 = -90.
    return lo + (hi - lo) * pivot_ + anchoredPosition_;
}

glm::mat4 RectTransform::MatrixWithin(const Rect* parent) const {
    const Transform& t = transform();
    // A point is scaled, then turned, then moved, so scale and rotation act about the pivot, which
    // is the origin of rect().
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(PositionWithin(parent), 0.0f)) * glm::mat4_cast(t.localRotation());
    return glm::scale(m, t.localScale());
}

Canvas* RectTransform::canvas() const {
    for (GameObject* g = &gameObject(); g; g = g->parent())
        if (Canvas* c = g->GetComponent<Canvas>()) {
            // Skips a canvas nested under another, so the outermost one is returned.
            if (!g->parent() || !g->parent()->GetComponentInParent<Canvas>()) return c;
        }
    return nullptr;
}

glm::mat4 RectTransform::CanvasMatrix() const {
    // Built from the layout itself, not from the transforms the layout pass writes, so that it
    // is right at once after any change.
    glm::mat4 m(1.0f);
    for (const GameObject* g = &gameObject(); g; g = g->parent()) {
        // Stops before the outermost canvas adds its own transform, which keeps the result in that
        // canvas's space.
        if (g->GetComponent<Canvas>() && (!g->parent() || !g->parent()->GetComponentInParent<Canvas>())) break;
        glm::mat4 local;
        if (const RectTransform* rt = g->GetComponent<RectTransform>()) {
            const RectTransform* parent = rt->parentRect();
            const Rect r = parent ? parent->rect() : Rect{};
            local = rt->MatrixWithin(parent ? &r : nullptr);
        } else {
            local = g->transform().LocalMatrix();
        }
        // The walk goes upwards, so each parent's matrix is put on the left and acts after its
        // child's.
        m = local * m;
    }
    return m;
}

std::array<glm::vec2, 4> RectTransform::CanvasCorners() const {
    const Rect r = rect();
    const glm::mat4 m = CanvasMatrix();
    auto at = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

bool RectTransform::ContainsCanvasPoint(glm::vec2 p) const {
    glm::vec2 local;
    // The point is taken back into the rectangle's own space, where a turned rectangle is
    // axis-aligned again. If InversePoint2D fails, the answer is false and local is not read.
    return InversePoint2D(CanvasMatrix(), p, local) && rect().Contains(local);
}

void RectTransform::ApplyLayout() {
    const RectTransform* parent = parentRect();
    if (!parent) return;  // the canvas places its own root
    ApplyLayout(parent->rect());
}

void RectTransform::ApplyLayout(const Rect& parent) {
    const glm::vec2 p = PositionWithin(&parent);
    const glm::vec3& old = transform().localPosition();
    // Layout decides x and y only; the depth already set on the Transform is kept.
    transform().SetLocalPosition({p.x, p.y, old.z});
}

RectTransform* RequireRect(GameObject& go) {
    auto* rt = go.GetComponent<RectTransform>();
    if (!rt) Log::Error("'" + go.name() + "' has no layout rectangle");
    return rt;
}

}  // namespace engine

#pragma once
// RectTransform: the layout rectangle of a user-interface object, relative to its parent's
// rectangle, in canvas units (reference-resolution pixels).
//
//   anchorMin / anchorMax   where the corners attach in the parent, 0…1 of its size
//   pivot                   the point the object is placed, turned and scaled about, 0…1
//   anchoredPosition        the pivot's offset from the anchor reference point
//   sizeDelta               size minus the anchors' span (the size itself when anchors coincide)
//   offsetMin / offsetMax   lower-left / upper-right corner offsets from their anchors
// Rotation and scale are the object's Transform (local rotation about the depth axis, local
// scale on three axes). The layout pass (Canvas::ForceUpdateCanvases, run every frame that
// something changed) writes each rectangle's pivot into its Transform's local x and y, so world
// positions, colliders and cameras agree with the layout.

#include <array>

#include "engine/core/component.h"

namespace engine {

/// An axis-aligned rectangle: x, y of its lower-left corner, width, height.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class Canvas;

class RectTransform : public Component {
public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);

    glm::vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    glm::vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }
    /// Moves the upper-right corner, keeping the lower-left one.
    void SetOffsetMax(glm::vec2 v);
    void SetOffsetMin(glm::vec2 v);

    /// Fills the parent: anchors 0…1, offsets 0.
    void Stretch();
    /// Anchors and pivot at one point of the parent (e.g. {0.5, 1} = top centre), a fixed size.
    void Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = {0, 0}, glm::vec2 pivot = {-1, -1});

    /// Size in canvas units, from the parent's size (the canvas size at the root).
    glm::vec2 size() const;
    /// The rectangle in its own space: origin at the pivot.
    Rect rect() const;
    /// The pivot's position in the parent rectangle's space (origin at the parent's pivot).
    glm::vec2 PositionInParent() const;
    RectTransform* parentRect() const;
    /// Matrix from this rectangle's space to its canvas's space (canvas centre = 0, 0).
    glm::mat4 CanvasMatrix() const;
    /// The four corners in canvas space: lower left, upper left, upper right, lower right.
    std::array<glm::vec2, 4> CanvasCorners() const;
    /// True when the canvas-space point lies inside the rectangle (turns and scales included).
    bool ContainsCanvasPoint(glm::vec2 p) const;
    /// The canvas this rectangle is drawn on, or nullptr.
    Canvas* canvas() const;

    /// Writes the pivot position into the Transform (the layout pass calls this top-down).
    void ApplyLayout();

    // The same, for walks from the canvas down that already know the parent's rectangle (the
    // layout pass, the draw list): nothing is looked up above this object. `parent` is the
    // parent's rect(), nullptr when the parent has no layout rectangle.
    /// size() inside a parent rectangle of this size.
    glm::vec2 SizeWithin(glm::vec2 parentSize) const;
    /// rect() inside a parent rectangle of this size.
    Rect RectWithin(glm::vec2 parentSize) const;
    /// PositionInParent() inside the parent's rectangle.
    glm::vec2 PositionWithin(const Rect* parent) const;
    /// Matrix from this rectangle's space to its parent's: CanvasMatrix() is the product of
    /// these from the canvas down.
    glm::mat4 MatrixWithin(const Rect* parent) const;
    /// ApplyLayout() inside the parent's rectangle.
    void ApplyLayout(const Rect& parent);

private:
    glm::vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f}, sizeDelta_{100.0f, 100.0f};
};

/// The rectangle of an object, or nullptr with an error naming the object.
RectTransform* RequireRect(GameObject& go);

}  // namespace engine

#pragma once
// Layout helpers that act in the layout pass:
//   HorizontalLayoutGroup  children left to right in child order at their own widths; with
//                          fitWidth its own width becomes the children's total (scroll content)
//   VerticalLayoutGroup    children top to bottom in child order at their own heights
//   RectMask2D             its subtree is drawn, and hit, only inside its rectangle
//   ScrollRect             drags its content inside its viewport (a keyboard wider than the
//                          screen); the content stays within the viewport's edges

#include "engine/core/component.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class HorizontalLayoutGroup : public Component {
public:
    enum class Align { Top, Middle, Bottom };
    float spacing = 0;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    Align childAlignment = Align::Top;
    bool fitWidth = false;

    /// Places the active children (called by the layout pass before their rectangles apply).
    void Arrange();
};

/// Children top to bottom in child order at their own heights, horizontally centred.
class VerticalLayoutGroup : public Component {
public:
    float spacing = 0;
    float paddingTop = 0, paddingBottom = 0;
    /// Its own height becomes the children's total (scroll content).
    bool fitHeight = false;

    void Arrange();
};

class RectMask2D : public Component {};

class ScrollRect : public Component, public IDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  ///< nullptr: this object's own rectangle
    bool horizontal = true;
    bool vertical = false;

    /// 0 = content's left edge at the viewport's left, 1 = right edges together.
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

    /// Keeps the content inside the viewport (the layout pass calls it).
    void Clamp();

private:
    RectTransform& View() const;
};

}  // namespace engine

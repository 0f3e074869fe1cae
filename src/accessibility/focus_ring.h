#pragma once
// FocusRing: keyboard focus over the main screen's controls, shown as a ring around the one in
// focus. Tab (Move(+1)) and Shift+Tab (Move(-1)) go through the controls in reading order (top
// to bottom, then left to right); Enter (Press) presses the focused button or flips the
// focused toggle.
//
// The controls are the interactable buttons and toggles under `root` that are shown and at
// least partly on screen. While a page is open (an active child of `root` named "…Page") only
// that page's controls take the focus. The ring appears with the first Tab and follows its
// control when it moves; a control that goes away, or that an opened page covers, loses the
// focus, and the next Tab starts from the first control.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

/// The open page under `root`, if any: the last active child whose name ends in "Page".
engine::GameObject* FindOpenPage(engine::GameObject& root);

class FocusRing : public engine::Component {
public:
    // Scene configuration -------------------------------------------------------------------
    engine::Ref<engine::GameObject> root;         ///< the canvas
    engine::Ref<engine::RectTransform> ring;      ///< drawn around the focused control
    float margin = 10;                            ///< canvas units between control and ring

    void Move(int step);
    /// Presses the focused control; false when nothing has the focus.
    bool Press();
    engine::Selectable* focused() const { return focused_.get(); }
    /// The controls that can take the focus now, in reading order.
    std::vector<engine::Selectable*> Controls() const;

protected:
    void Update() override;

private:
    void Follow();
    engine::Ref<engine::Selectable> focused_;
};

#pragma once
// Button: calls its click listeners, in the order added, when clicked. While pressed its
// target graphic takes the pressed tint.

#include "engine/core/callbacks.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {

/// What Button and Toggle share: interactable, a target graphic and its tints.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Tint();
    bool pressed_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Callbacks<> onClick;
    void OnPointerClick(const PointerEventData& data) override;
    /// As a click by the user (scripts, keyboard shortcuts).
    void Press();
};

}  // namespace engine

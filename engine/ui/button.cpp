/*
 * Tracks whether a widget is held down, tints its graphic to match, and passes clicks on to
 * listeners only while the widget and the canvas groups around it allow interaction.
 */
#include "engine/ui/button.h"

#include "engine/ui/canvas_group.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        if (const auto* group = g->GetComponent<CanvasGroup>(); group && !group->interactable) return false;
    return true;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    pressed_ = false;
    Tint();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    Tint();
}

// Not gated on IsInteractable, so a widget switched off while held still loses its pressed tint.
void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    Tint();
}

void Selectable::Tint() {
    if (Graphic* g = targetGraphic.get()) g->SetTint(pressed_ ? pressedColor : normalColor);
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine

/*
 * Turns pointer events into clicks and timed repeats: pointer down starts a hold, Update counts
 * its time and pointer up ends it.
 */
#include "scene/long_press_button.h"

#include "engine/core/frame_time.h"

void LongPressButton::OnPointerDown(const engine::PointerEventData&) { isMouseDown = true; }

void LongPressButton::OnPointerUp(const engine::PointerEventData&) {
    isMouseDown = false;
    // Without this, time left over from a short press would bring the next hold's first repeat
    // early.
    mouseDownTime = 0;
}

void LongPressButton::OnPointerClick(const engine::PointerEventData&) { OnButtonClickEvent.Invoke(); }

void LongPressButton::Update() {
    if (!isMouseDown) return;
    mouseDownTime += engine::Time::deltaTime();
    if (mouseDownTime > buttonEventInterval) {
        mouseDownTime = 0;
        OnButtonEvent.Invoke();
    }
}

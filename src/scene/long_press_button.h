#pragma once
// LongPressButton: acts once on a click and repeats while held. Every frame of a hold adds the
// frame time; when the sum passes buttonEventInterval (strictly) the repeat callbacks run and
// the sum starts again from 0 (the excess is dropped). Only pointer up ends a hold: sliding
// off the button does not. A hold that the event system also counts as a click ends with one
// click callback after its repeats.

#include "engine/core/callbacks.h"
#include "engine/ui/event_system.h"

class LongPressButton : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler {
public:
    engine::Callbacks<> OnButtonEvent;       ///< each repeat while held
    engine::Callbacks<> OnButtonClickEvent;  ///< each click
    float buttonEventInterval = 0.3f;
    bool isMouseDown = false;
    float mouseDownTime = 0;

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void OnPointerClick(const engine::PointerEventData& data) override;

protected:
    void Awake() override { buttonEventInterval = 0.3f; }
    void Update() override;
};

#pragma once
// EventSystem: routes the pointer to the user interface. Each frame (in the input step) it
// finds the front-most raycast target under each pointer (the mouse, or each touch) and sends:
//   pointer down  to the handlers of the first object at or above the target that has one
//                 (every handler component of that object hears it)
//   pointer up    to that same handler when the pointer goes up, wherever it is then
//   click         when the pointer goes up over the same click handler it went down on,
//                 unless it moved more than dragThreshold pixels while down or a second
//                 finger touched meanwhile (a drag or a pinch is no click, drag handler or not)
//   drag          begin / drag / end to the first drag handler once the pointer moved more
//                 than dragThreshold pixels while down (scroll areas)
// Handlers receive the pointer data; nothing in the application depends on it.

#include <glm/glm.hpp>

#include <map>

#include "engine/core/component.h"

namespace engine {

struct PointerEventData {
    int pointerId = 0;         ///< -1 the mouse, else the touch's finger id
    glm::vec2 position{0};     ///< screen pixels, origin lower left
    glm::vec2 pressPosition{0};
    glm::vec2 delta{0};        ///< screen pixels moved since the last event
    GameObject* target = nullptr;  ///< what the pointer is over (the raycast result)
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData& data) = 0;
    virtual void OnEndDrag(const PointerEventData&) {}
};

class EventSystem : public Component {
public:
    float dragThreshold = 10;  ///< screen pixels

    /// The front-most raycast target at a screen point, over every canvas; nullptr when none.
    static GameObject* RaycastAt(glm::vec2 screenPoint);
    static EventSystem* current();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Press {
        PointerEventData data;
        Ref<GameObject> down, click, drag;  ///< the objects whose handlers receive the press
        bool dragging = false;
        bool gesture = false;  ///< moved beyond the threshold, or joined by another finger
    };
    void Process();
    void PointerDown(int id, glm::vec2 pos);
    void PointerMove(int id, glm::vec2 pos);
    void PointerUp(int id, glm::vec2 pos);

    int processorId_ = 0;
    std::map<int, Press> presses_;
    glm::vec2 lastMouse_{0};
};

}  // namespace engine

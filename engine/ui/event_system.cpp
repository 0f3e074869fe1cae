/*
 * Turns mouse and touch input into down, up, click and drag calls on interface components. While
 * enabled, it has Process registered with the engine as an input processor, which feeds pointers
 * through PointerDown, PointerMove and PointerUp. A Press stored under the pointer's id links the
 * three, and a move or release without one is ignored. Targets come from the draw list, and the
 * click and drag objects found at the press are kept until release.
 */
#include "engine/ui/event_system.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

/// The first object at or above `go` with a live component that handles H.
template <class H>
GameObject* FindHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->parent())
        for (auto& c : g->components())
            if (c->isActiveAndEnabled() && !c->IsDestroyPending() && dynamic_cast<H*>(c.get())) return g;
    return nullptr;
}

/// Calls every live handler of H on the object, in component order (a button and a hold
/// handler on one object both hear the pointer).
template <class H, class F>
void Send(const Ref<GameObject>& target, F&& call) {
    GameObject* go = target.get();
    if (!go) return;
    // Collected before any call, since a handler may change the object's components; each is
    // checked again just before its turn because an earlier one may have disabled it.
    std::vector<Ref<Component>> handlers;
    for (auto& c : go->components())
        if (dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    for (auto& r : handlers)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) call(*dynamic_cast<H*>(c));
}

}  // namespace

GameObject* EventSystem::RaycastAt(glm::vec2 screenPoint) {
    const std::vector<DrawItem> items = BuildDrawList();
    // The list runs back to front, so the reverse walk meets the topmost graphic first. The clip
    // is tested in canvas space, the rectangle in the graphic's own space.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->raycastable) continue;
        const glm::vec2 p = it->canvas->ScreenToCanvas(screenPoint);
        if (it->clip && !it->clip->Contains(p)) continue;
        glm::vec2 local;
        if (InversePoint2D(it->matrix, p, local) && it->rect.Contains(local)) return &it->graphic->gameObject();
    }
    return nullptr;
}

EventSystem* EventSystem::current() { return Engine::Current().FindObjectOfType<EventSystem>(); }

void EventSystem::OnEnable() {
    // The callback holds a Ref instead of a bare pointer and does nothing once that yields null.
    Ref<EventSystem> self(this);
    processorId_ = Engine::Current().AddInputProcessor([self] {
        if (EventSystem* es = self.get()) es->Process();
    });
}

void EventSystem::OnDisable() {
    Engine::Current().RemoveInputProcessor(processorId_);
    presses_.clear();
}

void EventSystem::Process() {
    const Input& in = Engine::Current().input();
    const glm::vec2 mouse = in.mousePosition();
    // With touches reported as the mouse, the mouse path already carries the first finger.
    const bool useTouches = !in.simulateMouseWithTouches && in.touchCount() > 0;
    // Down is handled before move and up, so a press and release seen in the same frame can still
    // make a click.
    if (in.GetMouseButtonDown(0)) PointerDown(-1, mouse);
    // Two fingers down make every press a gesture (with touches reported as the mouse, the
    // second finger is seen only here).
    if (in.touchCount() > 1)
        for (auto& [id, press] : presses_) press.gesture = true;
    if (presses_.count(-1) && mouse != lastMouse_) PointerMove(-1, mouse);
    if (in.GetMouseButtonUp(0)) PointerUp(-1, mouse);
    lastMouse_ = mouse;
    if (!useTouches) return;
    for (int i = 0; i < in.touchCount(); ++i) {
        const Touch t = in.GetTouch(i);
        switch (t.phase) {
            case TouchPhase::Began: PointerDown(t.fingerId, t.position); break;
            case TouchPhase::Moved: PointerMove(t.fingerId, t.position); break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: PointerUp(t.fingerId, t.position); break;
            case TouchPhase::Stationary: break;
        }
    }
}

void EventSystem::PointerDown(int id, glm::vec2 pos) {
    Press press;
    press.data.pointerId = id;
    press.data.position = press.data.pressPosition = pos;
    press.data.target = RaycastAt(pos);
    press.down = FindHandler<IPointerDownHandler>(press.data.target);
    press.click = FindHandler<IPointerClickHandler>(press.data.target);
    press.drag = FindHandler<IDragHandler>(press.data.target);
    // A second pointer rules out a click for both: the new press and those already held become
    // gestures.
    if (!presses_.empty()) {
        press.gesture = true;
        for (auto& [other, held] : presses_) held.gesture = true;
    }
    presses_[id] = press;
    Send<IPointerDownHandler>(press.down, [&](IPointerDownHandler& h) { h.OnPointerDown(press.data); });
}

void EventSystem::PointerMove(int id, glm::vec2 pos) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    Press& p = it->second;
    p.data.delta = pos - p.data.position;
    p.data.position = pos;
    // Distance is measured from the press point: with a threshold of 10, two moves of 6 pixels to
    // the right begin the drag at 12, with a delta of 6. Once set, gesture stays set even if the
    // pointer comes back.
    if (glm::length(pos - p.data.pressPosition) > dragThreshold) p.gesture = true;
    if (!p.dragging && p.drag && glm::length(pos - p.data.pressPosition) > dragThreshold) {
        p.dragging = true;
        Send<IDragHandler>(p.drag, [&](IDragHandler& h) { h.OnBeginDrag(p.data); });
    }
    if (p.dragging) Send<IDragHandler>(p.drag, [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void EventSystem::PointerUp(int id, glm::vec2 pos) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    // Copied and removed first, so the handlers run with this press already gone from the map.
    Press p = it->second;
    presses_.erase(it);
    p.data.delta = pos - p.data.position;
    p.data.position = pos;
    // Up goes to the object that had the down, whatever the pointer is over now.
    Send<IPointerUpHandler>(FindHandler<IPointerUpHandler>(p.down.get()),
                            [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    // A release can land past the threshold without a move having been sent.
    if (glm::length(pos - p.data.pressPosition) > dragThreshold) p.gesture = true;
    // Cast again after the up handlers, which may have changed the interface; a click needs the
    // same handler object as at the press.
    p.data.target = RaycastAt(pos);
    GameObject* clickNow = FindHandler<IPointerClickHandler>(p.data.target);
    if (!p.dragging && !p.gesture && clickNow && clickNow == p.click.get())
        Send<IPointerClickHandler>(p.click, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    if (p.dragging) Send<IDragHandler>(p.drag, [&](IDragHandler& h) { h.OnEndDrag(p.data); });
}

}  // namespace engine

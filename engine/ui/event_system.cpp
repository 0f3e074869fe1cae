#include "engine/ui/event_system.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

/// The first live component at or above `go` that handles H.
template <class H>
Component* FindHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->parent())
        for (auto& c : g->components())
            if (c->isActiveAndEnabled() && !c->IsDestroyPending() && dynamic_cast<H*>(c.get())) return c.get();
    return nullptr;
}

template <class H>
H* As(const Ref<Component>& r) {
    Component* c = r.get();
    return c && c->isActiveAndEnabled() ? dynamic_cast<H*>(c) : nullptr;
}

}  // namespace

GameObject* EventSystem::RaycastAt(glm::vec2 screenPoint) {
    const std::vector<DrawItem> items = BuildDrawList();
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
    if (in.GetMouseButtonDown(0)) PointerDown(-1, mouse);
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
    presses_[id] = press;
    if (auto* h = As<IPointerDownHandler>(press.down)) h->OnPointerDown(press.data);
}

void EventSystem::PointerMove(int id, glm::vec2 pos) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    Press& p = it->second;
    p.data.delta = pos - p.data.position;
    p.data.position = pos;
    if (!p.dragging && p.drag && glm::length(pos - p.data.pressPosition) > dragThreshold) {
        p.dragging = true;
        if (auto* h = As<IDragHandler>(p.drag)) h->OnBeginDrag(p.data);
    }
    if (p.dragging)
        if (auto* h = As<IDragHandler>(p.drag)) h->OnDrag(p.data);
}

void EventSystem::PointerUp(int id, glm::vec2 pos) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    Press p = it->second;
    presses_.erase(it);
    p.data.delta = pos - p.data.position;
    p.data.position = pos;
    if (auto* h = As<IPointerUpHandler>(p.down)) h->OnPointerUp(p.data);
    p.data.target = RaycastAt(pos);
    Component* clickNow = FindHandler<IPointerClickHandler>(p.data.target);
    if (!p.dragging && clickNow && clickNow == p.click.get())
        if (auto* h = As<IPointerClickHandler>(p.click)) h->OnPointerClick(p.data);
    if (p.dragging)
        if (auto* h = As<IDragHandler>(p.drag)) h->OnEndDrag(p.data);
}

}  // namespace engine

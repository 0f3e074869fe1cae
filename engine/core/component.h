#pragma once
// Component: the base of everything that lives on a scene object and is driven by the frame.
//
// Lifecycle hooks, in the order the engine calls them (see engine.h for the whole frame):
//   Awake              once, when the component exists on an active object (for scene content:
//                      after the scene or template builder has set its fields, before any Start)
//   OnEnable/OnDisable each time the component becomes live / stops being live
//                      (live = enabled and its object active in the hierarchy)
//   Start              once, in the Start step of the component's first live frame
//   Update             every frame while live, from the frame of its Start on
//   OnDestroy          when it goes, at the end of the frame it was destroyed in
//   OnApplicationQuit  when the application quits, before anything is destroyed

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, awake and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }

    template <class T>
    T* GetComponent() const;

    /// Starts a routine owned by this component. The body runs at once up to its first wait.
    /// On an inactive object nothing starts: a warning is logged and an empty handle returned.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops a routine started on any component; an ended or empty handle does nothing.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    /// Calls `call` once, `delay` seconds of game time later, unless this component goes first.
    RoutineHandle Invoke(std::function<void()> call, float delay);
    /// Delayed call of one of this component's own member functions.
    template <class C>
    RoutineHandle Invoke(void (C::*method)(), float delay) {
        Ref<C> self(static_cast<C*>(this));
        return Invoke([self, method] {
            if (C* c = self.get()) (c->*method)();
        }, delay);
    }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

private:
    friend class Engine;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;
    bool started_ = false;
    std::size_t order_ = 0;  ///< position in the engine's creation-ordered list
};

}  // namespace engine

// GameObject needs Component complete, and Component::GetComponent needs GameObject: the
// template is defined at the end of game_object.h.
#include "engine/core/game_object.h"

#pragma once
// Ref<T>: a weak handle to an engine object. It reads as empty once its target is destroyed,
// so no component ever holds a dangling pointer to another.

#include <functional>
#include <type_traits>

#include "engine/core/engine_access.h"
#include "engine/core/object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
    Ref(T& target) : id_(static_cast<const Object&>(target).Id()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    /// The live target, or nullptr when none was set or it has been destroyed.
    T* get() const {
        Object* o = ResolveObject(id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

private:
    ObjectId id_;
};

/// A listener that calls `method` on the target while it lives and does nothing after (a
/// button's click bound to a component, say).
template <class T>
std::function<void()> CallWhileAlive(Ref<T> target, void (T::*method)()) {
    return [target, method] {
        if (T* t = target.get()) (t->*method)();
    };
}

}  // namespace engine

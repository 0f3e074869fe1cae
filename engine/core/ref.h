#pragma once
// Ref<T>: a weak handle to an engine object. It reads as empty once its target is destroyed,
// when its id belongs to another engine, or when the id's object is not a T, so no component
// ever holds a dangling or wrongly typed pointer to another.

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
    /// A handle from a stored id; it names nothing unless the id's object is a T.
    static Ref FromId(ObjectId id) {
        Ref r;
        r.id_ = id;
        return r;
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    /// The live target, or nullptr when none was set or it has been destroyed.
    T* get() const {
        Object* o = ResolveObject(id_);
        if constexpr (std::is_same_v<std::remove_cv_t<T>, Object>)
            return o;
        else
            return dynamic_cast<T*>(o);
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

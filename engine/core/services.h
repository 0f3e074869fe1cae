#pragma once
// Services: the application's providers of an interface the engine does not know (where usage
// events go, which advertising SDK serves), one per type, kept by the engine they were given
// to. Set in EngineConfig or later; not owned.
//
// EngineSlots: state that exists once per engine for a type (a component's "current
// instance"): a process-wide static would outlive its engine and leak into the next.

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

class Services {
public:
    /// Makes `provider` the T of this engine (nullptr: none).
    template <class T>
    void Provide(T* provider) {
        providers_[std::type_index(typeid(T))] = provider;
    }
    /// The T provided, or nullptr.
    template <class T>
    T* Get() const {
        auto it = providers_.find(std::type_index(typeid(T)));
        return it == providers_.end() ? nullptr : static_cast<T*>(it->second);
    }

private:
    std::unordered_map<std::type_index, void*> providers_;
};

class EngineSlots {
public:
    /// The engine's value of type T, value-initialised on first use.
    template <class T>
    T& Get() {
        std::shared_ptr<void>& slot = slots_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> slots_;
};

}  // namespace engine

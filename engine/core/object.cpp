/*
 * Gives objects an id when they are built and retires it when they die, so an old id resolves to
 * nullptr instead of a dead object. Without a current engine an object keeps the zero id.
 */
#include "engine/core/object.h"

#include "engine/core/engine.h"

namespace engine {

Object::Object() {
    if (Engine* e = Engine::TryCurrent()) id_ = e->registry().Add(this);
}

// Runs after the derived destructor, so the id still resolves while a GameObject clears its
// children and components.
Object::~Object() {
    if (Engine* e = Engine::TryCurrent()) e->registry().Remove(id_);
}

void Object::Destroy(Object& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    if (Engine* e = Engine::TryCurrent()) e->QueueDestroy(object);
}

// Slot 0 is filled here and never handed out, which keeps index 0 free to mean no object.
ObjectRegistry::ObjectRegistry(std::uint32_t engineTag) : tag_(engineTag) { slots_.resize(1); }

ObjectId ObjectRegistry::Add(Object* object) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = object;
    ++live_;
    return {index, slots_[index].generation, tag_};
}

void ObjectRegistry::Remove(ObjectId id) {
    if (!id || id.engine != tag_ || id.index >= slots_.size()) return;
    Slot& slot = slots_[id.index];
    if (slot.generation != id.generation || !slot.object) return;
    slot.object = nullptr;
    // Slot 1 first gives {1, 1}; after removal its next object gets {1, 2}, and the old id no
    // longer matches.
    ++slot.generation;
    free_.push_back(id.index);
    --live_;
}

Object* ObjectRegistry::Resolve(ObjectId id) const {
    if (!id || id.engine != tag_ || id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

Object* ResolveObject(ObjectId id) {
    Engine* e = Engine::TryCurrent();
    return e ? e->registry().Resolve(id) : nullptr;
}

}  // namespace engine

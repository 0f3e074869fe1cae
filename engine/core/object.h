#pragma once
// Object identity for everything the engine owns (scene objects and components).
//
//   ObjectId        a small value id: engine tag + slot index + generation; the zero id means none
//   Object          base of GameObject and Component: id, name, destroy request
//   ObjectRegistry  resolves ids to live objects; a stale id, or one of another engine,
//                   resolves to nothing
//
// Objects are owned by their scene (roots), their parent (children) or their scene object
// (components). Everything else names them by id, through Ref<T> (ref.h).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ObjectId {
    std::uint32_t index = 0;       ///< slot in the registry; 0 is never used
    std::uint32_t generation = 0;  ///< bumped each time the slot is reused
    /// The engine that made the id: slots of a later engine start again at 1, so without the
    /// tag an id kept across engines would name whatever object took its slot.
    std::uint32_t engine = 0;

    explicit operator bool() const { return index != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    /// True once Destroy was asked for; the object goes at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

    /// Asks for the object's destruction at the end of the current frame (a scene object goes
    /// with its children and components). Asking twice does nothing more.
    static void Destroy(Object& object);
    static void Destroy(Object* object) {
        if (object) Destroy(*object);
    }

private:
    friend class Engine;
    ObjectId id_;
    std::string name_;
    bool destroyPending_ = false;
};

/// Maps ids to live objects. One per engine, tagged with the engine's number; ids of a
/// destroyed object, or made by another registry, never resolve.
class ObjectRegistry {
public:
    explicit ObjectRegistry(std::uint32_t engineTag);
    ObjectId Add(Object* object);
    void Remove(ObjectId id);
    Object* Resolve(ObjectId id) const;
    std::size_t LiveCount() const { return live_; }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::uint32_t tag_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

}  // namespace engine

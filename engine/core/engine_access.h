#pragma once
// The few engine entry points that low-level headers need without including the engine.

#include "engine/core/object.h"

namespace engine {

class Engine;

/// The live object with this id in the current engine, or nullptr.
Object* ResolveObject(ObjectId id);

}  // namespace engine

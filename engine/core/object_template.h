#pragma once
// ObjectTemplate: a named factory that builds a fresh object tree (a row of a list, a piano
// key, a 3D instrument). Engine::Instantiate runs it; the components of the new tree wake
// only after the factory has set all their fields.

#include <functional>
#include <string>

namespace engine {

class GameObject;

struct ObjectTemplate {
    std::string name;
    /// Fills the given root (already named after the template) with children and components.
    std::function<void(GameObject& root)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine

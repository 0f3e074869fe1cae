#pragma once
// BoxCollider2D: a box (size, offset) in its object's local x-y plane, and the point queries
// over all of them. "Front-most" is the draw order: of two boxes under a point, the one later
// in the hierarchy (drawn on top, like a black piano key on its white one) is reported.

#include <glm/glm.hpp>

#include <vector>

#include "engine/core/component.h"

namespace engine {

class BoxCollider2D : public Component {
public:
    glm::vec2 size{1.0f};
    glm::vec2 offset{0.0f};

    /// True when the world point (x, y; any z) falls inside the box.
    bool OverlapPoint(glm::vec2 world) const;
};

struct RaycastHit2D {
    BoxCollider2D* collider = nullptr;
    glm::vec2 point{0};
    explicit operator bool() const { return collider != nullptr; }
};

struct Physics2D {
    /// The front-most enabled collider on an active object containing the point.
    static BoxCollider2D* OverlapPoint(glm::vec2 world);
    /// Every collider containing the point, front-most first.
    static std::vector<BoxCollider2D*> OverlapPointAll(glm::vec2 world);
    /// A ray from `origin`; with distance 0 it is the point query at `origin`.
    static RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction, float distance = 0);
};

}  // namespace engine

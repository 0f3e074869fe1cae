#include "engine/physics2d/box_collider_2d.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

bool BoxCollider2D::OverlapPoint(glm::vec2 world) const {
    // The box lies in the object's local x-y plane: undo the 2D part of its world matrix.
    glm::vec2 local;
    if (!InversePoint2D(transform().WorldMatrix(), world, local)) return false;
    local -= offset;
    return std::abs(local.x) <= size.x * 0.5f && std::abs(local.y) <= size.y * 0.5f;
}

namespace {
void Collect(GameObject& go, std::vector<BoxCollider2D*>& out) {
    if (!go.activeSelf() || go.IsDestroyPending()) return;
    for (BoxCollider2D* c : go.GetComponents<BoxCollider2D>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    for (auto& child : go.children()) Collect(*child, out);
}
}  // namespace

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(glm::vec2 world) {
    // Hierarchy order is drawing order; the last drawn is the front-most.
    std::vector<BoxCollider2D*> all;
    for (Scene* s : Engine::Current().loadedScenes())
        for (auto& root : s->roots()) Collect(*root, all);
    std::vector<BoxCollider2D*> hits;
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->OverlapPoint(world)) hits.push_back(*it);
    return hits;
}

BoxCollider2D* Physics2D::OverlapPoint(glm::vec2 world) {
    auto hits = OverlapPointAll(world);
    return hits.empty() ? nullptr : hits.front();
}

RaycastHit2D Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance) {
    if (distance <= 0 || direction == glm::vec2(0)) {
        BoxCollider2D* c = OverlapPoint(origin);
        return {c, origin};
    }
    // March along the ray in small steps: enough for the few boxes of a user interface.
    const glm::vec2 d = glm::normalize(direction);
    const int steps = std::max(1, static_cast<int>(distance / 0.01f));
    for (int i = 0; i <= steps; ++i) {
        const glm::vec2 p = origin + d * (distance * static_cast<float>(i) / static_cast<float>(steps));
        if (BoxCollider2D* c = OverlapPoint(p)) return {c, p};
    }
    return {};
}

}  // namespace engine

/*
 * Turns screen pixels into world positions and back, and finds the main camera. Both directions
 * start from the same scale-free placement and pass through -1..1 coordinates, so
 * WorldToScreenPoint undoes ScreenToWorldPoint away from the camera's own plane. The screen size
 * is read anew on each call, so results kept across a resize go stale.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"

namespace engine {
namespace {
/// The camera's placement without scale: its view must not stretch with its object.
glm::mat4 Placement(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}
}  // namespace

int Camera::pixelWidth() const { return Engine::Current().screenSize().x; }
int Camera::pixelHeight() const { return Engine::Current().screenSize().y; }
float Camera::aspect() const {
    const int h = pixelHeight();
    // A screen of zero height gives 1, so the projection never divides by it.
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const { return glm::inverse(Placement(transform())); }

glm::mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    // Pixels to -1..1: on a screen 800 wide, x = 600 gives 0.5.
    const float nx = 2.0f * screen.x / static_cast<float>(pixelWidth()) - 1.0f;
    const float ny = 2.0f * screen.y / static_cast<float>(pixelHeight()) - 1.0f;
    glm::vec3 view;
    if (orthographic) {
        view = {nx * orthographicSize * aspect(), ny * orthographicSize, screen.z};
    } else {
        // Half the view's height at distance 1: 60 degrees gives about 0.577, so at depth 10 the
        // view reaches 5.77 above the centre.
        const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        view = {nx * t * aspect() * screen.z, ny * t * screen.z, screen.z};
    }
    return glm::vec3(Placement(transform()) * glm::vec4(view, 1.0f));
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 v = glm::vec3(ViewMatrix() * glm::vec4(world, 1.0f));
    float nx, ny;
    if (orthographic) {
        nx = v.x / (orthographicSize * aspect());
        ny = v.y / orthographicSize;
    } else {
        const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        // A point in the camera's plane has no projection. Behind the camera z is negative and x
        // and y come out mirrored, so callers must check z.
        if (v.z == 0.0f) return {0, 0, 0};
        nx = v.x / (t * aspect() * v.z);
        ny = v.y / (t * v.z);
    }
    return {(nx + 1.0f) * 0.5f * static_cast<float>(pixelWidth()), (ny + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), v.z};
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    // Orthographic rays are parallel and start on the near plane; perspective rays start at the
    // camera.
    if (orthographic) return {ScreenToWorldPoint({screen, nearClipPlane}), transform().forward()};
    const glm::vec3 origin = transform().position();
    return {origin, glm::normalize(ScreenToWorldPoint({screen, 1.0f}) - origin)};
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Engine::Current().FindObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

}  // namespace engine

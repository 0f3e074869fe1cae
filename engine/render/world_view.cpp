/*
 * Turns a screen size into a pixel rectangle, and that rectangle's aspect ratio plus a camera's
 * settings into a left-handed projection matrix with depth from -1 to 1.
 */
#include "engine/render/world_view.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Camera* WorldView::ViewCamera() const {
    if (Camera* c = camera.get()) return c;
    return GetComponent<Camera>();
}

glm::vec4 WorldView::PixelRect(glm::ivec2 screenSize) const {
    const glm::vec2 screen(screenSize);
    if (const RectTransform* rt = followRect.get()) {
        if (const Canvas* canvas = rt->canvas()) {
            // The box around all corners is taken, so a rotated or flipped rectangle still gives a
            // non-negative size.
            glm::vec2 lo(1e30f), hi(-1e30f);
            for (glm::vec2 corner : rt->CanvasCorners()) {
                const glm::vec2 s = canvas->CanvasToScreen(corner);
                lo = glm::min(lo, s);
                hi = glm::max(hi, s);
            }
            return {lo, hi - lo};
        }
    }
    // Fractions of the screen: (0.5, 0, 0.5, 1) on 1920 × 1080 gives (960, 0, 960, 1080).
    return {viewport.x * screen.x, viewport.y * screen.y, viewport.z * screen.x, viewport.w * screen.y};
}

glm::mat4 WorldView::ProjectionMatrix(glm::ivec2 screenSize) const {
    const Camera* cam = ViewCamera();
    if (!cam) return glm::mat4(1.0f);
    const glm::vec4 r = PixelRect(screenSize);
    const float aspect = r.w > 0 ? r.z / r.w : 1.0f;
    if (cam->orthographic) {
        // Half extents: size 5 in a 960 × 480 rectangle spans ±5 vertically and ±10 horizontally.
        const float h = cam->orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, cam->nearClipPlane, cam->farClipPlane);
    }
    const float fov = glm::radians(std::clamp(cam->fieldOfView, 1e-3f, 179.0f));
    // The projection divides by the aspect, so a zero-width rectangle must not pass 0.
    return glm::perspectiveLH_NO(fov, std::max(aspect, 1e-6f), cam->nearClipPlane, cam->farClipPlane);
}

void WorldView::OnEnable() { Engine::Current().MarkVisualChange(); }

void WorldView::OnDisable() {
    if (Engine* e = Engine::TryCurrent()) e->MarkVisualChange();
}

}  // namespace engine

/*
 * Turns a sprite's pixel rectangle, pivot and scale into four world corners with matching texture
 * coordinates, and marks a visual change when the renderer is switched on or off.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/engine.h"
#include "engine/render/texture.h"

namespace engine {

bool SpriteRenderer::WorldCorners(std::array<glm::vec3, 4>& positions, std::array<glm::vec2, 4>& uvs) const {
    if (!sprite || !sprite->texture || sprite->pixelsPerUnit <= 0) return false;
    const Texture& t = *sprite->texture;
    const float tw = static_cast<float>(t.width()), th = static_cast<float>(t.height());
    if (tw <= 0 || th <= 0) return false;
    glm::vec4 r = sprite->rect;
    // A rectangle without area stands for the whole texture.
    if (r.z <= 0 || r.w <= 0) r = {0, 0, tw, th};
    const glm::vec2 size = glm::vec2(r.z, r.w) / sprite->pixelsPerUnit;
    // 200×100 pixels at 100 per unit and a pivot of (0.5, 0.5) give corners from (-1, -0.5) to (1,
    // 0.5).
    const glm::vec2 lo = -sprite->pivot * size, hi = lo + size;
    const glm::mat4 world = transform().WorldMatrix();
    const glm::vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    const float u0 = r.x / tw, u1 = (r.x + r.z) / tw, vTop = r.y / th, vBottom = (r.y + r.w) / th;
    uvs = {glm::vec2{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    for (int k = 0; k < 4; ++k) positions[k] = glm::vec3(world * glm::vec4(local[k], 0.0f, 1.0f));
    return true;
}

void SpriteRenderer::OnEnable() { Engine::Current().MarkVisualChange(); }

void SpriteRenderer::OnDisable() {
    // There may be no current engine at this point.
    if (Engine* e = Engine::TryCurrent()) e->MarkVisualChange();
}

}  // namespace engine

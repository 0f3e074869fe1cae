/*
 * Supplies a mesh's world-space vertices for drawing and marks a visual change when a renderer is
 * turned on or off.
 */
#include "engine/render/mesh_renderer.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/engine.h"

namespace engine {

void MeshRenderer::WorldGeometry(std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals, bool& mirrored) const {
    positions.clear();
    normals.clear();
    mirrored = false;
    if (!mesh) return;
    const glm::mat4 world = transform().WorldMatrix();
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale; their
    // length changes, hence the normalizing below.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(world));
    // Scale (-1, 1, 1) has determinant -1 and mirrors; (-1, -1, 1) has 1 and is just a rotation.
    mirrored = glm::determinant(glm::mat3(world)) < 0;
    positions.reserve(mesh->positions.size());
    normals.reserve(mesh->positions.size());
    for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
        positions.push_back(glm::vec3(world * glm::vec4(mesh->positions[i], 1.0f)));
        const glm::vec3 n = i < mesh->normals.size() ? normalMatrix * mesh->normals[i] : glm::vec3(0, 1, 0);
        const float len = glm::length(n);
        normals.push_back(len > 0 ? n / len : glm::vec3(0, 1, 0));
    }
}

void MeshRenderer::OnEnable() { Engine::Current().MarkVisualChange(); }

void MeshRenderer::OnDisable() {
    if (Engine* e = Engine::TryCurrent()) e->MarkVisualChange();
}

}  // namespace engine

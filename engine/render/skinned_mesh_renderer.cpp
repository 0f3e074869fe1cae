/*
 * Builds a mesh from parts attached to bones and computes where its vertices and normals stand in
 * world space. Adding a bone stores its bind pose, and appending a part uses that pose to carry
 * the part into the mesh's space, so a bone must be added before the parts that name it.
 * WorldGeometry then blends the bones' present matrices for each vertex, or leaves the work to the
 * base class when the mesh has no skin.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/platform/log.h"

namespace engine {

int SkinnedMeshRenderer::AddBone(GameObject& bone) {
    bones.emplace_back(&bone);
    // At this moment the bone's world matrix times this pose equals the renderer's own matrix, so
    // vertices do not shift until the bone moves relative to the renderer.
    bindPoses.push_back(glm::inverse(bone.transform().WorldMatrix()) * transform().WorldMatrix());
    return static_cast<int>(bones.size()) - 1;
}

void SkinnedMeshRenderer::AppendRigidPart(int bone, const Mesh& part, const glm::mat4& inBone) {
    Append(bone, part, inBone, true);
}

void SkinnedMeshRenderer::AppendPart(int spaceBone, const Mesh& part, const glm::mat4& inBone) {
    Append(spaceBone, part, inBone, false);
}

void SkinnedMeshRenderer::Append(int bone, const Mesh& part, const glm::mat4& inBone, bool rigid) {
    if (bone < 0 || bone >= static_cast<int>(bindPoses.size())) {
        Log::Error("Skinned mesh '" + gameObject().name() + "' has no bone " + std::to_string(bone) + "; a part is left out");
        return;
    }
    // The first part goes into a private copy of the mesh, so other users of a shared mesh do not
    // see the additions.
    if (!built_) {
        built_ = mesh ? std::make_shared<Mesh>(*mesh) : std::make_shared<Mesh>();
        mesh = built_;
    }
    // The inverse bind pose leads from the bone's space back to the mesh's.
    built_->Append(part, glm::inverse(bindPoses[static_cast<std::size_t>(bone)]) * inBone, rigid ? bone : -1);
}

void SkinnedMeshRenderer::WorldGeometry(std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals,
                                        bool& mirrored) const {
    if (!mesh || !mesh->skinned()) {
        MeshRenderer::WorldGeometry(positions, normals, mirrored);
        return;
    }
    mirrored = false;
    const glm::mat4 own = transform().WorldMatrix();
    skin_.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        GameObject* bone = bones[i].get();
        if (!bone || i >= bindPoses.size()) {
            if (!warned_) Log::Warning("Skinned mesh '" + gameObject().name() + "' lost bone " + std::to_string(i) +
                                       "; its vertices stay with the renderer");
            warned_ = true;
            skin_[i] = own;
            continue;
        }
        skin_[i] = bone->transform().WorldMatrix() * bindPoses[i];
    }
    const Mesh& m = *mesh;
    positions.resize(m.positions.size());
    normals.resize(m.positions.size());
    const int boneCount = static_cast<int>(skin_.size());
    for (std::size_t v = 0; v < m.positions.size(); ++v) {
        const glm::ivec4 b = m.boneIndices[v];
        const glm::vec4 w = m.boneWeights[v];
        glm::mat4 matrix(0.0f);
        float total = 0;
        for (int k = 0; k < 4; ++k) {
            if (w[k] <= 0 || b[k] < 0 || b[k] >= boneCount) continue;
            matrix += skin_[static_cast<std::size_t>(b[k])] * w[k];
            total += w[k];
        }
        // Skipped influences are made up for: usable weights of 0.5 and 0.25 are divided by 0.75.
        // With none, the vertex follows the renderer.
        if (total <= 0) matrix = own;
        else if (total != 1.0f) matrix /= total;
        positions[v] = glm::vec3(matrix * glm::vec4(m.positions[v], 1.0f));
        // Bones turn and move but are not stretched, so their rotation part turns the normals.
        const glm::vec3 n = glm::mat3(matrix) * (v < m.normals.size() ? m.normals[v] : glm::vec3(0, 1, 0));
        const float len = glm::length(n);
        normals[v] = len > 0 ? n / len : glm::vec3(0, 1, 0);
    }
}

}  // namespace engine

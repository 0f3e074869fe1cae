#pragma once
// SkinnedMeshRenderer: a mesh whose vertices follow bones (scene objects). Each vertex names up
// to four bones with weights (Mesh::boneIndices / boneWeights); bone i moves it by
// boneWorld(i) × bindPoses[i], where the bind pose takes the mesh's space to the bone's space
// as things stood when the mesh was built.
//
//   bones, bindPoses   the skeleton (bindPoses[i] belongs to bones[i])
//   AddBone            adds a bone with its bind pose taken from where things stand now
//   AppendRigidPart    adds a piece (made in the bone's own space) that moves with one bone
//   AppendPart         adds a piece whose vertices name their bones (skeleton indices) and
//                      weights, made in the space of one bone as it stood when it was added
// Turn the renderer off (SetEnabled(false)) to hide what it draws; the bones keep moving.

#include <memory>
#include <vector>

#include "engine/render/mesh_renderer.h"

namespace engine {

class SkinnedMeshRenderer : public MeshRenderer {
public:
    std::vector<Ref<GameObject>> bones;
    std::vector<glm::mat4> bindPoses;

    /// Adds `bone` to the skeleton; returns its index.
    int AddBone(GameObject& bone);
    /// Adds `part`, placed by `inBone` in the space of bone `bone`, to this renderer's own mesh.
    void AppendRigidPart(int bone, const Mesh& part, const glm::mat4& inBone = glm::mat4(1.0f));
    void AppendPart(int spaceBone, const Mesh& part, const glm::mat4& inBone = glm::mat4(1.0f));

    void WorldGeometry(std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals, bool& mirrored) const override;

private:
    void Append(int bone, const Mesh& part, const glm::mat4& inBone, bool rigid);
    std::shared_ptr<Mesh> built_;
    mutable std::vector<glm::mat4> skin_;
    mutable bool warned_ = false;
};

}  // namespace engine

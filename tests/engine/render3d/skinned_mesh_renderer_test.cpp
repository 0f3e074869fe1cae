// Skinned meshes: vertices go where their bones take them.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/skinned_mesh_renderer.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

// Compares the world positions a skinned mesh reports with those worked out from the bones' own
// transforms. The figure stands at x = 10 with a quarter turn about y, so mixing up bone, figure
// and world space would show in the numbers. The tests register bones, append parts given in a
// bone's space, then pose or destroy the bones and read the geometry through World().
class SkinnedMeshRendererTest : public EngineTest {
protected:
    SkinnedMeshRendererTest() {
        auto& root = GameObject::Create("Figure");
        root.transform().SetPosition({10, 0, 0});
        root.transform().SetLocalEulerAngles({0, 90, 0});
        skin = &GameObject::Create("Skin", root).AddComponent<SkinnedMeshRenderer>();
        upper = &GameObject::Create("Upper", root);
        upper->transform().SetLocalPosition({0, 1, 0});
        // A child of Upper: its origin is (0, 2, 0) in the upper bone's space and (0, 3, 0) in the
        // figure's.
        lower = &GameObject::Create("Lower", *upper);
        lower->transform().SetLocalPosition({0, 2, 0});
    }
    std::vector<glm::vec3> World() {
        std::vector<glm::vec3> positions, normals;
        // Starts as true so that the check below proves WorldGeometry wrote false.
        bool mirrored = true;
        skin->WorldGeometry(positions, normals, mirrored);
        EXPECT_FALSE(mirrored);
        return positions;
    }
    SkinnedMeshRenderer* skin = nullptr;
    GameObject* upper = nullptr;
    GameObject* lower = nullptr;
};

bool Close(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; }

TEST_F(SkinnedMeshRendererTest, ARigidPartMovesAndTurnsWithItsBone) {
    const int bone = skin->AddBone(*lower);
    const Mesh box = Mesh::Box({1, 2, 3});
    const glm::mat4 inBone = glm::translate(glm::mat4(1.0f), {0.5f, 0, 0});
    skin->AppendRigidPart(bone, box, inBone);
    lower->transform().SetLocalEulerAngles({30, 0, 45});
    // Moving the parent bone as well shows that the part follows the whole chain, not just its own
    // bone's local pose.
    upper->transform().SetLocalPosition({2, -1, 4});
    const auto world = World();
    ASSERT_EQ(world.size(), box.positions.size());
    for (std::size_t v = 0; v < world.size(); ++v)
        EXPECT_TRUE(Close(world[v], lower->transform().TransformPoint(glm::vec3(inBone * glm::vec4(box.positions[v], 1)))));
}

TEST_F(SkinnedMeshRendererTest, AVertexSharedByTwoBonesGoesWithEachByItsWeight) {
    const int a = skin->AddBone(*upper), b = skin->AddBone(*lower);
    // One vertex at the lower bone's origin, half on each bone; made in the upper bone's space.
    Mesh part;
    part.AddVertex({0, 2, 0}, {1, 0, 0});
    // This vertex and the next only give the triangle an area; the checks look at vertex 0.
    part.AddVertex({0, 2.1f, 0}, {1, 0, 0});
    part.AddVertex({0.1f, 2, 0}, {1, 0, 0});
    part.AddTriangle(0, 1, 2);
    part.boneIndices.assign(3, glm::ivec4(a, b, 0, 0));
    part.boneWeights.assign(3, glm::vec4(0.5f, 0.5f, 0, 0));
    // Here a names the space the part was made in; which bones pull a vertex is up to the weights
    // set above.
    skin->AppendPart(a, part);
    const glm::vec3 before = World()[0];
    EXPECT_TRUE(Close(before, upper->transform().TransformPoint({0, 2, 0})));
    // The lower bone moves by 2 along its parent's x: the vertex moves half as far.
    lower->transform().SetLocalPosition({2, 2, 0});
    // The difference of two points drops the translation and leaves the upper bone's x axis in
    // world space. Its length is 1, the expected step: 0.5 · 0 + 0.5 · 2.
    const glm::vec3 step = upper->transform().TransformPoint({1, 0, 0}) - upper->transform().TransformPoint({0, 0, 0});
    EXPECT_TRUE(Close(World()[0], before + step));
}

TEST_F(SkinnedMeshRendererTest, ABoneThatIsGoneLeavesItsVerticesWithTheRendererAndIsReportedOnce) {
    const int bone = skin->AddBone(*lower);
    skin->AppendRigidPart(bone, Mesh::Box({1, 1, 1}));
    Object::Destroy(*lower);
    Frames(1);
    const auto first = World();
    // The second read would log the warning again if the loss were not remembered.
    const auto second = World();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_EQ(log_.Count(LogLevel::Warning, "Skinned mesh 'Skin' lost bone 0; its vertices stay with the renderer"), 1);
}

TEST_F(SkinnedMeshRendererTest, APartForABoneItDoesNotHaveIsLeftOutAndReported) {
    skin->AppendRigidPart(3, Mesh::Box({1, 1, 1}));
    // No mesh was created either: the part is refused before anything is stored.
    EXPECT_EQ(skin->mesh, nullptr);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "has no bone 3"));
}

}  // namespace

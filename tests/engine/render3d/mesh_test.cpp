// Mesh shapes: closed, facing out, the size they say; the building helpers keep that true.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh.h"

namespace {
using engine::Mesh;
// Checks the shapes by geometry instead of stored vertices. Three helpers read a triangle list:
// one sums a signed volume, one pairs up edges, one compares winding with normals. The table of
// closed shapes goes through all three, and later tests reuse them on open shapes and on boxes
// moved by a matrix. The volume only means something for a closed surface, which is why the
// table's test asks for both. The last two tests follow per-vertex data, sort bias and bone
// weights, through Append.
constexpr float kPi = glm::pi<float>();

/// The enclosed volume by the divergence theorem: positive when the faces point out.
float SignedVolume(const Mesh& m) {
    // Each triangle spans a tetrahedron with the origin, of signed volume dot(a, b × c) / 6. On a
    // closed surface the parts outside the body cancel, so the origin may lie anywhere: a box
    // moved to x = 3 still gives its own volume.
    double v = 0;
    // Written as t + 2 < size because size() - 2 would wrap round on an empty list.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 &a = m.positions[m.indices[t]], &b = m.positions[m.indices[t + 1]], &c = m.positions[m.indices[t + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

/// Every edge, between welded positions, is used once in each direction: the surface is closed
/// and its faces agree on which side is out.
bool Watertight(const Mesh& m, std::string& why) {
    auto key = [](glm::vec3 p) {
        // Welds on a grid of 1e-4, so vertices that share a place but not a normal count as one:
        // 0.5 and 0.50001 both become 5000.
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    using Key = decltype(key(glm::vec3()));
    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            const Key a = key(m.positions[m.indices[t + k]]), b = key(m.positions[m.indices[t + (k + 1) % 3]]);
            // A side whose ends weld together has no direction and would be its own reverse, so it
            // is left out.
            if (a != b) ++edges[{a, b}];
        }
    for (auto& [e, count] : edges) {
        const auto back = edges.find({e.second, e.first});
        // At an open border a→b is there once and b→a is missing: 1 and 0. Two neighbours wound
        // against each other both use a→b: 2 and 0. A mesh without triangles has no edges and
        // passes.
        if (count != 1 || back == edges.end() || back->second != 1) {
            why = "an edge is used " + std::to_string(count) + " time(s) one way and " +
                  std::to_string(back == edges.end() ? 0 : back->second) + " the other";
            return false;
        }
    }
    return true;
}

/// Every triangle faces the way its vertices' normals say, and every normal has unit length.
bool FacesAgreeWithNormals(const Mesh& m) {
    for (const glm::vec3& n : m.normals)
        if (std::abs(glm::length(n) - 1.0f) > 1e-3f) return false;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 &a = m.positions[m.indices[t]], &b = m.positions[m.indices[t + 1]], &c = m.positions[m.indices[t + 2]];
        // The sum is not divided by three, since only the sign of the dot product counts.
        const glm::vec3 mean = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
        // Zero fails too, so a triangle without area is rejected.
        if (glm::dot(glm::cross(b - a, c - a), mean) <= 0) return false;
    }
    return true;
}

struct ClosedShape {
    const char* name;
    std::function<Mesh()> make;
    float volume;     ///< of the ideal shape
    float tolerance;  ///< relative: what the facets cut off
};

// Must stay above kClosedShapes, which copies the value while the file's constants are being set
// up in order.
const float kRoundedBoxVolume = [] {
    // A 2 × 3 × 4 box with edges rounded by 0.5: the inner box grown by slabs, quarter
    // cylinders and eighth spheres.
    const glm::vec3 in{1, 2, 3};
    const float r = 0.5f;
    // 6 + 11 + 4.71 + 0.52, about 22.24, against 24 for the box with sharp edges.
    return in.x * in.y * in.z + 2 * r * (in.x * in.y + in.y * in.z + in.x * in.z) + kPi * r * r * (in.x + in.y + in.z) +
           4.0f / 3.0f * kPi * r * r * r;
}();

// The tolerances cover flat facets: a 32-sided prism inside a unit circle has a base of 16 ·
// sin(11.25°) = 3.121 instead of 3.142, about 0.6% less, which fits within 0.01.
const ClosedShape kClosedShapes[] = {
    {"box", [] { return Mesh::Box({2, 3, 4}); }, 24, 1e-5f},
    {"cylinder", [] { return Mesh::Cylinder(1, 2, 32, 3); }, 2 * kPi, 0.01f},
    {"tube", [] { return Mesh::Tube(2, 1, 3, 32, 2); }, 3 * kPi * (4 - 1), 0.01f},
    {"sphere", [] { return Mesh::Sphere(1, 32, 16); }, 4.0f / 3.0f * kPi, 0.03f},
    {"capsule", [] { return Mesh::Capsule(0.5f, 2, 24, 6); }, kPi * 0.25f * 2 + 4.0f / 3.0f * kPi * 0.125f, 0.03f},
    {"rounded box", [] { return Mesh::RoundedBox({2, 3, 4}, 0.5f, 3, 4); }, kRoundedBoxVolume, 0.01f},
    {"cone", [] { return Mesh::Lathe({{0, 0}, {1, 0}, {0, 2}}, 48); }, kPi * 2 / 3, 0.01f},
};

TEST(MeshShapes, AreClosedFaceOutAndHoldTheirVolume) {
    for (const ClosedShape& s : kClosedShapes) {
        SCOPED_TRACE(s.name);
        const Mesh m = s.make();
        // The two helpers below would accept an empty mesh, as their loops would find nothing to
        // reject.
        ASSERT_GT(m.triangleCount(), 0u);
        std::string why;
        EXPECT_TRUE(Watertight(m, why)) << why;
        EXPECT_TRUE(FacesAgreeWithNormals(m));
        // EXPECT_NEAR wants an absolute margin, hence the product: for the tube 28.27 · 0.01,
        // about 0.28.
        EXPECT_NEAR(SignedVolume(m), s.volume, s.volume * s.tolerance);
    }
}

TEST(MeshShapes, NormalsOfRoundShapesPointAwayFromTheirAxis) {
    const Mesh sphere = Mesh::Sphere(2, 16, 8);
    for (std::size_t i = 0; i < sphere.positions.size(); ++i)
        EXPECT_GT(glm::dot(sphere.normals[i], glm::normalize(sphere.positions[i])), 0.99f);
    // The pipe's inner wall looks at the axis.
    const Mesh tube = Mesh::Tube(2, 1, 3, 16);
    int inner = 0;
    for (std::size_t i = 0; i < tube.positions.size(); ++i) {
        const glm::vec3 p = tube.positions[i];
        const float r = std::hypot(p.x, p.z);
        // The radius alone would also pick the end faces' vertices on the same circle; their
        // normals point along y and are kept out by the second condition.
        if (std::abs(r - 1) < 1e-4f && std::abs(tube.normals[i].y) < 1e-4f) {
            ++inner;
            EXPECT_LT(glm::dot(tube.normals[i], glm::vec3(p.x, 0, p.z)), 0);
        }
    }
    // Without this the test would pass even if no vertex had matched the filter.
    EXPECT_GT(inner, 0);
}

TEST(MeshShapes, OpenCapsuleAndDiscAreOpenAndFaceTheirWay) {
    std::string why;
    const Mesh open = Mesh::Capsule(0.5f, 2, 12, 3, true);
    EXPECT_FALSE(Watertight(open, why));
    EXPECT_TRUE(FacesAgreeWithNormals(open));
    for (const glm::vec3& p : open.positions) EXPECT_GE(p.y, -1.0f - 1e-5f);  // nothing below the open end

    // A half disc: a fan in x-y facing -z, over y >= 0 only.
    const Mesh half = Mesh::Disc(1, 8, 0, kPi);
    EXPECT_EQ(half.triangleCount(), 8u);
    for (std::size_t t = 0; t < half.indices.size(); t += 3) {
        const glm::vec3 &a = half.positions[half.indices[t]], &b = half.positions[half.indices[t + 1]],
                        &c = half.positions[half.indices[t + 2]];
        EXPECT_LT(glm::cross(b - a, c - a).z, 0);
    }
    // The float π lies just above the true one, so its sine is about -9e-8; the slack allows for
    // that.
    for (const glm::vec3& p : half.positions) EXPECT_GE(p.y, -1e-6f);
}

TEST(MeshBuilding, AppendMovesNormalsAndKeepsFacesOutUnderAMirror) {
    const Mesh box = Mesh::Box({1, 1, 1});
    struct Case {
        const char* name;
        glm::mat4 matrix;
        float volume;
    };
    // The expected volume is the size of the determinant without its sign. A mirror has a negative
    // one, so unless the triangles' order is turned round as well, the second case would give -1
    // instead of 1.
    const Case cases[] = {
        {"moved and stretched", glm::scale(glm::translate(glm::mat4(1.0f), {3, 0, 0}), {2, 1, 1}), 2},
        {"mirrored", glm::scale(glm::mat4(1.0f), {-1, 1, 1}), 1},
        {"mirrored and turned", glm::rotate(glm::scale(glm::mat4(1.0f), {1, -2, 1}), 0.7f, glm::vec3(0, 0, 1)), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m;
        m.Append(box, c.matrix);
        EXPECT_NEAR(SignedVolume(m), c.volume, 1e-4f);
        EXPECT_TRUE(FacesAgreeWithNormals(m));
        // A fresh copy for each case, as Transform changes the mesh in place.
        Mesh moved = box;
        moved.Transform(c.matrix);
        EXPECT_NEAR(SignedVolume(moved), c.volume, 1e-4f);
        EXPECT_TRUE(FacesAgreeWithNormals(moved));
    }
}

TEST(MeshBuilding, AppendKeepsEachVertexsSortBias) {
    Mesh biased = Mesh::Box({1, 1, 1});
    biased.sortBias.assign(biased.vertexCount(), 0.5f);
    Mesh m = Mesh::Sphere(1, 8, 4);  // no biases of its own
    const std::size_t before = m.vertexCount();
    m.Append(biased);
    // Added after the biased part, this vertex shows that the bias list keeps growing with the
    // vertices, with 0 for the new one.
    m.AddVertex({0, 0, 0}, {0, 1, 0});
    ASSERT_EQ(m.sortBias.size(), m.vertexCount());
    for (std::size_t v = 0; v < m.vertexCount(); ++v)
        EXPECT_EQ(m.sortBias[v], v >= before && v < before + biased.vertexCount() ? 0.5f : 0.0f) << v;
}

TEST(MeshBuilding, AppendWithABoneMakesEveryNewVertexFollowItAlone) {
    Mesh m = Mesh::Box({1, 1, 1});  // no bone data yet
    m.Append(Mesh::Sphere(1, 8, 4), glm::mat4(1.0f), 3);
    ASSERT_EQ(m.boneWeights.size(), m.positions.size());
    // Counted on a new box because m already holds the sphere too; the number is the index where
    // the sphere begins.
    const std::size_t boxVertices = Mesh::Box({1, 1, 1}).vertexCount();
    for (std::size_t v = 0; v < m.positions.size(); ++v) {
        if (v < boxVertices) {
            EXPECT_EQ(m.boneWeights[v], glm::vec4(0.0f));  // the earlier part follows no bone
        } else {
            // Only x is compared: the other three slots have weight 0, so their indices have no
            // effect.
            EXPECT_EQ(m.boneIndices[v].x, 3);
            EXPECT_EQ(m.boneWeights[v], glm::vec4(1, 0, 0, 0));
        }
    }
}

}  // namespace

#pragma once
// Mesh: triangles for the 3D view, in the object's own space.
//
//   positions / normals / colors   one entry per vertex (colours multiply the renderer's)
//   indices                        three per triangle; front faces are those whose
//                                  cross(b - a, c - a) points out of the shape (they look
//                                  clockwise on screen, as the left-handed camera sees them)
//   boneIndices / boneWeights      up to four bones per vertex, for SkinnedMeshRenderer only
//   sortBias                       optional, per vertex: added to the depth by which the 3D view
//                                  sorts the vertex's triangles (a part that other parts come
//                                  out of sorts behind them), as MeshRenderer::sortBias is
//   Append / Transform / SetColor / FlipFaces / OrientFacesToNormals   building helpers
//   Box / Cylinder / Tube / Sphere / Capsule / RoundedBox / Disc / Lathe   shapes, centred
//                                  on the origin, long axis along y, unit-free
// Shapes are made of small triangles on purpose: the 3D view sorts triangles back to front,
// and small ones sort well.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<std::uint32_t> indices;
    std::vector<glm::ivec4> boneIndices;
    std::vector<glm::vec4> boneWeights;
    std::vector<float> sortBias;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    bool skinned() const { return !boneWeights.empty(); }

    /// Adds a vertex (white) and returns its index.
    std::uint32_t AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec4 color = glm::vec4(1.0f));
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Two triangles a-b-c and a-c-d.
    void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

    /// Appends `other` moved by `matrix` (normals by its inverse transpose). When `bone` is
    /// not negative every appended vertex follows that bone alone (rigid skinning); bone data
    /// of `other` is kept otherwise.
    void Append(const Mesh& other, const glm::mat4& matrix = glm::mat4(1.0f), int bone = -1);
    /// Moves every vertex by `matrix`; a mirroring matrix also flips the faces so they stay front.
    void Transform(const glm::mat4& matrix);
    void SetColor(glm::vec4 color);
    void FlipFaces();
    /// Turns round each triangle whose face points against the mean normal of its vertices.
    void OrientFacesToNormals();

    // Shapes ---------------------------------------------------------------------------------
    static Mesh Box(glm::vec3 size);
    /// A closed (or open) cylinder of `rings` bands, from y = -height / 2 to height / 2.
    static Mesh Cylinder(float radius, float height, int segments, int rings = 1, bool caps = true);
    /// A pipe: outer and inner walls and the two end rings.
    static Mesh Tube(float outerRadius, float innerRadius, float height, int segments, int rings = 1);
    static Mesh Sphere(float radius, int segments, int rings);
    /// Two half spheres `length` apart joined by a cylinder; open at the bottom when asked
    /// (a segment that starts inside its parent needs no cap there).
    static Mesh Capsule(float radius, float length, int segments, int rings, bool openBottom = false);
    /// A box with edges and corners rounded by `radius` in `rings` steps; its longest flat span
    /// is cut into `segments` pieces, the others into pieces of about the same length.
    static Mesh RoundedBox(glm::vec3 size, float radius, int segments, int rings);
    /// A flat disc (or a sector from angle `from` to `to`, radians, 0 along +x, pi/2 along +y)
    /// in the x-y plane, facing -z.
    static Mesh Disc(float radius, int segments, float from = 0.0f, float to = 6.28318531f);
    /// A surface of revolution about y of the polyline `profile` (x = radius, y = height).
    /// Corners sharper than `creaseDegrees` get their own normals; each band is cut into
    /// pieces no longer than `maxBand`. The outside faces the viewer when the profile runs
    /// from bottom to top on the outside.
    static Mesh Lathe(const std::vector<glm::vec2>& profile, int segments, float creaseDegrees = 30.0f,
                      float maxBand = 1e9f);
};

}  // namespace engine

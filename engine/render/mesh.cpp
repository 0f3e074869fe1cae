/*
 * Builds and edits triangle meshes held as parallel vertex arrays plus an index list. Cylinder,
 * Tube, Capsule and Sphere only describe a profile and leave the surface to Lathe, while Box,
 * RoundedBox and Disc place their own vertices. The shapes emit triangles in either winding and
 * then call OrientFacesToNormals, so their normals must be right first. Append is the way to
 * combine meshes, and Transform reuses it.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>

namespace engine {
namespace {

bool SamePosition(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-7f))); }

/// Triangles between two rows of vertices (equal length), skipping the ones that collapse at a
/// pole; the faces are turned round afterwards by OrientFacesToNormals.
void Strip(Mesh& m, std::uint32_t rowA, std::uint32_t rowB, int count) {
    for (int i = 0; i + 1 < count; ++i) {
        const std::uint32_t a = rowA + i, b = rowA + i + 1, c = rowB + i + 1, d = rowB + i;
        // At a pole one whole row lies on a single point, so one triangle of each cell has no area
        // and is dropped; the other remains.
        if (!SamePosition(m.positions[a], m.positions[b])) m.AddTriangle(a, b, c);
        if (!SamePosition(m.positions[c], m.positions[d])) m.AddTriangle(a, c, d);
    }
}

}  // namespace

std::uint32_t Mesh::AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec4 color) {
    positions.push_back(position);
    normals.push_back(normal);
    colors.push_back(color);
    // Bone data and sort biases are optional: each array is either empty or as long as positions.
    // A new vertex gets neutral values where the array is in use.
    if (!boneWeights.empty()) {
        boneIndices.push_back(glm::ivec4(0));
        boneWeights.push_back(glm::vec4(0.0f));
    }
    if (!sortBias.empty()) sortBias.push_back(0.0f);
    return static_cast<std::uint32_t>(positions.size() - 1);
}

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

// The corners must run round the edge of the quad, which is split along the diagonal from a to c.
void Mesh::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

// Adds a copy of the other mesh moved by the matrix. A bone of 0 or more binds each added vertex
// to that bone with full weight; a negative one keeps the other mesh's own weights.
void Mesh::Append(const Mesh& other, const glm::mat4& matrix, int bone) {
    const auto base = static_cast<std::uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale, where
    // the plain matrix would tilt them.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(matrix));
    const bool skin = bone >= 0 || other.skinned() || skinned();
    // The mesh becomes skinned with this call, so the vertices already here get zero weights. This
    // must come before new positions are added, or the arrays would differ in length.
    if (skin && boneWeights.empty()) {
        boneIndices.assign(positions.size(), glm::ivec4(0));
        boneWeights.assign(positions.size(), glm::vec4(0.0f));
    }
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(glm::vec3(matrix * glm::vec4(other.positions[i], 1.0f)));
        // A missing normal, or one of zero length, becomes straight up.
        const glm::vec3 n = i < other.normals.size() ? normalMatrix * other.normals[i] : glm::vec3(0, 1, 0);
        const float len = glm::length(n);
        normals.push_back(len > 0 ? n / len : glm::vec3(0, 1, 0));
        colors.push_back(i < other.colors.size() ? other.colors[i] : glm::vec4(1.0f));
        if (!skin) continue;
        if (bone >= 0) {
            boneIndices.push_back({bone, 0, 0, 0});
            boneWeights.push_back({1, 0, 0, 0});
        } else if (i < other.boneWeights.size()) {
            boneIndices.push_back(other.boneIndices[i]);
            boneWeights.push_back(other.boneWeights[i]);
        } else {
            boneIndices.push_back(glm::ivec4(0));
            boneWeights.push_back(glm::vec4(0.0f));
        }
    }
    if (!other.sortBias.empty() || !sortBias.empty()) {
        // positions has already grown by now, so base, the old count, tells how many earlier
        // vertices need a zero bias.
        sortBias.resize(base, 0.0f);
        for (std::size_t i = 0; i < other.positions.size(); ++i) sortBias.push_back(i < other.sortBias.size() ? other.sortBias[i] : 0.0f);
    }
    // A mirroring matrix such as scale (-1, 1, 1) has a negative determinant and reverses the
    // winding; swapping two corners keeps the faces on the side of their normals.
    const bool mirrored = glm::determinant(glm::mat3(matrix)) < 0;
    for (std::size_t t = 0; t + 2 < other.indices.size(); t += 3) {
        // Indices shift by the old vertex count: with 24 vertices present, index 3 becomes 27.
        const std::uint32_t a = base + other.indices[t], b = base + other.indices[t + 1], c = base + other.indices[t + 2];
        if (mirrored)
            AddTriangle(a, c, b);
        else
            AddTriangle(a, b, c);
    }
}

void Mesh::Transform(const glm::mat4& matrix) {
    // Append cannot read from the mesh it is growing, so the result is built apart and moved back.
    Mesh moved;
    moved.Append(*this, matrix);
    positions = std::move(moved.positions);
    normals = std::move(moved.normals);
    indices = std::move(moved.indices);  // colours, bones and sort biases keep their order
}

void Mesh::SetColor(glm::vec4 color) { colors.assign(positions.size(), color); }

// Turns both winding and normals, so the two still agree and a later OrientFacesToNormals changes
// nothing.
void Mesh::FlipFaces() {
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) std::swap(indices[t + 1], indices[t + 2]);
    for (auto& n : normals) n = -n;
}

void Mesh::OrientFacesToNormals() {
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3 &a = positions[indices[t]], &b = positions[indices[t + 1]], &c = positions[indices[t + 2]];
        const glm::vec3 mean = normals[indices[t]] + normals[indices[t + 1]] + normals[indices[t + 2]];
        // The cross product is the direction the winding faces; against the summed normals, the
        // triangle is turned. Only the sign counts, so the sum needs no division, and a triangle
        // without area stays as it is.
        if (glm::dot(glm::cross(b - a, c - a), mean) < 0) std::swap(indices[t + 1], indices[t + 2]);
    }
}

// Shapes -------------------------------------------------------------------------------------

Mesh Mesh::Box(glm::vec3 size) {
    Mesh m;
    const glm::vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = side;
            // The other two axes in cyclic order: axis 1 gives u = 2 and v = 0.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::uint32_t corner[4];
            const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                glm::vec3 p(0.0f);
                p[axis] = side * h[axis];
                p[u] = us[k] * h[u];
                p[v] = vs[k] * h[v];
                // Each face has four vertices of its own, 24 in total, so the edges are shaded
                // hard.
                corner[k] = m.AddVertex(p, n);
            }
            m.AddQuad(corner[0], corner[1], corner[2], corner[3]);
        }
    // The corner order faces the positive axis, so the three faces on the negative side are turned
    // here.
    m.OrientFacesToNormals();
    return m;
}

// Turns a profile of (radius, height) points round the y axis. Fewer than two points or three
// segments give an empty mesh. Each edge has its own rings, so a corner can carry two normals at
// one position.
Mesh Mesh::Lathe(const std::vector<glm::vec2>& profile, int segments, float creaseDegrees, float maxBand) {
    Mesh m;
    if (profile.size() < 2 || segments < 3) return m;
    const std::size_t edges = profile.size() - 1;
    std::vector<glm::vec2> edgeNormal(edges);
    for (std::size_t e = 0; e < edges; ++e) {
        const glm::vec2 d = profile[e + 1] - profile[e];
        const float len = glm::length(d);
        // The normal lies to the right of the edge's direction: an edge going up faces outwards,
        // one going down faces the axis. The order of the profile's points thus decides which side
        // is the outside.
        edgeNormal[e] = len > 0 ? glm::vec2(d.y, -d.x) / len : glm::vec2(1, 0);
    }
    const float creaseCos = std::cos(glm::radians(creaseDegrees));
    // The normal at a profile point as seen from edge e: shared with the neighbour edge unless
    // the corner is sharp; a point on the axis looks straight along it.
    auto pointNormal = [&](std::size_t e, bool atEnd) -> glm::vec2 {
        const std::size_t point = atEnd ? e + 1 : e;
        if (std::abs(profile[point].x) < 1e-6f && (point == 0 || point == profile.size() - 1))
            return {0.0f, edgeNormal[e].y >= 0 ? 1.0f : -1.0f};
        const bool hasNeighbour = atEnd ? e + 1 < edges : e > 0;
        if (!hasNeighbour) return edgeNormal[e];
        const glm::vec2 other = edgeNormal[atEnd ? e + 1 : e - 1];
        // At 30 degrees the limit is about 0.866. A cylinder's wall and cap have a dot product of
        // 0, so their corner stays sharp.
        if (glm::dot(other, edgeNormal[e]) < creaseCos) return edgeNormal[e];
        return glm::normalize(other + edgeNormal[e]);
    };
    // One extra column closes the ring. Through i % segments it repeats angle 0 exactly, so the
    // seam has no gap.
    const int columns = segments + 1;
    auto ring = [&](glm::vec2 p, glm::vec2 n) {
        const auto start = static_cast<std::uint32_t>(m.positions.size());
        for (int i = 0; i < columns; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i % segments) / static_cast<float>(segments);
            const float c = std::cos(a), s = std::sin(a);
            m.AddVertex({p.x * c, p.y, p.x * s}, glm::normalize(glm::vec3(n.x * c, n.y, n.x * s)));
        }
        return start;
    };
    for (std::size_t e = 0; e < edges; ++e) {
        const glm::vec2 a = profile[e], b = profile[e + 1];
        const float len = glm::length(b - a);
        // Repeated points add no surface. Sphere relies on this: its capsule has length 0, so the
        // two equator points coincide, and their neighbours blend with the outward (1, 0) set
        // above.
        if (len <= 0) continue;
        // Long edges are cut into bands no longer than maxBand: length 1 with 0.25 gives 4. The
        // small subtraction keeps a rounding error from adding a fifth.
        const int pieces = std::max(1, static_cast<int>(std::ceil(len / maxBand - 1e-4f)));
        const glm::vec2 na = pointNormal(e, false), nb = pointNormal(e, true);
        std::uint32_t previous = ring(a, na);
        for (int k = 1; k <= pieces; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(pieces);
            // Rings inside an edge use its own normal; only the last one takes the blend with the
            // next edge.
            const glm::vec2 n = k == pieces ? nb : edgeNormal[e];
            const std::uint32_t next = ring(glm::mix(a, b, t), n);
            Strip(m, previous, next, columns);
            previous = next;
        }
    }
    m.OrientFacesToNormals();
    return m;
}

Mesh Mesh::Cylinder(float radius, float height, int segments, int rings, bool caps) {
    const float h = height * 0.5f;
    std::vector<glm::vec2> profile;
    if (caps) profile.push_back({0, -h});
    profile.push_back({radius, -h});
    profile.push_back({radius, h});
    if (caps) profile.push_back({0, h});
    // The slack in the band width makes the wall come out at exactly the wanted rings: height 2
    // with 4 rings gives 4 bands. Caps are cut by the same width, so a radius of 1 gives 2 bands
    // there.
    return Lathe(profile, segments, 30.0f, height / static_cast<float>(std::max(1, rings)) + 1e-5f);
}

Mesh Mesh::Tube(float outerRadius, float innerRadius, float height, int segments, int rings) {
    const float h = height * 0.5f;
    // The profile runs down the inner wall, out along the bottom, up the outer wall and back in
    // along the top, so each edge's normal points away from the material.
    return Lathe({{innerRadius, h}, {innerRadius, -h}, {outerRadius, -h}, {outerRadius, h}, {innerRadius, h}}, segments,
                 30.0f, height / static_cast<float>(std::max(1, rings)) + 1e-5f);
}

// The length is that of the straight part; the total height is length + 2 * radius.
Mesh Mesh::Capsule(float radius, float length, int segments, int rings, bool openBottom) {
    rings = std::max(1, rings);
    std::vector<glm::vec2> profile;
    const float h = length * 0.5f;
    // The lower dome rises from the pole and stops short of the rim, which the next point
    // supplies. With openBottom the profile starts at that rim and leaves a hole.
    if (!openBottom)
        for (int k = 0; k < rings; ++k) {
            const float a = glm::half_pi<float>() * static_cast<float>(k) / static_cast<float>(rings);
            profile.push_back({radius * std::sin(a), -h - radius * std::cos(a)});
        }
    profile.push_back({radius, -h});
    profile.push_back({radius, h});
    for (int k = 1; k <= rings; ++k) {
        const float a = glm::half_pi<float>() * static_cast<float>(k) / static_cast<float>(rings);
        profile.push_back({radius * std::cos(a), h + radius * std::sin(a)});
    }
    // Even with one ring per dome, dome and wall normals are 45 degrees apart, below the 60 degree
    // crease, so the join is shaded smooth.
    return Lathe(profile, segments, 60.0f);
}

// The rings are shared between the halves, rounded down: 9 gives 4 each, and 1 still gives 1 each.
Mesh Mesh::Sphere(float radius, int segments, int rings) { return Capsule(radius, 0.0f, segments, std::max(1, rings / 2)); }

// Lays a grid over each of the six box faces and pulls its points onto the rounded surface, which
// lies at the radius from a smaller inner box.
Mesh Mesh::RoundedBox(glm::vec3 size, float radius, int segments, int rings) {
    Mesh m;
    const glm::vec3 half = size * 0.5f;
    // The radius can be at most half the shortest side: a size of (2, 2, 1) limits it to 0.5.
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    const glm::vec3 inner = half - glm::vec3(radius);
    segments = std::max(1, segments);
    rings = std::max(1, rings);
    const float cell = std::max({inner.x, inner.y, inner.z}) * 2 / static_cast<float>(segments);
    // Grid coordinates along one axis: the rounded span, the flat span, the rounded span.
    auto steps = [&](float h, float in) {
        std::vector<float> s;
        // Shorter sides get fewer cells, so cells stay about square: if the longest flat span is 4
        // in 4 segments, a span of 2 gets 2. When the radius leaves no flat span, cell is 0 and
        // must not be divided by.
        const int flat = cell > 0 ? std::max(1, static_cast<int>(std::lround(2 * in / cell))) : 1;
        // The first two spans leave out their end point, since the next span starts on it.
        for (int k = 0; k < rings; ++k) s.push_back(-h + (h - in) * static_cast<float>(k) / static_cast<float>(rings));
        for (int k = 0; k < flat; ++k) s.push_back(-in + 2 * in * static_cast<float>(k) / static_cast<float>(flat));
        for (int k = 0; k <= rings; ++k) s.push_back(in + (h - in) * static_cast<float>(k) / static_cast<float>(rings));
        return s;
    };
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            // The steps depend only on the axis, so two faces that meet at a box edge place the
            // same points along it and leave no gap.
            const std::vector<float> us = steps(half[u], inner[u]), vs = steps(half[v], inner[v]);
            std::uint32_t previous = 0;
            for (std::size_t j = 0; j < vs.size(); ++j) {
                const auto row = static_cast<std::uint32_t>(m.positions.size());
                for (float uu : us) {
                    glm::vec3 p(0.0f);
                    p[axis] = side * half[axis];
                    p[u] = uu;
                    p[v] = vs[j];
                    // The nearest point of the inner box. With half 1 and radius 0.25, the grid
                    // point (1, 1, 0) gives (0.75, 0.75, 0), so its normal is the diagonal and the
                    // vertex lands at about (0.927, 0.927, 0).
                    const glm::vec3 c = glm::clamp(p, -inner, inner);
                    glm::vec3 d = p - c;
                    const float len = glm::length(d);
                    glm::vec3 n(0.0f);
                    n[axis] = side;
                    // With radius 0 the distance is zero, and the face's own normal set above
                    // stays.
                    if (len > 1e-6f) n = d / len;
                    m.AddVertex(c + n * radius, n);
                }
                if (j > 0) Strip(m, previous, row, static_cast<int>(us.size()));
                previous = row;
            }
        }
    m.OrientFacesToNormals();
    return m;
}

// A fan in the xy plane that faces -z, from one angle to the other in radians.
Mesh Mesh::Disc(float radius, int segments, float from, float to) {
    Mesh m;
    segments = std::max(3, segments);
    const glm::vec3 n(0, 0, -1);
    const std::uint32_t centre = m.AddVertex({0, 0, 0}, n);
    for (int i = 0; i <= segments; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        m.AddVertex({radius * std::cos(a), radius * std::sin(a), 0}, n);
        // Rim point i has index centre + i + 1, so this joins it to the previous one; the first
        // rim point has none.
        if (i > 0) m.AddTriangle(centre, centre + i, centre + i + 1);
    }
    // The direction from `from` to `to` does not matter, as faces wound the other way are turned
    // here.
    m.OrientFacesToNormals();
    return m;
}

}  // namespace engine

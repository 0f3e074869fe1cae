// The 3D edition's content: the whistle and the hands built from their measures
// (mode3d/whistle_geometry.h, mode3d/hand_poses.h), the two templates, and the main scene's 3D
// additions.
//
//   surfaces   quads on surfaces of revolution; every cell has its own vertices so that
//              cells take their own colours (window, ramp) with crisp edges
//   whistle    body (the holes are cut out of it, so nothing lies on top of anything and the
//              back-to-front sort has nothing to get wrong), head, hole objects with markers
//   hands      palms (rigid) and fingers and thumbs (one smooth skin over three bones each), all
//              one skinned mesh
//   animator   a state per holes string of the catalogue, and "None"
//   templates, Build3dEdition

#include "scenes/instrument_3d.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "catalogue/resources_loader.h"
#include "display/objects_aligner.h"
#include "display/output_controller.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/world_view.h"
#include "mode3d/control_camera.h"
#include "mode3d/free_camera_station.h"
#include "mode3d/hand_poses.h"
#include "mode3d/manager_3d_mode.h"
#include "mode3d/touch_camera.h"
#include "mode3d/whistle_geometry.h"
#include "scenes/ui_kit.h"

namespace scenes {
using namespace engine;
namespace WG = WhistleGeometry;

namespace {

const glm::vec4 kBrass = Rgb(0xCEA446);
const glm::vec4 kBore = Rgb(0x3A2A10);
const glm::vec4 kHeadGreen = Rgb(0x226048);
const glm::vec4 kWindow = Rgb(0x0A0C0C);
const glm::vec4 kRamp = Rgb(0xB8D4C6);
const glm::vec4 kHole = Rgb(0x181008);
const glm::vec4 kHoleWall = Rgb(0x5A4018);
const glm::vec4 kSkin = Rgb(0xE8B28C);
const glm::vec4 kNail = Rgb(0xEEC0B0);

const glm::vec4 kAluminium = Rgb(0xBAC0C8);
const glm::vec4 kPolymer = Rgb(0x2C2C32);
const glm::vec4 kPolymerRamp = Rgb(0x8A8A94);
const glm::vec4 kWood = Rgb(0x68381C);
const glm::vec4 kSilver = Rgb(0xC8CAD0);

/// A family's materials: the body, a whistle's head and the lit ramp below its blade.
struct Look {
    glm::vec4 body, head, ramp;
    float bodySpecular;
};
Look LookOf(std::string_view family) {
    if (family == "lowWhistle") return {kAluminium, kPolymer, kPolymerRamp, 0.6f};
    if (family == "woodenFlute") return {kWood, kWood, kWood, 0.25f};
    return {kBrass, kHeadGreen, kRamp, 0.55f};
}

constexpr float kTwoPi = glm::two_pi<float>();
// Half the side of the square of tube around each hole that is cut and filled by a ring, in
// hole radii.
constexpr float kHoleSquareRadii = 1.36f;
float HoleSquare(const WG::Measures& m) { return kHoleSquareRadii * m.holeRadius; }
// Points round a hole (a multiple of 8, so the square's corners are among them).
constexpr int kHolePoints = 24;
// The markers float this far above the tube, over the hole's own triangles.
constexpr float kMarkerLift = 0.025f;
// Markers are dots in the middle of their hole, this part of its radius: under a finger they stay
// hidden even where the tube curves away from the fingertip.
constexpr float kMarkerSize = 0.6f;
// Holes and markers sort as if this much farther (cm): nothing but the tube's own wall lies that
// close behind them, and a finger pressing on them must be drawn after them.
constexpr float kDecalBias = 0.3f;

// Surfaces ------------------------------------------------------------------------------------

struct SurfacePoint {
    glm::vec3 position, normal;
};
/// A point of a surface of revolution about y by its angle (0 on -z, growing towards +x) and height.
using Shape = std::function<SurfacePoint(float theta, float y)>;
/// A cell's colour by the angle and height of its middle; alpha 0 leaves the cell out.
using Paint = std::function<glm::vec4(float theta, float y)>;

SurfacePoint OnCylinder(float radius, float theta, float y) {
    const glm::vec3 n{std::sin(theta), 0.0f, -std::cos(theta)};
    return {glm::vec3(n.x * radius, y, n.z * radius), n};
}

void Grid(Mesh& m, const std::vector<float>& thetas, const std::vector<float>& ys, const Shape& shape, const Paint& paint) {
    for (std::size_t j = 0; j + 1 < ys.size(); ++j)
        for (std::size_t i = 0; i + 1 < thetas.size(); ++i) {
            const glm::vec4 c = paint((thetas[i] + thetas[i + 1]) * 0.5f, (ys[j] + ys[j + 1]) * 0.5f);
            if (c.a <= 0) continue;
            std::uint32_t v[4];
            const float ts[4] = {thetas[i], thetas[i + 1], thetas[i + 1], thetas[i]};
            const float hs[4] = {ys[j], ys[j], ys[j + 1], ys[j + 1]};
            for (int k = 0; k < 4; ++k) {
                const SurfacePoint p = shape(ts[k], hs[k]);
                v[k] = m.AddVertex(p.position, p.normal, c);
            }
            m.AddQuad(v[0], v[1], v[2], v[3]);
        }
}

/// Heights from `marks`, with more between them so no band is taller than `step`.
std::vector<float> Rows(std::set<float> marks, float step) {
    std::vector<float> rows;
    for (float y : marks) {
        if (!rows.empty()) {
            const float from = rows.back();
            const int pieces = static_cast<int>(std::ceil((y - from) / step - 1e-4f));
            for (int k = 1; k < pieces; ++k) rows.push_back(from + (y - from) * static_cast<float>(k) / static_cast<float>(pieces));
        }
        if (rows.empty() || y - rows.back() > 1e-4f) rows.push_back(y);
    }
    return rows;
}

/// A flat ring at height y between two radii, facing up or down.
void Annulus(Mesh& m, float y, float inner, float outer, bool up, glm::vec4 color, int segments = 24) {
    const glm::vec3 n{0, up ? 1.0f : -1.0f, 0};
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = kTwoPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const std::uint32_t v0 = m.AddVertex({inner * std::sin(a0), y, -inner * std::cos(a0)}, n, color);
        const std::uint32_t v1 = m.AddVertex({outer * std::sin(a0), y, -outer * std::cos(a0)}, n, color);
        const std::uint32_t v2 = m.AddVertex({outer * std::sin(a1), y, -outer * std::cos(a1)}, n, color);
        const std::uint32_t v3 = m.AddVertex({inner * std::sin(a1), y, -inner * std::cos(a1)}, n, color);
        m.AddQuad(v0, v1, v2, v3);
    }
}

// The whistle ----------------------------------------------------------------------------------

/// The offsets, as fractions of the half side, where the lines from a hole's centre through its
/// ring points meet the square's sides: tan of -45°, -30°, -15°, 0°, …, 45°.
const std::array<float, 7> kSquareSteps{-1.0f, -0.57735027f, -0.26794919f, 0.0f, 0.26794919f, 0.57735027f, 1.0f};

/// A point round hole `h` on the tube, `lift` above it: `offset` along the tube's surface (x)
/// and along its axis (y). On a cone the angle is measured at the hole's own radius, as the
/// body's columns round that hole are.
SurfacePoint AroundHole(const WG::Measures& m, int h, glm::vec2 offset, float lift = 0) {
    const float y = m.holeY[static_cast<std::size_t>(h)];
    return OnCylinder(m.RadiusAt(y + offset.y) + lift, offset.x / m.RadiusAt(y), y + offset.y);
}

glm::vec2 RingPoint(int k, float radius) {
    const float a = kTwoPi * static_cast<float>(k) / static_cast<float>(kHolePoints);
    return {radius * std::cos(a), radius * std::sin(a)};
}

glm::vec2 SquarePoint(int k, float half) {
    const glm::vec2 d = RingPoint(k, 1.0f);
    return d * (half / std::max(std::abs(d.x), std::abs(d.y)));
}

Mesh WhistleBody(const WG::Measures& g, const Look& look) {
    Mesh m;
    const float square = HoleSquare(g);
    // Each hole's strip of columns at the hole's own radius (one strip on a cylinder).
    std::vector<float> strips;
    for (float y : g.holeY) strips.push_back(square / g.RadiusAt(y));
    const float widest = *std::max_element(strips.begin(), strips.end());
    // Columns: the front strips through the holes, lined up with the ring points, then the back.
    std::set<float> columns;
    for (float strip : strips)
        for (float s : kSquareSteps) columns.insert(s * strip);
    std::vector<float> thetas(columns.begin(), columns.end());
    constexpr int kBackColumns = 12;
    for (int k = 1; k <= kBackColumns; ++k)
        thetas.push_back(widest + (kTwoPi - 2 * widest) * static_cast<float>(k) / static_cast<float>(kBackColumns));
    std::set<float> marks{g.tubeBottom, g.tubeTop};
    for (float y : g.holeY)
        for (float s : kSquareSteps) marks.insert(y + s * square);
    const std::vector<float> rows = Rows(marks, 1.0f);
    auto inHoleSquare = [&](float theta, float y) {
        for (std::size_t h = 0; h < g.holeY.size(); ++h)
            if (std::abs(theta) < strips[h] && std::abs(y - g.holeY[h]) < square) return true;
        return false;
    };
    Grid(m, thetas, rows, [&g](float t, float y) { return OnCylinder(g.RadiusAt(y), t, y); },
         [&](float t, float y) { return inHoleSquare(t, y) ? glm::vec4(0) : look.body; });
    // Each hole's square is a ring from the hole's edge out to the square's sides.
    for (int h = 0; h < WG::holeCount; ++h)
        for (int k = 0; k < kHolePoints; ++k) {
            const SurfacePoint p[4] = {AroundHole(g, h, RingPoint(k, g.holeRadius)), AroundHole(g, h, RingPoint(k + 1, g.holeRadius)),
                                       AroundHole(g, h, SquarePoint(k + 1, square)), AroundHole(g, h, SquarePoint(k, square))};
            std::uint32_t v[4];
            for (int i = 0; i < 4; ++i) v[i] = m.AddVertex(p[i].position, p[i].normal, look.body);
            m.AddQuad(v[0], v[1], v[2], v[3]);
        }
    // The foot: the end ring, the bore a little way in, dark, and closed so nothing shows through.
    Annulus(m, g.tubeBottom, g.boreRadius, g.footRadius, false, look.body);
    constexpr float kBoreDepth = 1.2f;
    Mesh bore = Mesh::Cylinder(g.boreRadius, kBoreDepth, 24, 1, false);
    bore.FlipFaces();
    bore.SetColor(kBore);
    m.Append(bore, glm::translate(glm::mat4(1.0f), {0, g.tubeBottom + kBoreDepth * 0.5f, 0}));
    Annulus(m, g.tubeBottom + kBoreDepth, 0.0f, g.boreRadius, false, kBore);
    m.OrientFacesToNormals();
    return m;
}

Mesh WhistleHead(const WG::Measures& g, const Look& look) {
    Mesh m;
    const float bottom = g.headBottom, shoulder = g.headShoulder, top = g.headTop;
    const float round = top - 0.28f;   // where the top edge starts to round off
    const float flatDepth = 0.62f;     // the mouthpiece is flatter front to back than it is wide
    auto radius = [=](float y) {
        if (y <= shoulder) return g.headRadius;
        if (y <= round) return glm::mix(g.headRadius, g.headTipRadius, (y - shoulder) / (round - shoulder));
        const float u = std::clamp((y - round) / (top - round), 0.0f, 1.0f);
        return g.headTipRadius - 0.14f * (1.0f - std::sqrt(1.0f - u * u));
    };
    auto depth = [=](float y) { return y <= shoulder ? 1.0f : glm::mix(1.0f, flatDepth, std::min(1.0f, (y - shoulder) / (top - shoulder))); };
    auto point = [=](float t, float y) {
        const float rr = radius(y);
        return glm::vec3(rr * std::sin(t), y, -rr * std::cos(t) * depth(y));
    };
    Shape shape = [=](float t, float y) {
        constexpr float h = 1e-3f;
        const glm::vec3 p = point(t, y);
        const glm::vec3 dt = point(t + h, y) - point(t - h, y);
        const glm::vec3 dy = point(t, std::min(y + h, top)) - point(t, std::max(y - h, bottom));
        glm::vec3 n = glm::normalize(glm::cross(dt, dy));
        if (glm::dot(n, glm::vec3(p.x, 0, p.z)) < 0 && y < top - 1e-3f) n = -n;
        if (n.y < 0 && y >= top - 1e-3f) n = -n;
        return SurfacePoint{p, n};
    };
    const float window = g.windowHalfWidth / g.headRadius;
    std::vector<float> thetas{-window, -window * 0.5f, 0.0f, window * 0.5f, window};
    constexpr int kBackColumns = 20;
    for (int k = 1; k <= kBackColumns; ++k)
        thetas.push_back(window + (kTwoPi - 2 * window) * static_cast<float>(k) / static_cast<float>(kBackColumns));
    std::vector<float> rows = Rows({bottom, g.rampBottom, g.bladeY, g.windowTop, shoulder, round}, 0.8f);
    for (float u : {0.45f, 0.75f, 0.92f, 1.0f}) rows.push_back(round + (top - round) * u);
    Grid(m, thetas, rows, shape, [=](float t, float y) {
        if (std::abs(t) < window && y > g.bladeY && y < g.windowTop) return kWindow;
        if (std::abs(t) < window && y > g.rampBottom && y < g.bladeY) return look.ramp;
        return look.head;
    });
    // The top: a flat cap round the windway's slot.
    const glm::vec3 up{0, 1, 0};
    const glm::vec3 centre{0, top, 0};
    const std::uint32_t slotCentre = m.AddVertex(centre, up, kWindow);
    for (std::size_t i = 0; i + 1 < thetas.size(); ++i) {
        const glm::vec3 o0 = point(thetas[i], top), o1 = point(thetas[i + 1], top);
        const glm::vec3 s0 = centre + (o0 - centre) * glm::vec3(0.55f, 1, 0.32f), s1 = centre + (o1 - centre) * glm::vec3(0.55f, 1, 0.32f);
        const std::uint32_t a = m.AddVertex(s0, up, look.head), b = m.AddVertex(o0, up, look.head),
                            c = m.AddVertex(o1, up, look.head), d = m.AddVertex(s1, up, look.head);
        m.AddQuad(a, b, c, d);
        m.AddTriangle(slotCentre, m.AddVertex(s0, up, kWindow), m.AddVertex(s1, up, kWindow));
    }
    // Where the head sits on the tube.
    Annulus(m, bottom, g.tubeRadius, g.headRadius, false, look.head);
    m.OrientFacesToNormals();
    return m;
}

/// A flute's head joint: a wooden cylinder from the body up to the crown, a silver crown with
/// its cap, and silver rings where the head meets the body and at the foot. The embouchure hole
/// is a decal (FluteEmbouchure) so that its oval edge is smooth.
Mesh FluteHead(const WG::Measures& g, const Look& look) {
    Mesh m;
    const float r = g.tubeRadius;
    Mesh joint = Mesh::Cylinder(r, g.crownBottom - g.jointY, 32, 6, false);
    joint.SetColor(look.head);
    m.Append(joint, glm::translate(glm::mat4(1.0f), {0, (g.crownBottom + g.jointY) * 0.5f, 0}));
    Mesh crown = Mesh::Cylinder(r * 0.96f, g.crownTop - g.crownBottom, 32, 1, true);
    crown.SetColor(kSilver);
    m.Append(crown, glm::translate(glm::mat4(1.0f), {0, (g.crownTop + g.crownBottom) * 0.5f, 0}));
    const float ring = 22 * g.cmPerPixel;  // the rings' height, as the 2D picture draws them
    auto band = [&](float centre, float radius) {
        Mesh b = Mesh::Cylinder(radius, ring, 32, 1, true);
        b.SetColor(kSilver);
        m.Append(b, glm::translate(glm::mat4(1.0f), {0, centre, 0}));
    };
    band(g.jointY - ring * 0.05f, r + 3 * g.cmPerPixel);
    band(g.tubeBottom + ring * 0.5f + 0.01f, g.footRadius + 3 * g.cmPerPixel);
    m.OrientFacesToNormals();
    return m;
}

/// The embouchure hole: a dark oval on the head joint's front, its far wall lit.
Mesh FluteEmbouchure(const WG::Measures& g) {
    Mesh m;
    const float r = g.tubeRadius, a = g.embouchureHalfWidth, b = g.embouchureHalfHeight;
    constexpr int kPoints = 32;
    auto at = [&](float u, float v) {  // u across, v along, in cm from the hole's centre
        return OnCylinder(r + 0.01f, u / r, g.embouchureY + v);
    };
    const SurfacePoint c = at(0, 0);
    const std::uint32_t centre = m.AddVertex(c.position, c.normal, kHole);
    for (int k = 0; k <= kPoints; ++k) {
        const float t = kTwoPi * static_cast<float>(k) / kPoints;
        const SurfacePoint p = at(a * std::cos(t), b * std::sin(t));
        // The upper rim (the far wall, lit from above) a little lighter than the lower.
        m.AddVertex(p.position, p.normal, std::sin(t) < 0 ? kHoleWall : kHole);
        if (k > 0) m.AddTriangle(centre, centre + static_cast<std::uint32_t>(k), centre + static_cast<std::uint32_t>(k) + 1);
    }
    m.OrientFacesToNormals();
    return m;
}

/// A disc over hole h's circle (or its upper half), made of a fan out to `inner` × the hole's
/// radius and, with `ring`, a ring from there to the edge, lifted off the tube by `lift`, in
/// the space of the hole's object (origin on the tube's front at the hole's centre). A marker's
/// fan lies exactly over the hole's fan, so the sort puts it on top from every side.
Mesh HoleDisc(const WG::Measures& g, int h, float lift, int points, float inner, bool ring, glm::vec4 centreColor,
              glm::vec4 rimColor) {
    Mesh m;
    const float y = g.holeY[static_cast<std::size_t>(h)];
    const glm::vec3 origin{0, y, -g.RadiusAt(y)};
    auto vertex = [&](glm::vec2 offset, glm::vec4 color) {
        const SurfacePoint p = AroundHole(g, h, offset, lift);
        return m.AddVertex(p.position - origin, p.normal, color);
    };
    const std::uint32_t centre = vertex({0, 0}, centreColor);
    const glm::vec4 innerColor = glm::mix(centreColor, rimColor, inner);
    for (int k = 0; k <= points; ++k) {
        vertex(RingPoint(k, inner * g.holeRadius), innerColor);
        if (k > 0) m.AddTriangle(centre, centre + static_cast<std::uint32_t>(k), centre + static_cast<std::uint32_t>(k) + 1);
    }
    if (ring)
        for (int k = 0; k < points; ++k) {
            const std::uint32_t a = vertex(RingPoint(k, inner * g.holeRadius), innerColor),
                                b = vertex(RingPoint(k + 1, inner * g.holeRadius), innerColor),
                                c = vertex(RingPoint(k + 1, g.holeRadius), rimColor), d = vertex(RingPoint(k, g.holeRadius), rimColor);
            m.AddQuad(a, b, c, d);
        }
    m.OrientFacesToNormals();
    return m;
}

MeshRenderer& AddMesh(GameObject& go, Mesh mesh, glm::vec4 color = glm::vec4(1.0f), float specular = 0, float shininess = 16) {
    auto& r = go.AddComponent<MeshRenderer>();
    r.mesh = std::make_shared<Mesh>(std::move(mesh));
    r.color = color;
    r.specular = specular;
    r.shininess = shininess;
    return r;
}

/// A hole: child 0 the hole itself, child 1 the closed marker with its half (0) and full (1)
/// pictures, as the display expects of every hole marker.
GameObject& BuildHole(GameObject& parent, const WG::Measures& g, int h) {
    auto& hole = GameObject::Create("Hole" + std::to_string(h), parent);
    const float y = g.holeY[static_cast<std::size_t>(h)];
    hole.transform().SetLocalPosition({0, y, -g.RadiusAt(y)});
    AddMesh(GameObject::Create("Open", hole), HoleDisc(g, h, 0.0f, kHolePoints, kMarkerSize, true, kHole, kHoleWall)).sortBias = kDecalBias;
    auto& closed = GameObject::Create("Closed", hole);
    AddMesh(GameObject::Create("Half", closed), HoleDisc(g, h, kMarkerLift, kHolePoints / 2, kMarkerSize, false, ui::kMarker, ui::kMarker),
            {1, 1, 1, 1}, 0.3f)
        .sortBias = kDecalBias;
    AddMesh(GameObject::Create("Full", closed), HoleDisc(g, h, kMarkerLift, kHolePoints, kMarkerSize, false, ui::kMarker, ui::kMarker),
            {1, 1, 1, 1}, 0.3f)
        .sortBias = kDecalBias;
    closed.SetActive(false);
    return hole;
}

// The hands --------------------------------------------------------------------------------------

/// A finger (or thumb) as one smooth skin over its three bones, made straight along +x in the
/// space of its first bone: a round knuckle, the bones' radii blended along it, a round tip, a
/// nail on the back of the last bone. Vertices near a joint are shared by the bones on either
/// side, so the skin bends there instead of breaking.
Mesh FingerSkin(const HandPoses::Finger& f, int firstBone, glm::vec3 back) {
    const float l0 = f.length[0], l1 = f.length[1], l2 = f.length[2];
    const float r0 = f.radius[0], r1 = f.radius[1], r2 = f.radius[2];
    const float total = l0 + l1 + l2;
    auto radius = [&](float x) {
        if (x <= l0) return glm::mix(r0, r1, x / l0);
        if (x <= l0 + l1) return glm::mix(r1, r2, (x - l0) / l1);
        return r2;
    };
    std::vector<glm::vec2> profile;  // (radius, position along the finger)
    constexpr int kCapRings = 3;
    for (int k = 0; k <= kCapRings; ++k) {
        const float a = glm::half_pi<float>() * static_cast<float>(k) / kCapRings;
        profile.push_back({r0 * std::sin(a), -r0 * std::cos(a)});
    }
    const float tipCentre = total - r2;
    constexpr int kAlong = 10;
    for (int k = 1; k < kAlong; ++k) {
        const float x = tipCentre * static_cast<float>(k) / kAlong;
        profile.push_back({radius(x), x});
    }
    for (int k = 0; k <= kCapRings; ++k) {
        const float a = glm::half_pi<float>() * static_cast<float>(k) / kCapRings;
        profile.push_back({r2 * std::cos(a), tipCentre + r2 * std::sin(a)});
    }
    Mesh m = Mesh::Lathe(profile, 9, 60.0f);
    m.Transform(glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), glm::vec3(0, 0, 1)));  // its axis along +x
    const glm::vec4 nail = kNail / kSkin;
    constexpr float kBlend = 0.35f;  // half the length over which two bones share a joint's skin
    m.boneIndices.resize(m.positions.size());
    m.boneWeights.resize(m.positions.size());
    for (std::size_t v = 0; v < m.positions.size(); ++v) {
        const float x = m.positions[v].x;
        auto share = [&](float joint) { return glm::smoothstep(joint - kBlend, joint + kBlend, x); };
        const float w1 = share(l0), w2 = share(l0 + l1);
        m.boneIndices[v] = {firstBone, firstBone + 1, firstBone + 2, 0};
        m.boneWeights[v] = {1 - w1, w1 - w2, w2, 0};
        const bool onNail = x > l0 + l1 + 0.35f * l2 && x < total - 0.25f * r2 && glm::dot(m.normals[v], back) > 0.55f;
        m.colors[v] = onNail ? nail : glm::vec4(1.0f);
    }
    return m;
}

/// The palm: a rounded slab, narrower and thinner towards the wrist (+z). The fingers start inside
/// it; it sorts as if a little farther, so where they come out of it they are drawn over it.
Mesh PalmPiece(glm::vec3 size) {
    constexpr float kPalmSortBias = 0.6f;  // cm
    Mesh m = Mesh::RoundedBox(size, 0.95f, 5, 2);
    m.sortBias.assign(m.positions.size(), kPalmSortBias);
    for (glm::vec3& p : m.positions) {
        const float t = std::clamp((p.z + size.z * 0.5f) / size.z, 0.0f, 1.0f);
        p.x *= 1.0f - 0.2f * t;
        p.y *= 1.0f - 0.12f * t;
    }
    return m;
}

struct FingerBones {
    const HandPoses::Finger* finger = nullptr;
    std::array<GameObject*, 3> bones{};
};

/// The finger's bones, its skin bound to them while straight, then the bones turned to `pose`.
FingerBones BuildFinger(GameObject& hand, SkinnedMeshRenderer& skin, const HandPoses::Finger& f, const HandPoses::Pose& pose,
                        glm::vec3 back) {
    FingerBones out{&f, {}};
    GameObject* parent = &hand;
    int first = -1;
    for (int i = 0; i < 3; ++i) {
        auto& bone = GameObject::Create(f.name + std::to_string(i + 1), *parent);
        bone.transform().SetLocalPosition(i == 0 ? f.knuckle : glm::vec3(f.length[static_cast<std::size_t>(i - 1)], 0, 0));
        if (i == 0) bone.transform().SetLocalRotation(pose.local[0]);
        const int index = skin.AddBone(bone);
        if (i == 0) first = index;
        out.bones[static_cast<std::size_t>(i)] = &bone;
        parent = &bone;
    }
    skin.AppendPart(first, FingerSkin(f, first, back));
    for (int i = 1; i < 3; ++i) out.bones[static_cast<std::size_t>(i)]->transform().SetLocalRotation(pose.local[static_cast<std::size_t>(i)]);
    return out;
}

/// Every distinct holes string of the catalogue, in catalogue order: the notes' fingerings, then
/// those of their ornaments' steps.
std::vector<std::string> CatalogueFingerings() {
    std::string error;
    const std::vector<Flute> flutes = ResourcesLoader::LoadFlutes(&error);
    if (!error.empty()) Log::Warning("The 3D hands know only the open pose: " + error);
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const Flute& f : flutes)
        for (const Note& n : f.notes)
            for (const NoteVariants& v : n.noteVariants)
                if (!v.holesIndexes.empty() && seen.insert(v.holesIndexes).second) out.push_back(v.holesIndexes);
    // The fingerings that only ornaments use (a cut lifts a finger off a note's fingering).
    for (const Flute& f : flutes)
        for (const Note& n : f.notes)
            for (const NoteOrnament& o : n.ornaments)
                for (const OrnamentStepRecord& s : o.steps)
                    if (!s.holes.empty() && seen.insert(s.holes).second) out.push_back(s.holes);
    return out;
}

Animator::State PoseState(const std::string& name, const std::string& holes, const std::vector<FingerBones>& fingers) {
    Animator::State state{name, {}, HandPoses::kMoveSeconds};
    const auto covers = HandPoses::Covers(holes);
    for (const FingerBones& fb : fingers) {
        if (fb.finger->hole < 0) continue;
        const HandPoses::Pose pose = HandPoses::FingerPose(*fb.finger, covers[static_cast<std::size_t>(fb.finger->hole)]);
        for (int i = 0; i < 3; ++i) state.pose.push_back({fb.bones[static_cast<std::size_t>(i)], pose.local[static_cast<std::size_t>(i)]});
    }
    return state;
}

/// The hands on one family's instrument, with an animator state per fingering of the catalogue.
Manager3dMode::Instrument BuildHands(GameObject& root, const WG::Measures& g, const std::vector<std::string>& fingerings) {
    auto& hands = GameObject::Create("Hands", root);
    auto& skin = GameObject::Create("HandsMesh", hands).AddComponent<SkinnedMeshRenderer>();
    skin.color = kSkin;  // the nails' vertices carry their colour relative to it
    skin.specular = 0.08f;
    skin.shininess = 10;
    GameObject* hand[2] = {&GameObject::Create("HandL", hands), &GameObject::Create("HandR", hands)};
    for (int h = 0; h < 2; ++h) {
        const HandPoses::Palm& palm = HandPoses::Palms(g)[static_cast<std::size_t>(h)];
        auto& bone = GameObject::Create(h == 0 ? "PalmL" : "PalmR", *hand[h]);
        bone.transform().SetLocalPosition(palm.centre);
        bone.transform().SetLocalRotation(palm.rotation);
        skin.AppendRigidPart(skin.AddBone(bone), PalmPiece(palm.size));
    }
    std::vector<FingerBones> fingers;
    for (const HandPoses::Finger& f : HandPoses::Fingers(g))
        fingers.push_back(BuildFinger(*hand[f.side > 0 ? 0 : 1], skin, f, HandPoses::FingerPose(f, HandPoses::Cover::Open),
                                      {0, 0, f.side}));
    for (const HandPoses::Finger& t : HandPoses::Thumbs(g))
        BuildFinger(*hand[t.side > 0 ? 0 : 1], skin, t, HandPoses::ThumbPose(t), {0, 0, -t.side});

    auto& animator = hands.AddComponent<Animator>();
    animator.AddInteger("State");
    animator.AddBool("Action");
    animator.AddBool("Hold");
    animator.AddState(PoseState("None", "", fingers));
    for (const std::string& holes : fingerings) animator.AddState(PoseState(holes, holes, fingers));
    Manager3dMode::Instrument out;
    out.animator = &animator;
    out.handsMesh = &skin;
    return out;
}

/// One family's instrument and hands under `root`, built at the family's own size and scaled
/// to the tin whistle's (see WhistleGeometry::Measures::Scale).
Manager3dMode::Instrument BuildFamily(GameObject& root, const WG::Measures& g, const std::vector<std::string>& fingerings) {
    auto& family = GameObject::Create(std::string(g.family), root);
    family.transform().SetLocalScale(glm::vec3(g.Scale()));
    const Look look = LookOf(g.family);
    auto& whistle = GameObject::Create("Whistle", family);
    AddMesh(GameObject::Create("Body", whistle), WhistleBody(g, look), {1, 1, 1, 1}, look.bodySpecular, 22);
    if (g.fipple) {
        AddMesh(GameObject::Create("Head", whistle), WhistleHead(g, look), {1, 1, 1, 1}, 0.35f, 30);
    } else {
        AddMesh(GameObject::Create("Head", whistle), FluteHead(g, look), {1, 1, 1, 1}, 0.3f, 24);
        // Drawn after the head it lies on: no finger ever covers it.
        AddMesh(GameObject::Create("Embouchure", whistle), FluteEmbouchure(g)).sortBias = -kDecalBias;
    }
    auto& holes = GameObject::Create("Holes", whistle);
    Manager3dMode::Instrument out = BuildHands(family, g, fingerings);
    out.family = std::string(g.family);
    out.root = &family;
    for (int h = 0; h < WG::holeCount; ++h) out.holes.emplace_back(&BuildHole(holes, g, h));
    return out;
}

void BuildInstrument(GameObject& root) {
    auto& mode = root.AddComponent<Manager3dMode>();
    const std::vector<std::string> fingerings = CatalogueFingerings();
    for (const WG::Measures* g : WG::kFamilies) mode.instruments.push_back(BuildFamily(root, *g, fingerings));
    // The tin whistle until the display names the current flute's family.
    for (std::size_t i = 1; i < mode.instruments.size(); ++i) mode.instruments[i].root->SetActive(false);
    const Manager3dMode::Instrument& first = mode.instruments.front();
    mode.holes = first.holes;
    mode._animator = first.animator;
    mode.handsMesh = first.handsMesh;
}

// The panorama button ----------------------------------------------------------------------------

void BuildPanoramaButton(GameObject& root) {
    auto& rt = root.AddComponent<RectTransform>();
    rt.Stretch();
    auto& hit = root.AddComponent<engine::Image>();
    hit.SetColor({1, 1, 1, 0});
    auto& button = root.AddComponent<engine::Button>();
    // In the screen's lower right corner until the screen's layout puts it in the 3D view's.
    auto& chip = ui::Panel(root, "StationChip", {1, 0}, {400, 130}, {-20, 20}, ui::kTealLight);
    button.targetGraphic = &chip;
    ui::Icon(chip.gameObject(), "Flip", 56, {-150, 0});
    ui::Label(chip.gameObject(), "TextPositionCamera3DAlt", {290, 110}, {35, 0}, "", 44, ui::kWhite, TextAnchor::MiddleCenter,
              true);
}

// Camera stations ---------------------------------------------------------------------------------

struct Station {
    glm::vec3 eye, target;
    float fieldOfView;
};

/// Euler angles (degrees; applied z, x, y) that turn +z to look from `eye` at `target`.
glm::vec3 LookAngles(glm::vec3 eye, glm::vec3 target) {
    const glm::vec3 d = glm::normalize(target - eye);
    return {glm::degrees(std::asin(-d.y)), glm::degrees(std::atan2(d.x, d.z)), 0.0f};
}

// The whistle stands at the origin, holes towards -z; the player is on +z, the left hand on +x.
const Station kStations[] = {
    {{0, 0.3f, -44}, {0, 0.3f, 0}, 32},      // I     front, as the 2D pictures show it
    {{4, 26, 17}, {0, -3.0f, 0}, 38},        // II    the player's view, over the mouthpiece
    {{13, 5, -24}, {1.0f, 0.8f, 0}, 28},     // III   the left hand
    {{-13, -3, -24}, {-1.0f, -7.0f, 0}, 28}, // IV    the right hand
    {{42, 2, -8}, {0, 0.3f, 0}, 36},         // V     the side (the player's left)
    {{0, 30, -17}, {0, -1.5f, 0}, 36},       // VI    from above
    {{0, 2, 44}, {0, 0.3f, 0}, 36},          // VII   the back: the thumbs
    {{-24, 8, -34}, {0, -0.5f, 0}, 36},      // Free  moved with the fingers
};

}  // namespace

const WG::Measures& MeasuresOfHole(const GameObject& hole) {
    for (const GameObject* g = &hole; g; g = g->parent())
        for (const WG::Measures* m : WG::kFamilies)
            if (g->name() == m->family) return *m;
    return WG::kTinWhistle;
}

void RegisterTemplates3D(Engine& engine) {
    engine.resources().RegisterTemplate({"3DInstrument", BuildInstrument});
    engine.resources().RegisterTemplate({"ButtonPanorama", BuildPanoramaButton});
}

void Build3dEdition(GameObject& canvas, OutputController& output, const Edition3dParts& parts) {
    // The names the 3D mode looks for when it hides the 2D pictures.
    if (parts.flutePicture) parts.flutePicture->SetName("BtnFlute");
    if (parts.photo) parts.photo->SetName("BtnImgPhoto");
    if (parts.background) parts.background->SetName("BackgroundLeft");
    GameObject& host = parts.chart ? *parts.chart : canvas;

    auto& view = ui::Rect(host, "View3D", {0.5f, 0.5f}, {kView3dWidth, kView3dHeight}, {0, kView3dCentreY});
    // The station label (the display shows it in the 3D edition); it must exist before the stations.
    // Wide enough for the translated "Free" at a readable size; the band beside it is empty.
    auto& label = ui::Label(host, "TextPositionCamera3D", {420, 64}, {0, 0}, "", 50, ui::kTeal, TextAnchor::MiddleRight, true);
    label.GetComponent<RectTransform>()->Place({1, 1}, {420, 64}, {-40, -318});
    output.textPositionCamera3D = &label.gameObject();
    if (parts.aligner) parts.aligner->textPositionCamera3D = label.GetComponent<RectTransform>();

    // The hands' switch shows and hides the hands, and says so; it rides in the view's upper
    // left corner (beside the mouthpiece, clear of the hands), wherever the layout puts the view.
    auto& hands = ui::Button(view.gameObject(), "Btn3Dmode", {0, 1}, {260, 130}, {20, -20}, ui::kTeal);
    ui::PhraseLabel(hands.gameObject(), "Label", {240, 110}, {0, 0}, "Hands", 44, ui::kWhite, TextAnchor::MiddleCenter, true);

    auto& holder = GameObject::Create("Camera3D");
    auto& camera = holder.AddComponent<Camera>();
    camera.orthographic = false;
    camera.nearClipPlane = 1;
    camera.farClipPlane = 300;
    camera.depth = 1;
    camera.backgroundColor = ui::kPaper;
    auto& world = holder.AddComponent<WorldView>();
    world.followRect = &view;
    world.lightDirection = {0.3f, -0.45f, 0.84f};  // mostly from behind the camera: lit at every station
    auto& stations = holder.AddComponent<ControlCamera>();
    for (const Station& s : kStations) {
        stations.panoramaPosiotions.push_back(s.eye);
        stations.panoramaAngel.push_back(LookAngles(s.eye, s.target));
        stations.cameraZoom.push_back(s.fieldOfView);
    }
    stations.main = &holder;
    auto& touch = holder.AddComponent<TouchCamera>();
    touch.SetEnabled(false);
    auto& free = holder.AddComponent<FreeCameraStation>();
    free.stations = &stations;
    free.touch = &touch;
}

}  // namespace scenes

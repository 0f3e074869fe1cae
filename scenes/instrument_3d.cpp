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

constexpr float kTwoPi = glm::two_pi<float>();
// Half the side of the square of tube around each hole that is cut and filled by a ring.
constexpr float kHoleSquare = 0.75f;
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

/// A point round hole `h` on a surface: `offset` along the tube's surface (x) and along its axis (y).
SurfacePoint AroundHole(int h, glm::vec2 offset, float radius = WG::tubeRadius) {
    return OnCylinder(radius, offset.x / WG::tubeRadius, WG::holeY[static_cast<std::size_t>(h)] + offset.y);
}

glm::vec2 RingPoint(int k, float radius) {
    const float a = kTwoPi * static_cast<float>(k) / static_cast<float>(kHolePoints);
    return {radius * std::cos(a), radius * std::sin(a)};
}

glm::vec2 SquarePoint(int k) {
    const glm::vec2 d = RingPoint(k, 1.0f);
    return d * (kHoleSquare / std::max(std::abs(d.x), std::abs(d.y)));
}

Mesh WhistleBody() {
    Mesh m;
    const float r = WG::tubeRadius, strip = kHoleSquare / r;
    // Columns: the front strip through the holes, lined up with the ring points, then the back.
    std::vector<float> thetas;
    for (float s : kSquareSteps) thetas.push_back(s * strip);
    constexpr int kBackColumns = 12;
    for (int k = 1; k <= kBackColumns; ++k)
        thetas.push_back(strip + (kTwoPi - 2 * strip) * static_cast<float>(k) / static_cast<float>(kBackColumns));
    std::set<float> marks{WG::tubeBottom, WG::tubeTop};
    for (float y : WG::holeY)
        for (float s : kSquareSteps) marks.insert(y + s * kHoleSquare);
    const std::vector<float> rows = Rows(marks, 1.0f);
    auto inHoleSquare = [&](float theta, float y) {
        if (std::abs(theta) >= strip) return false;
        return std::any_of(WG::holeY.begin(), WG::holeY.end(), [&](float h) { return std::abs(y - h) < kHoleSquare; });
    };
    Grid(m, thetas, rows, [r](float t, float y) { return OnCylinder(r, t, y); },
         [&](float t, float y) { return inHoleSquare(t, y) ? glm::vec4(0) : kBrass; });
    // Each hole's square is a ring from the hole's edge out to the square's sides.
    for (int h = 0; h < WG::holeCount; ++h)
        for (int k = 0; k < kHolePoints; ++k) {
            const SurfacePoint p[4] = {AroundHole(h, RingPoint(k, WG::holeRadius)), AroundHole(h, RingPoint(k + 1, WG::holeRadius)),
                                       AroundHole(h, SquarePoint(k + 1)), AroundHole(h, SquarePoint(k))};
            std::uint32_t v[4];
            for (int i = 0; i < 4; ++i) v[i] = m.AddVertex(p[i].position, p[i].normal, kBrass);
            m.AddQuad(v[0], v[1], v[2], v[3]);
        }
    // The foot: the end ring, the bore a little way in, dark, and closed so nothing shows through.
    Annulus(m, WG::tubeBottom, WG::boreRadius, r, false, kBrass);
    constexpr float kBoreDepth = 1.2f;
    Mesh bore = Mesh::Cylinder(WG::boreRadius, kBoreDepth, 24, 1, false);
    bore.FlipFaces();
    bore.SetColor(kBore);
    m.Append(bore, glm::translate(glm::mat4(1.0f), {0, WG::tubeBottom + kBoreDepth * 0.5f, 0}));
    Annulus(m, WG::tubeBottom + kBoreDepth, 0.0f, WG::boreRadius, false, kBore);
    m.OrientFacesToNormals();
    return m;
}

Mesh WhistleHead() {
    Mesh m;
    const float bottom = WG::headBottom, shoulder = WG::headShoulder, top = WG::headTop;
    const float round = top - 0.28f;   // where the top edge starts to round off
    const float flatDepth = 0.62f;     // the mouthpiece is flatter front to back than it is wide
    auto radius = [=](float y) {
        if (y <= shoulder) return WG::headRadius;
        if (y <= round) return glm::mix(WG::headRadius, WG::headTipRadius, (y - shoulder) / (round - shoulder));
        const float u = std::clamp((y - round) / (top - round), 0.0f, 1.0f);
        return WG::headTipRadius - 0.14f * (1.0f - std::sqrt(1.0f - u * u));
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
    const float window = WG::windowHalfWidth / WG::headRadius;
    std::vector<float> thetas{-window, -window * 0.5f, 0.0f, window * 0.5f, window};
    constexpr int kBackColumns = 20;
    for (int k = 1; k <= kBackColumns; ++k)
        thetas.push_back(window + (kTwoPi - 2 * window) * static_cast<float>(k) / static_cast<float>(kBackColumns));
    std::vector<float> rows = Rows({bottom, WG::rampBottom, WG::bladeY, WG::windowTop, shoulder, round}, 0.8f);
    for (float u : {0.45f, 0.75f, 0.92f, 1.0f}) rows.push_back(round + (top - round) * u);
    Grid(m, thetas, rows, shape, [=](float t, float y) {
        if (std::abs(t) < window && y > WG::bladeY && y < WG::windowTop) return kWindow;
        if (std::abs(t) < window && y > WG::rampBottom && y < WG::bladeY) return kRamp;
        return kHeadGreen;
    });
    // The top: a flat cap round the windway's slot.
    const glm::vec3 up{0, 1, 0};
    const glm::vec3 centre{0, top, 0};
    const std::uint32_t slotCentre = m.AddVertex(centre, up, kWindow);
    for (std::size_t i = 0; i + 1 < thetas.size(); ++i) {
        const glm::vec3 o0 = point(thetas[i], top), o1 = point(thetas[i + 1], top);
        const glm::vec3 s0 = centre + (o0 - centre) * glm::vec3(0.55f, 1, 0.32f), s1 = centre + (o1 - centre) * glm::vec3(0.55f, 1, 0.32f);
        const std::uint32_t a = m.AddVertex(s0, up, kHeadGreen), b = m.AddVertex(o0, up, kHeadGreen),
                            c = m.AddVertex(o1, up, kHeadGreen), d = m.AddVertex(s1, up, kHeadGreen);
        m.AddQuad(a, b, c, d);
        m.AddTriangle(slotCentre, m.AddVertex(s0, up, kWindow), m.AddVertex(s1, up, kWindow));
    }
    // Where the head sits on the tube.
    Annulus(m, bottom, WG::tubeRadius, WG::headRadius, false, kHeadGreen);
    m.OrientFacesToNormals();
    return m;
}

/// A disc over hole h's circle (or its upper half), made of a fan out to `inner` × the hole's
/// radius and, with `ring`, a ring from there to the edge, lifted off the tube by `lift`, in
/// the space of the hole's object (origin on the tube's front at the hole's centre). A marker's
/// fan lies exactly over the hole's fan, so the sort puts it on top from every side.
Mesh HoleDisc(int h, float lift, int points, float inner, bool ring, glm::vec4 centreColor, glm::vec4 rimColor) {
    Mesh m;
    const glm::vec3 origin{0, WG::holeY[static_cast<std::size_t>(h)], -WG::tubeRadius};
    auto vertex = [&](glm::vec2 offset, glm::vec4 color) {
        const SurfacePoint p = AroundHole(h, offset, WG::tubeRadius + lift);
        return m.AddVertex(p.position - origin, p.normal, color);
    };
    const std::uint32_t centre = vertex({0, 0}, centreColor);
    const glm::vec4 innerColor = glm::mix(centreColor, rimColor, inner);
    for (int k = 0; k <= points; ++k) {
        vertex(RingPoint(k, inner * WG::holeRadius), innerColor);
        if (k > 0) m.AddTriangle(centre, centre + static_cast<std::uint32_t>(k), centre + static_cast<std::uint32_t>(k) + 1);
    }
    if (ring)
        for (int k = 0; k < points; ++k) {
            const std::uint32_t a = vertex(RingPoint(k, inner * WG::holeRadius), innerColor),
                                b = vertex(RingPoint(k + 1, inner * WG::holeRadius), innerColor),
                                c = vertex(RingPoint(k + 1, WG::holeRadius), rimColor), d = vertex(RingPoint(k, WG::holeRadius), rimColor);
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
GameObject& BuildHole(GameObject& parent, int h) {
    auto& hole = GameObject::Create("Hole" + std::to_string(h), parent);
    hole.transform().SetLocalPosition({0, WG::holeY[static_cast<std::size_t>(h)], -WG::tubeRadius});
    AddMesh(GameObject::Create("Open", hole), HoleDisc(h, 0.0f, kHolePoints, kMarkerSize, true, kHole, kHoleWall)).sortBias = kDecalBias;
    auto& closed = GameObject::Create("Closed", hole);
    AddMesh(GameObject::Create("Half", closed), HoleDisc(h, kMarkerLift, kHolePoints / 2, kMarkerSize, false, ui::kMarker, ui::kMarker), {1, 1, 1, 1}, 0.3f)
        .sortBias = kDecalBias;
    AddMesh(GameObject::Create("Full", closed), HoleDisc(h, kMarkerLift, kHolePoints, kMarkerSize, false, ui::kMarker, ui::kMarker), {1, 1, 1, 1}, 0.3f)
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

void BuildHands(GameObject& root, Manager3dMode& mode) {
    auto& hands = GameObject::Create("Hands", root);
    auto& skin = GameObject::Create("HandsMesh", hands).AddComponent<SkinnedMeshRenderer>();
    skin.color = kSkin;  // the nails' vertices carry their colour relative to it
    skin.specular = 0.08f;
    skin.shininess = 10;
    GameObject* hand[2] = {&GameObject::Create("HandL", hands), &GameObject::Create("HandR", hands)};
    for (int h = 0; h < 2; ++h) {
        const HandPoses::Palm& palm = HandPoses::Palms()[static_cast<std::size_t>(h)];
        auto& bone = GameObject::Create(h == 0 ? "PalmL" : "PalmR", *hand[h]);
        bone.transform().SetLocalPosition(palm.centre);
        bone.transform().SetLocalRotation(palm.rotation);
        skin.AppendRigidPart(skin.AddBone(bone), PalmPiece(palm.size));
    }
    std::vector<FingerBones> fingers;
    for (const HandPoses::Finger& f : HandPoses::Fingers())
        fingers.push_back(BuildFinger(*hand[f.side > 0 ? 0 : 1], skin, f, HandPoses::FingerPose(f, HandPoses::Cover::Open),
                                      {0, 0, f.side}));
    for (const HandPoses::Finger& t : HandPoses::Thumbs())
        BuildFinger(*hand[t.side > 0 ? 0 : 1], skin, t, HandPoses::ThumbPose(t), {0, 0, -t.side});

    auto& animator = hands.AddComponent<Animator>();
    animator.AddInteger("State");
    animator.AddBool("Action");
    animator.AddBool("Hold");
    animator.AddState(PoseState("None", "", fingers));
    for (const std::string& holes : CatalogueFingerings()) animator.AddState(PoseState(holes, holes, fingers));
    mode._animator = &animator;
    mode.handsMesh = &skin;
}

void BuildInstrument(GameObject& root) {
    auto& mode = root.AddComponent<Manager3dMode>();
    auto& whistle = GameObject::Create("Whistle", root);
    AddMesh(GameObject::Create("Body", whistle), WhistleBody(), {1, 1, 1, 1}, 0.55f, 22);
    AddMesh(GameObject::Create("Head", whistle), WhistleHead(), {1, 1, 1, 1}, 0.35f, 30);
    auto& holes = GameObject::Create("Holes", whistle);
    for (int h = 0; h < WG::holeCount; ++h) mode.holes.emplace_back(&BuildHole(holes, h));
    BuildHands(root, mode);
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
    auto& label = ui::Label(chip.gameObject(), "TextPositionCamera3DAlt", {290, 110}, {35, 0}, "", 44, ui::kWhite,
                            TextAnchor::MiddleCenter, true);
    label.minFontSize = 24;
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
    auto& label = ui::Label(host, "TextPositionCamera3D", {220, 64}, {0, 0}, "", 50, ui::kTeal, TextAnchor::MiddleRight, true);
    label.GetComponent<RectTransform>()->Place({1, 1}, {220, 64}, {-40, -318});
    output.textPositionCamera3D = &label.gameObject();
    if (parts.aligner) parts.aligner->textPositionCamera3D = label.GetComponent<RectTransform>();

    // The hands' switch shows and hides the hands, and says so; it rides in the view's upper
    // left corner (beside the mouthpiece, clear of the hands), wherever the layout puts the view.
    auto& hands = ui::Button(view.gameObject(), "Btn3Dmode", {0, 1}, {260, 130}, {20, -20}, ui::kTeal);
    const std::string handsLabel = Engine::Current().localization().Text("Hands");
    ui::Label(hands.gameObject(), "Label", {240, 110}, {0, 0}, handsLabel.empty() ? "Hands" : handsLabel, 44, ui::kWhite,
              TextAnchor::MiddleCenter, true)
        .minFontSize = 24;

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

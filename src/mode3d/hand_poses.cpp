#include "mode3d/hand_poses.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "mode3d/whistle_geometry.h"

namespace {

using Finger = HandPoses::Finger;
using Pose = HandPoses::Pose;

// The hole lies a little before the middle of the last bone, so the tip reaches well past it.
constexpr float kPadFraction = 0.45f;
// Bends of the closed pose, degrees: at the middle and the last joint; the knuckles are placed
// so that a finger bent this way puts its pad on its hole.
constexpr float kMiddleBend = 40.0f, kLastBend = 25.0f;
// An open finger: lifted at the knuckle, its other joints bent less.
constexpr float kLiftDegrees = 13.0f, kOpenBendScale = 0.6f;
// A little finger rests further off, curled.
constexpr float kRestLiftDegrees = 24.0f, kRestBendScale = 1.1f;
// The thumbs' pads press on the back of the tube between the first two holes of their hand.
constexpr float kThumbCmcX = 3.7f, kThumbCmcZ = 7.2f, kThumbCmcBelow = 1.3f;

glm::vec3 Planar(float degrees) {
    const float a = glm::radians(degrees);
    return {std::cos(a), 0.0f, std::sin(a)};
}

float SignedAngle(glm::vec3 a, glm::vec3 b, glm::vec3 axis) { return std::atan2(glm::dot(glm::cross(a, b), axis), glm::dot(a, b)); }

/// The bone's rotation: +x along the bone, +y the hinge.
glm::quat Frame(glm::vec3 along, glm::vec3 hinge) { return glm::quat_cast(glm::mat3(along, hinge, glm::cross(along, hinge))); }

float AxisDistance(glm::vec3 p) { return std::hypot(p.x, p.z); }

Pose Build(const Finger& f, const std::array<glm::vec3, 3>& dirs, glm::vec3 hinge) {
    Pose pose;
    pose.joints[0] = f.knuckle;
    std::array<glm::quat, 3> world;
    for (int i = 0; i < 3; ++i) {
        pose.joints[i + 1] = pose.joints[i] + dirs[i] * f.length[i];
        world[i] = Frame(dirs[i], hinge);
    }
    pose.local = {world[0], glm::inverse(world[0]) * world[1], glm::inverse(world[1]) * world[2]};
    return pose;
}

/// The two-bone reach from the knuckle to the last joint `last`, the last bone along `tip`.
Pose Reach(const Finger& f, glm::vec3 last, glm::vec3 tip) {
    const glm::vec3 m = f.knuckle;
    glm::vec3 hinge = glm::cross(last - m, tip);
    hinge = glm::length(hinge) > 1e-6f ? glm::normalize(hinge) : glm::vec3(0, 1, 0);
    if (hinge.y < 0) hinge = -hinge;
    tip = glm::normalize(tip - hinge * glm::dot(tip, hinge));
    const float l1 = f.length[0], l2 = f.length[1];
    const glm::vec3 e1 = glm::length(last - m) > 1e-6f ? glm::normalize(last - m) : tip;
    const glm::vec3 e2 = glm::cross(hinge, e1);
    // Out of reach: as close as the bones allow, along the same line.
    const float d = std::clamp(glm::length(last - m), std::abs(l1 - l2) + 1e-4f, l1 + l2 - 1e-4f);
    const float a = (l1 * l1 - l2 * l2 + d * d) / (2 * d);
    const float h = std::sqrt(std::max(0.0f, l1 * l1 - a * a));
    const glm::vec3 p1 = m + e1 * a + e2 * h, p2 = m + e1 * a - e2 * h;
    const glm::vec3 middle = AxisDistance(p1) >= AxisDistance(p2) ? p1 : p2;  // bends away from the tube
    const glm::vec3 end = m + e1 * d;
    return Build(f, {glm::normalize(middle - m), glm::normalize(end - middle), tip}, hinge);
}

/// Where the last joint must be for the pad to lie at `pad` on the tube, and the tip's way.
Pose OnTube(const Finger& f, float padY, float surfaceZ) {
    const glm::vec3 tip{-f.side, 0, 0};
    const glm::vec3 pad{0, padY, surfaceZ};
    return Reach(f, pad - tip * (kPadFraction * f.length[2]), tip);
}

float FrontPadZ(const Finger& f) { return -(f.surface + f.radius[2] + HandPoses::kPadGap); }

Pose Lifted(const Finger& f, float liftDegrees, float bendScale) {
    const Pose closed = OnTube(f, f.y, FrontPadZ(f));
    std::array<glm::vec3, 3> dirs;
    for (int i = 0; i < 3; ++i) dirs[i] = glm::normalize(closed.joints[i + 1] - closed.joints[i]);
    const glm::vec3 hinge = glm::normalize(glm::mat3_cast(closed.local[0])[1]);
    const float bend1 = SignedAngle(dirs[0], dirs[1], hinge), bend2 = SignedAngle(dirs[1], dirs[2], hinge);
    // Lift the way that takes the last joint away from the tube.
    auto lift = [&](float sign) {
        std::array<glm::vec3, 3> d;
        d[0] = glm::angleAxis(sign * glm::radians(liftDegrees), hinge) * dirs[0];
        d[1] = glm::angleAxis(bend1 * bendScale, hinge) * d[0];
        d[2] = glm::angleAxis(bend2 * bendScale, hinge) * d[1];
        return d;
    };
    const auto up = lift(1.0f), down = lift(-1.0f);
    auto lastJoint = [&](const std::array<glm::vec3, 3>& d) { return f.knuckle + d[0] * f.length[0] + d[1] * f.length[1]; };
    return Build(f, AxisDistance(lastJoint(up)) >= AxisDistance(lastJoint(down)) ? up : down, hinge);
}

Finger MakeFinger(std::string name, int hole, float side, float y, std::array<float, 3> length, std::array<float, 3> radius,
                  float surface) {
    Finger f{std::move(name), hole, side, y, length, radius, {}, surface};
    // The knuckle, back from the pad along the bones of the closed pose (left hand; mirrored).
    const glm::vec3 last{kPadFraction * length[2], y, FrontPadZ(f)};
    const glm::vec3 k = last - Planar(180 + kLastBend) * length[1] - Planar(180 + kLastBend + kMiddleBend) * length[0];
    f.knuckle = {side * k.x, y, k.z};
    return f;
}

}  // namespace

namespace {
/// One entry per family, made on first use (the frame thread is the only caller).
template <class T, class Make>
const T& PerFamily(const WhistleGeometry::Measures& m, Make make) {
    static std::map<std::string_view, T> made;
    auto it = made.find(m.family);
    if (it == made.end()) it = made.emplace(m.family, make(m)).first;
    return it->second;
}
}  // namespace

const std::vector<HandPoses::Finger>& HandPoses::Fingers(const WhistleGeometry::Measures& m) {
    return PerFamily<std::vector<Finger>>(m, [](const WhistleGeometry::Measures& g) {
        const auto& y = g.holeY;
        const std::array<float, 3> index{3.8f, 2.3f, 1.9f}, middle{4.1f, 2.6f, 2.0f}, ring{3.9f, 2.4f, 1.9f},
            little{3.1f, 1.8f, 1.6f};
        const std::array<float, 3> indexR{0.72f, 0.69f, 0.66f}, middleR{0.74f, 0.71f, 0.68f}, ringR{0.70f, 0.67f, 0.64f},
            littleR{0.62f, 0.59f, 0.56f};
        auto finger = [&](const char* name, int hole, float side, float at, std::array<float, 3> length, std::array<float, 3> radius) {
            return MakeFinger(name, hole, side, at, length, radius, g.RadiusAt(at));
        };
        return std::vector<Finger>{
            finger("IndexL", 0, 1, y[0], index, indexR),
            finger("MiddleL", 1, 1, y[1], middle, middleR),
            finger("RingL", 2, 1, y[2], ring, ringR),
            finger("IndexR", 3, -1, y[3], index, indexR),
            finger("MiddleR", 4, -1, y[4], middle, middleR),
            finger("RingR", 5, -1, y[5], ring, ringR),
            finger("LittleL", -1, 1, y[2] - 1.75f, little, littleR),
            finger("LittleR", -1, -1, y[5] - 1.75f, little, littleR),
        };
    });
}

const std::array<HandPoses::Finger, 2>& HandPoses::Thumbs(const WhistleGeometry::Measures& m) {
    return PerFamily<std::array<Finger, 2>>(m, [](const WhistleGeometry::Measures& g) {
        const auto& y = g.holeY;
        std::array<Finger, 2> t;
        const float pads[2] = {(y[0] + y[1]) * 0.5f, (y[3] + y[4]) * 0.5f};
        for (int i = 0; i < 2; ++i) {
            const float side = i == 0 ? 1.0f : -1.0f;
            // The thumb's root keeps its place beside the tube's surface, whatever the bore.
            const float wider = g.RadiusAt(pads[i]) - WhistleGeometry::kTinWhistle.tubeRadius;
            t[static_cast<std::size_t>(i)] = {i == 0 ? "ThumbL" : "ThumbR", -1, side, pads[i], {3.4f, 2.9f, 2.4f},
                                              {0.86f, 0.8f, 0.75f},
                                              {side * (kThumbCmcX + wider), pads[i] - kThumbCmcBelow, kThumbCmcZ + wider},
                                              g.RadiusAt(pads[i])};
        }
        return t;
    });
}

const std::array<HandPoses::Palm, 2>& HandPoses::Palms(const WhistleGeometry::Measures& m) {
    return PerFamily<std::array<Palm, 2>>(m, [](const WhistleGeometry::Measures& g) {
        std::array<Palm, 2> p;
        for (int hand = 0; hand < 2; ++hand) {
            const float side = hand == 0 ? 1.0f : -1.0f;
            glm::vec3 mean(0.0f);
            float top = -1e9f, bottom = 1e9f;
            int count = 0;
            for (const Finger& f : Fingers(g)) {
                if (f.side != side) continue;
                mean += f.knuckle;
                top = std::max(top, f.y);
                bottom = std::min(bottom, f.y);
                ++count;
            }
            mean /= static_cast<float>(count);
            const glm::vec3 size{2.3f, top - bottom + 1.5f, 7.0f};
            // The knuckles sit in the palm's front edge; the palm runs back to the wrist.
            p[static_cast<std::size_t>(hand)] = {{mean.x, (top + bottom) * 0.5f, mean.z + size.z * 0.5f - 0.5f}, size, {1, 0, 0, 0}};
        }
        return p;
    });
}

std::array<HandPoses::Cover, 6> HandPoses::Covers(const std::string& holes) {
    std::array<Cover, 6> covers;
    covers.fill(Cover::Open);
    std::vector<int> closed;
    std::size_t start = 0;
    while (!holes.empty()) {
        const std::size_t space = holes.find(' ', start);
        const std::string token = holes.substr(start, space == std::string::npos ? std::string::npos : space - start);
        if (!token.empty() && token[0] >= '0' && token[0] <= '5') {
            const int hole = token[0] - '0';
            if (token.size() == 1)
                closed.push_back(hole);
            else
                covers[static_cast<std::size_t>(hole)] = Cover::Half;
        }
        if (space == std::string::npos) break;
        start = space + 1;
    }
    for (int hole : closed) covers[static_cast<std::size_t>(hole)] = Cover::Closed;
    return covers;
}

HandPoses::Pose HandPoses::FingerPose(const Finger& finger, Cover cover) {
    if (finger.hole < 0) return Lifted(finger, kRestLiftDegrees, kRestBendScale);
    switch (cover) {
        case Cover::Closed: return OnTube(finger, finger.y, FrontPadZ(finger));
        case Cover::Half: return OnTube(finger, finger.y + finger.radius[2], FrontPadZ(finger));
        case Cover::Open: break;
    }
    return Lifted(finger, kLiftDegrees, kOpenBendScale);
}

HandPoses::Pose HandPoses::ThumbPose(const Finger& thumb) {
    return OnTube(thumb, thumb.y, thumb.surface + thumb.radius[2] + kPadGap);
}

glm::vec3 HandPoses::PadPoint(const Finger& finger, const Pose& pose) {
    const glm::vec3 along = glm::normalize(pose.joints[3] - pose.joints[2]);
    return pose.joints[2] + along * (kPadFraction * finger.length[2]);
}

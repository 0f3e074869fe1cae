// The hand poses: computed from the holes string, each finger covers, half covers or leaves its
// hole as the string says, and bends as a finger can.
#include <gtest/gtest.h>

#include <cmath>

#include "mode3d/hand_poses.h"
#include "mode3d/whistle_geometry.h"

namespace {
using Cover = HandPoses::Cover;
namespace WG = WhistleGeometry;
constexpr Cover O = Cover::Open, H = Cover::Half, C = Cover::Closed;

TEST(HandPosesCovers, FollowTheGrammarOfHolesStrings) {
    struct Case {
        const char* holes;
        std::array<Cover, 6> covers;
    };
    const Case cases[] = {
        {"", {O, O, O, O, O, O}},
        {"1 2 5h 0", {C, C, C, O, O, H}},
        {"3h", {O, O, O, H, O, O}},
        {"10", {O, H, O, O, O, O}},      // a long token: half-closed hole 1
        {"4 4h", {O, O, O, O, C, O}},    // closed wins over half
        {"4h 4h", {O, O, O, O, H, O}},
        {"0 1 2 3 4 5", {C, C, C, C, C, C}},
        {"7 2", {O, O, C, O, O, O}},     // no finger for hole 7
        {"x 2  3", {O, O, C, C, O, O}},  // a bad token and an empty one are skipped
    };
    for (const Case& c : cases) EXPECT_EQ(HandPoses::Covers(c.holes), c.covers) << '"' << c.holes << '"';
}

const HandPoses::Finger& FingerOnHole(int hole, const WG::Measures& g = WG::kTinWhistle) {
    for (const auto& f : HandPoses::Fingers(g))
        if (f.hole == hole) return f;
    throw std::logic_error("no finger");
}

float AxisDistance(glm::vec3 p) { return std::hypot(p.x, p.z); }

/// Where a finger's pad must press: over its hole, on the front of the family's tube there, a
/// pad's radius out.
glm::vec3 PadOnTube(const WG::Measures& g, const HandPoses::Finger& f, float y) {
    return {0, y, -(g.RadiusAt(g.holeY[static_cast<std::size_t>(f.hole)]) + f.radius[2] + HandPoses::kPadGap)};
}

TEST(HandPoses, TheFingersOfEachHandLieOnTheirHolesInHoleOrderOnEveryFamilysInstrument) {
    // Left index, middle, ring on holes 0-2 from the player's left (+x); the right hand's on 3-5.
    for (const WG::Measures* g : WG::kFamilies)
        for (int hole = 0; hole < 6; ++hole) {
            const auto& f = FingerOnHole(hole, *g);
            SCOPED_TRACE(std::string(g->family) + " " + f.name);
            EXPECT_EQ(f.side, hole < 3 ? 1.0f : -1.0f);
            EXPECT_EQ(f.y, g->holeY[static_cast<std::size_t>(hole)]);
            EXPECT_GT(f.knuckle.x * f.side, g->tubeRadius);
        }
}

TEST(HandPoses, AClosedHoleHasThePadOnItsCentreAndTheLastBoneAcrossEveryFamilysTube) {
    for (const WG::Measures* g : WG::kFamilies)
        for (int hole = 0; hole < 6; ++hole) {
            const auto& f = FingerOnHole(hole, *g);
            SCOPED_TRACE(std::string(g->family) + " " + f.name);
            const auto pose = HandPoses::FingerPose(f, C);
            EXPECT_LT(glm::length(HandPoses::PadPoint(f, pose) - PadOnTube(*g, f, f.y)), 1e-3f);
            const glm::vec3 last = glm::normalize(pose.joints[3] - pose.joints[2]);
            EXPECT_NEAR(last.x, -f.side, 1e-3f);  // towards the other hand, along the tube's front
        }
}

TEST(HandPoses, AHalfClosedHoleHasTheFingerSlidUpSoItsLowerEdgeCrossesTheCentre) {
    for (const WG::Measures* g : WG::kFamilies)
        for (int hole = 0; hole < 6; ++hole) {
            const auto& f = FingerOnHole(hole, *g);
            SCOPED_TRACE(std::string(g->family) + " " + f.name);
            const auto pose = HandPoses::FingerPose(f, H);
            const glm::vec3 pad = HandPoses::PadPoint(f, pose);
            EXPECT_LT(glm::length(pad - PadOnTube(*g, f, f.y + f.radius[2])), 1e-3f);
            EXPECT_NEAR(pad.y - f.radius[2], g->holeY[static_cast<std::size_t>(hole)], 1e-3f);
        }
}

TEST(HandPoses, AnOpenHoleHasTheFingerLiftedWellOffTheTube) {
    for (int hole = 0; hole < 6; ++hole) {
        const auto& f = FingerOnHole(hole);
        SCOPED_TRACE(f.name);
        const auto pose = HandPoses::FingerPose(f, O);
        // Every point of the last bone's axis is at least a centimetre farther out than a pad on
        // the tube would be.
        for (float t = 0; t <= 1.0f; t += 0.1f)
            EXPECT_GT(AxisDistance(glm::mix(pose.joints[2], pose.joints[3], t)), WG::kTinWhistle.tubeRadius + f.radius[2] + 1.0f);
    }
}

TEST(HandPoses, BonesKeepTheirLengthsAndTheirRotationsPlaceTheJoints) {
    std::vector<HandPoses::Finger> all = HandPoses::Fingers();
    all.insert(all.end(), HandPoses::Thumbs().begin(), HandPoses::Thumbs().end());
    for (const auto& f : all)
        for (Cover cover : {O, H, C}) {
            SCOPED_TRACE(f.name);
            const auto pose = f.name.rfind("Thumb", 0) == 0 ? HandPoses::ThumbPose(f) : HandPoses::FingerPose(f, cover);
            // The bones as the animator turns them: each bone's +x, scaled by its length, from its start.
            glm::quat world(1, 0, 0, 0);
            glm::vec3 at = f.knuckle;
            EXPECT_LT(glm::length(pose.joints[0] - f.knuckle), 1e-4f);
            for (int i = 0; i < 3; ++i) {
                world = world * pose.local[static_cast<std::size_t>(i)];
                at += world * glm::vec3(f.length[static_cast<std::size_t>(i)], 0, 0);
                EXPECT_LT(glm::length(at - pose.joints[static_cast<std::size_t>(i) + 1]), 1e-3f);
            }
        }
}

TEST(HandPoses, FingersBendTowardsTheTubeAsFingersDoAndNeverThroughIt) {
    std::vector<HandPoses::Finger> all = HandPoses::Fingers();
    all.insert(all.end(), HandPoses::Thumbs().begin(), HandPoses::Thumbs().end());
    for (const auto& f : all)
        for (Cover cover : {O, H, C}) {
            SCOPED_TRACE(f.name + " cover " + std::to_string(static_cast<int>(cover)));
            const bool thumb = f.name.rfind("Thumb", 0) == 0;
            const auto pose = thumb ? HandPoses::ThumbPose(f) : HandPoses::FingerPose(f, cover);
            const glm::vec3 hinge = glm::mat3_cast(pose.local[0])[1];
            std::array<glm::vec3, 3> d;
            for (int i = 0; i < 3; ++i) d[i] = glm::normalize(pose.joints[i + 1] - pose.joints[i]);
            auto bend = [&](int i) {
                return glm::degrees(std::atan2(glm::dot(glm::cross(d[i], d[i + 1]), hinge), glm::dot(d[i], d[i + 1])));
            };
            const float b1 = bend(0), b2 = bend(1);
            EXPECT_GE(b1 * b2, 0.0f) << b1 << " then " << b2;  // both joints bend the same way
            EXPECT_LE(std::abs(b1), 100.0f);
            EXPECT_LE(std::abs(b2), 90.0f);
            for (int i = 0; i < 3; ++i)
                for (float t = 0; t <= 1.0f; t += 0.05f) {
                    const glm::vec3 p = glm::mix(pose.joints[i], pose.joints[i + 1], t);
                    EXPECT_GE(AxisDistance(p), WG::kTinWhistle.tubeRadius + f.radius[static_cast<std::size_t>(i)] * 0.9f) << "bone " << i;
                }
        }
}

}  // namespace

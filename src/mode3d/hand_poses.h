#pragma once
// HandPoses: the hands' rig and the finger poses of a holes string, computed, not hand-made.
//
//   Fingers / Thumbs / Palms   the rig on one family's instrument, in its axes (see
//                              whistle_geometry.h): left
//                              index, middle, ring on holes 0-2 and right index, middle, ring
//                              on holes 3-5, in hole order, then the two little fingers
//   Covers                     how a holes string covers each of the six holes
//   Pose                       the three bone rotations of a finger for a cover:
//                                Closed  the pad of the last bone lies on the hole's centre
//                                Half    the finger is slid up by the last bone's radius, so
//                                        its lower edge crosses the hole's centre (as the 2D
//                                        pictures show it)
//                                Open    the finger of the closed pose lifted off the tube
//                              Closed and Half are solved as a two-bone reach (the last bone
//                              lies along the tube's surface, across it); the middle joint
//                              bends away from the tube.
//   ThumbPose                  the thumb's pad behind the tube, holding it
//
// A finger's bones: bone 0 starts at its knuckle, bone 1 at bone 0's end (its local +x), bone
// 2 at bone 1's end. Local +x runs along the bone, local +y is the joint's hinge axis. Bone 0's
// rotation is in the instrument's axes, so its parent must not be turned against them.

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "mode3d/whistle_geometry.h"

class HandPoses {
public:
    enum class Cover { Open, Half, Closed };

    struct Finger {
        std::string name;            ///< bone names start with it ("IndexL")
        int hole = -1;               ///< the hole it covers; -1 for a finger that only rests
        float side = 1;              ///< +1 the left hand (on +x), -1 the right hand
        float y = 0;                 ///< height of its hole, or where it rests
        std::array<float, 3> length{};
        std::array<float, 3> radius{};
        glm::vec3 knuckle{0};        ///< where bone 0 starts
        float surface = 0;           ///< radius of the tube where the pad rests
    };
    struct Pose {
        std::array<glm::quat, 3> local;   ///< bone 0 in the instrument's axes, the others in their parent's
        std::array<glm::vec3, 4> joints;  ///< where each bone starts, and the finger's tip
    };
    struct Palm {
        glm::vec3 centre{0};
        glm::vec3 size{0};  ///< thickness (x), width (y), length (z) before it is turned
        glm::quat rotation{1, 0, 0, 0};
    };

    /// Seconds the fingers take to reach a new pose.
    static constexpr float kMoveSeconds = 0.15f;
    /// How far above the tube a pad rests (centimetres): no sorting fight with the holes.
    static constexpr float kPadGap = 0.02f;

    /// The rig on one family's instrument (the tin whistle's by default).
    static const std::vector<Finger>& Fingers(const WhistleGeometry::Measures& m = WhistleGeometry::kTinWhistle);
    static const std::array<Finger, 2>& Thumbs(const WhistleGeometry::Measures& m = WhistleGeometry::kTinWhistle);
    static const std::array<Palm, 2>& Palms(const WhistleGeometry::Measures& m = WhistleGeometry::kTinWhistle);

    /// Hole covers of a holes string: tokens cut at single spaces; a one-character digit is a
    /// closed hole, a longer token a half-closed hole named by its first digit; closed wins
    /// over half. Empty tokens, tokens not starting with a digit and holes above 5 are skipped.
    static std::array<Cover, 6> Covers(const std::string& holes);
    static Pose FingerPose(const Finger& finger, Cover cover);
    static Pose ThumbPose(const Finger& thumb);
    /// The point of the last bone's axis that lies over the hole in the closed pose.
    static glm::vec3 PadPoint(const Finger& finger, const Pose& pose);
};

#pragma once
// WhistleGeometry: the measures of the 3D whistle, shared by its model and the hands' poses.
//
// Units are centimetres. The instrument's own axes: y along the tube, mouthpiece up; the holes
// look along -z (towards the audience); the player stands on +z, so the player's left is +x.
// The measures are those of the 2D instrument picture (360 x 1080 pixels, resources/UI), taken
// at 0.023 cm a pixel about the picture's centre, so both editions show the same whistle.

#include <array>

namespace WhistleGeometry {
inline constexpr float kCmPerPixel = 0.023f;
/// A height of the 2D picture (pixels from its top) on the 3D tube.
constexpr float FromPicture(float pixelY) { return (540.0f - pixelY) * kCmPerPixel; }

inline constexpr float tubeRadius = 42 * kCmPerPixel;
inline constexpr float boreRadius = 34 * kCmPerPixel;
inline constexpr float tubeTop = FromPicture(300);  ///< hidden inside the head
inline constexpr float tubeBottom = FromPicture(1056);
inline constexpr float holeRadius = 24 * kCmPerPixel;
inline constexpr int holeCount = 6;
inline constexpr std::array<float, holeCount> holeY{FromPicture(410), FromPicture(510), FromPicture(610),
                                                    FromPicture(750), FromPicture(850), FromPicture(950)};

inline constexpr float headRadius = 50 * kCmPerPixel;
inline constexpr float headTipRadius = 40 * kCmPerPixel;
inline constexpr float headTop = FromPicture(24);
inline constexpr float headShoulder = FromPicture(140);
inline constexpr float headBottom = FromPicture(330);
inline constexpr float windowHalfWidth = 20 * kCmPerPixel;
inline constexpr float windowTop = FromPicture(214);
inline constexpr float bladeY = FromPicture(248);
inline constexpr float rampBottom = FromPicture(282);
}  // namespace WhistleGeometry

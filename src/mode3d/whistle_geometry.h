#pragma once
// WhistleGeometry: the measures of each family's 3D instrument, shared by its model and the
// hands' poses.
//
// Units are centimetres. The instrument's own axes: y along the tube, mouthpiece up; the holes
// look along -z (towards the audience); the player stands on +z, so the player's left is +x.
// The measures are those of the family's 2D instrument picture (360 x 1080 pixels, resources/UI,
// drawn by tools/pictures), taken at the family's centimetres a pixel about the picture's
// centre, so both editions show the same instrument. A larger instrument is drawn at more
// centimetres a pixel; the 3D edition shows it at the tin whistle's size on screen (Scale), so
// the hands beside it look as much smaller as the instrument is larger.
//
// Every family holds its six holes on one straight tube; a flute's body may narrow towards its
// foot (a cone: RadiusAt). A whistle's head holds the windway, window and blade (fipple); a
// flute's head joint has the embouchure hole and a crown instead.

#include <array>
#include <string_view>

namespace WhistleGeometry {
inline constexpr float kCmPerPixel = 0.023f;  ///< the tin whistle's, and the 3D edition's on screen
inline constexpr int holeCount = 6;

struct Measures {
    std::string_view family;  ///< one of FLUTE_FAMILIES
    float cmPerPixel;
    bool fipple;              ///< a whistle's head; false: a flute's head joint
    float tubeRadius;         ///< the body at its top
    float footRadius;         ///< the body at its foot (equal for a cylinder)
    float boreRadius;         ///< seen at the foot
    float tubeTop, tubeBottom;
    float holeRadius;
    std::array<float, holeCount> holeY;
    // A whistle's head.
    float headRadius, headTipRadius, headTop, headShoulder, headBottom;
    float windowHalfWidth, windowTop, bladeY, rampBottom;
    // A flute's head joint: the embouchure hole (half width across, half height along) and
    // the crown at the top; the joint's ring where it meets the body.
    float embouchureY, embouchureHalfWidth, embouchureHalfHeight;
    float crownTop, crownBottom, jointY;

    /// The body's radius at height y: from tubeRadius at the top to footRadius at the foot.
    constexpr float RadiusAt(float y) const {
        const float t = (tubeTop - y) / (tubeTop - tubeBottom);
        return tubeRadius + (footRadius - tubeRadius) * (t < 0 ? 0 : t > 1 ? 1 : t);
    }
    /// How much the 3D edition scales this instrument to show it at the tin whistle's size.
    constexpr float Scale() const { return kCmPerPixel / cmPerPixel; }
};

namespace detail {
/// A height of a family's 2D picture (pixels from its top) on its 3D tube.
constexpr float Y(float pixelY, float cmPerPixel) { return (540.0f - pixelY) * cmPerPixel; }
constexpr std::array<float, holeCount> Holes(std::array<float, holeCount> pixels, float cmPerPixel) {
    for (float& y : pixels) y = Y(y, cmPerPixel);
    return pixels;
}
}  // namespace detail

// The numbers are the pixels of tools/pictures/render_pictures.py's FAMILIES; a test compares
// the holes with resources/UI/instrument_layout.json.
inline constexpr Measures kTinWhistle{
    "tinWhistle", 0.023f, true, 42 * 0.023f, 42 * 0.023f, 34 * 0.023f, detail::Y(300, 0.023f), detail::Y(1056, 0.023f),
    24 * 0.023f, detail::Holes({410, 510, 610, 750, 850, 950}, 0.023f),
    50 * 0.023f, 40 * 0.023f, detail::Y(24, 0.023f), detail::Y(140, 0.023f), detail::Y(330, 0.023f),
    20 * 0.023f, detail::Y(214, 0.023f), detail::Y(248, 0.023f), detail::Y(282, 0.023f),
    0, 0, 0, 0, 0, 0};
inline constexpr Measures kLowWhistle{
    "lowWhistle", 0.034f, true, 54 * 0.034f, 54 * 0.034f, 46 * 0.034f, detail::Y(282, 0.034f), detail::Y(1058, 0.034f),
    18 * 0.034f, detail::Holes({470, 560, 650, 775, 865, 955}, 0.034f),
    59 * 0.034f, 48 * 0.034f, detail::Y(20, 0.034f), detail::Y(100, 0.034f), detail::Y(290, 0.034f),
    16 * 0.034f, detail::Y(196, 0.034f), detail::Y(222, 0.034f), detail::Y(246, 0.034f),
    0, 0, 0, 0, 0, 0};
inline constexpr Measures kWoodenFlute{
    "woodenFlute", 0.030f, false, 46 * 0.030f, 34 * 0.030f, 27 * 0.030f, detail::Y(370, 0.030f), detail::Y(1058, 0.030f),
    19 * 0.030f, detail::Holes({450, 550, 650, 775, 870, 965}, 0.030f),
    0, 0, 0, 0, 0, 0, 0, 0, 0,
    detail::Y(175, 0.030f), 20 * 0.030f, 15 * 0.030f, detail::Y(16, 0.030f), detail::Y(52, 0.030f), detail::Y(362, 0.030f)};

inline constexpr std::array<const Measures*, 3> kFamilies{&kTinWhistle, &kLowWhistle, &kWoodenFlute};

/// The measures of a family; the tin whistle's for one it does not know.
constexpr const Measures& Of(std::string_view family) {
    for (const Measures* m : kFamilies)
        if (m->family == family) return *m;
    return kTinWhistle;
}
}  // namespace WhistleGeometry

#pragma once
// FunctionsLibrary: small timed routines and helpers any component may use.
//
//   CallWithDelay             a routine that calls a callable once after a delay of game time
//   Fade                      a text's, an image's, a sprite renderer's or a canvas group's
//                             alpha to a value
//   FadeAudioSource           an audio source's volume to a value
//   ScaleTo                   a transform's local scale to a 2D target (depth 0) or a
//                             rectangle's to a 3D one
//   ChangeEnabledState        a scene object switched on or off after a delay
//   TextureFromString / Texture2DToSprite / SpriteFromString   pictures from Base64 text
//   SecondsToTimerString      "mm:ss"
//   GetIntersectionPointCoordinates   where two infinite lines meet
//
// A routine made here does nothing until the caller starts it on one of its components
// (Component::StartRoutine); it then belongs to that component and ends with its object.
//
// The moving routines share one schedule: at the start and then once a frame, progress i grows
// by step ÷ time (step = the frame's scaled time, or UNSCALED_TIMESTEP when asked for unscaled
// time) and the value for i (clamped to 0…1) is applied; the routine ends on the frame after i
// reached 1. A time of 0 or less applies the target at once. A target destroyed while its
// routine runs ends the routine, so a routine never touches a dead object.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/routine/routine.h"

namespace engine {
class AudioSource;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class SpriteRenderer;
class Text;
class Texture;
class Transform;
struct Sprite;
}  // namespace engine

class FunctionsLibrary {
public:
    /// A callable without arguments or result: a bound member function or a free function.
    using myDelegate = std::function<void()>;

    /// The step of a routine asked for unscaled time: one frame at about 60 frames a second,
    /// whatever the time scale or the real frame time.
    static constexpr float UNSCALED_TIMESTEP = 0.017f;

    /// Waits `delay` seconds of game time, then calls `del` once. Never calls it inside the
    /// start call, even for a delay of 0. An empty callable is refused with an error.
    static engine::Routine CallWithDelay(myDelegate del, float delay);

    /// The colour's alpha moves to `to`; red, green and blue stay. Scaled time.
    static engine::Routine Fade(engine::Text& overlay, float time, float to);
    static engine::Routine Fade(engine::Image& overlay, float time, float to);
    static engine::Routine Fade(engine::SpriteRenderer& overlay, float time, float to);
    /// The group's alpha moves to `to`. Scaled time.
    static engine::Routine Fade(engine::CanvasGroup& overlay, float time, float to);
    static engine::Routine FadeAudioSource(engine::AudioSource& source, float endValue, float time,
                                           bool unscaledTime = false);
    /// x and y move to `endScale`; the depth scale is 0 from the first step on.
    static engine::Routine ScaleTo(engine::Transform& element, glm::vec2 endScale, float time,
                                   bool unscaledTime = false);
    static engine::Routine ScaleTo(engine::RectTransform& element, glm::vec3 endScale, float time,
                                   bool unscaledTime = false);
    /// Sets the object's active state once `time` seconds of game time have been summed, on the
    /// frame after the one in which the sum reached it.
    static engine::Routine ChangeEnabledState(engine::GameObject& go, bool state, float time);

    /// A PNG or JPEG given as Base64 text; with `trim`, everything up to the first comma (a data
    /// link's "data:image/png;base64,") is dropped. nullptr for an empty text, text that is not
    /// Base64, or bytes that are no picture (the last two with a warning).
    static std::shared_ptr<engine::Texture> TextureFromString(const std::string& baseString, bool trim = true);
    /// A sprite of the whole texture, pivot at its centre; nullptr for no texture.
    static std::shared_ptr<engine::Sprite> Texture2DToSprite(std::shared_ptr<engine::Texture> texture,
                                                             float pixelsPer = 100);
    static std::shared_ptr<engine::Sprite> SpriteFromString(const std::string& baseString, bool trim = true,
                                                            float pixelsPer = 100);

    /// Minutes and seconds, each at least two digits: 125 → "02:05", 6000 → "100:00".
    /// A negative count is written as its size with a minus sign in front: -61 → "-01:01".
    static std::string SecondsToTimerString(std::int32_t totalSeconds);

    /// The meeting point of the line through A1 and A2 with the line through B1 and B2 (also
    /// outside the segments); `found` false and (0, 0) when they are parallel or one of them
    /// is given by two equal points.
    static glm::vec2 GetIntersectionPointCoordinates(glm::vec2 A1, glm::vec2 A2, glm::vec2 B1, glm::vec2 B2,
                                                     bool& found);
};

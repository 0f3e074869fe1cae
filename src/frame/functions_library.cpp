/*
 * Runs timed changes of colour, alpha, volume and scale as coroutines, and holds helpers for
 * Base64 pictures, timer text and line crossings. The fades and scalings hand Move a way to read
 * the start value and a way to write a blended one, and Move does the timing and watches for the
 * target's end. Picture text goes through the Base64 decoder to a texture and then a sprite, with
 * a null result passed along at each stage. The routines share no state, so two that move the same
 * value overwrite each other frame by frame.
 */
#include "frame/functions_library.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

// Not clamped: a t above 1 would run past the end value, so Move clamps the progress before it
// gets here.
float Lerp(float from, float to, float t) { return from + (to - from) * t; }

/// The schedule every moving routine shares (see the header). `read` takes the start value
/// from the target, `apply` sets the value for a progress in 0…1.
template <class Target, class Read, class Apply>
engine::Routine Move(engine::Ref<Target> target, float time, bool unscaledTime, Read read, Apply apply) {
    Target* t = target.get();
    if (!t) co_return;
    // Read once, before the first step; each later value is blended from this start and not from
    // the current value, so the motion stays linear.
    const auto from = read(*t);
    const float rate = time > 0 ? 1.0f / time : 0.0f;
    float i = 0;
    while (i < 1) {
        // The unscaled step is a fixed amount per frame, so it advances even while deltaTime is 0,
        // and its real length follows the frame rate.
        const float step = unscaledTime ? FunctionsLibrary::UNSCALED_TIMESTEP : engine::Time::deltaTime();
        // With time 0.5 the rate is 2, so a step of 0.1 s adds 0.2 and five such steps finish. A
        // time of 0 or less jumps to 1, and the end value is applied on the first pass.
        i = time > 0 ? i + step * rate : 1.0f;
        apply(*t, from, std::clamp(i, 0.0f, 1.0f));
        co_await engine::NextFrame{};
        // The target may have been destroyed during the wait, so the pointer is fetched anew after
        // each one; the old pointer must not be used across the co_await.
        t = target.get();
        if (!t) co_return;
    }
}

/// The alpha of a colour read by `get` and written by `set` moves to `to`.
template <class Target, class Get, class Set>
engine::Routine FadeAlpha(Target& overlay, float time, float to, Get get, Set set) {
    // Red, green and blue come from the colour read at the start, so a change made to them during
    // the fade is overwritten at the next step. The lambda holds copies of to and set because it
    // outlives this call.
    return Move(engine::Ref<Target>(overlay), time, false, get, [to, set](Target& t, glm::vec4 from, float i) {
        set(t, glm::vec4{from.r, from.g, from.b, Lerp(from.a, to, i)});
    });
}

/// A widget's colour, through its accessors (which ask for a redraw themselves).
template <class Widget>
engine::Routine FadeColor(Widget& overlay, float time, float to) {
    return FadeAlpha(overlay, time, to, [](Widget& w) { return w.color(); },
                     [](Widget& w, glm::vec4 c) { w.SetColor(c); });
}

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

/// Standard Base64 (padding optional); std::nullopt at the first character outside it.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    // Each character appends 6 bits and a byte leaves as soon as 8 are waiting. "TWE=" loses its
    // padding, then T, W, E (19, 22, 4) give 77 and 97, with 2 spare bits dropped.
    std::vector<std::uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const int v = Base64Value(c);
        if (v < 0) return std::nullopt;
        // Old bits fall off the top of the unsigned word harmlessly, since at most the low 12 are
        // still needed here.
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<std::uint8_t>((bits >> count) & 0xff));
        }
    }
    if (count >= 6) return std::nullopt;  // one lone character cannot end a Base64 text
    return out;
}

// Two is the least width, not the most: 5 gives "05" and 100 gives "100". The buffer holds the
// longest long long with its sign and terminator.
std::string TwoDigits(long long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}

}  // namespace

engine::Routine FunctionsLibrary::CallWithDelay(myDelegate del, float delay) {
    // Checked before the wait, so an empty delegate is reported without the delay.
    if (!del) {
        engine::Log::Error("CallWithDelay needs something to call; nothing will be called");
        co_return;
    }
    co_await engine::WaitForSeconds{delay};
    del();
}

engine::Routine FunctionsLibrary::Fade(engine::Text& overlay, float time, float to) {
    return FadeColor(overlay, time, to);
}

engine::Routine FunctionsLibrary::Fade(engine::Image& overlay, float time, float to) {
    return FadeColor(overlay, time, to);
}

engine::Routine FunctionsLibrary::Fade(engine::SpriteRenderer& overlay, float time, float to) {
    // A renderer's colour is a plain field: each step asks for the redraw itself.
    return FadeAlpha(overlay, time, to, [](engine::SpriteRenderer& s) { return s.color; },
                     [](engine::SpriteRenderer& s, glm::vec4 c) {
                         s.color = c;
                         engine::Engine::Current().MarkVisualChange();
                     });
}

engine::Routine FunctionsLibrary::Fade(engine::CanvasGroup& overlay, float time, float to) {
    return Move(
        engine::Ref<engine::CanvasGroup>(overlay), time, false, [](engine::CanvasGroup& g) { return g.alpha(); },
        [to](engine::CanvasGroup& g, float from, float i) { g.SetAlpha(Lerp(from, to, i)); });
}

engine::Routine FunctionsLibrary::FadeAudioSource(engine::AudioSource& source, float endValue, float time,
                                                  bool unscaledTime) {
    return Move(engine::Ref<engine::AudioSource>(source), time, unscaledTime,
                [](engine::AudioSource& s) { return s.volume(); },
                [endValue](engine::AudioSource& s, float from, float i) { s.SetVolume(Lerp(from, endValue, i)); });
}

engine::Routine FunctionsLibrary::ScaleTo(engine::Transform& element, glm::vec2 endScale, float time,
                                          bool unscaledTime) {
    // A Transform is part of its scene object, so the object is what the routine watches.
    return Move(engine::Ref<engine::GameObject>(element.gameObject()), time, unscaledTime,
                [](engine::GameObject& go) { return glm::vec2(go.transform().localScale()); },
                [endScale](engine::GameObject& go, glm::vec2 from, float i) {
                    go.transform().SetLocalScale({Lerp(from.x, endScale.x, i), Lerp(from.y, endScale.y, i), 0.0f});
                });
}

engine::Routine FunctionsLibrary::ScaleTo(engine::RectTransform& element, glm::vec3 endScale, float time,
                                          bool unscaledTime) {
    return Move(engine::Ref<engine::RectTransform>(element), time, unscaledTime,
                [](engine::RectTransform& r) { return r.transform().localScale(); },
                [endScale](engine::RectTransform& r, glm::vec3 from, float i) {
                    r.transform().SetLocalScale({Lerp(from.x, endScale.x, i), Lerp(from.y, endScale.y, i),
                                                 Lerp(from.z, endScale.z, i)});
                });
}

// Counts like Move but touches the object just once, after the last wait. Even a time of 0
// therefore takes one frame, and an object destroyed meanwhile is passed over.
engine::Routine FunctionsLibrary::ChangeEnabledState(engine::GameObject& go, bool state, float time) {
    engine::Ref<engine::GameObject> target(go);
    const float rate = time > 0 ? 1.0f / time : 0.0f;
    float i = 0;
    while (i < 1) {
        i = time > 0 ? i + engine::Time::deltaTime() * rate : 1.0f;
        co_await engine::NextFrame{};
    }
    if (engine::GameObject* g = target.get()) g->SetActive(state);
}

std::shared_ptr<engine::Texture> FunctionsLibrary::TextureFromString(const std::string& baseString, bool trim) {
    if (baseString.empty()) return nullptr;
    std::string_view text = baseString;
    if (trim) {
        // A comma is no Base64 character, so the first one can only end a prefix, as in
        // "data:image/png;base64,". Text without a comma is decoded whole.
        if (const auto comma = text.find(','); comma != std::string_view::npos) text.remove_prefix(comma + 1);
    }
    const auto bytes = DecodeBase64(text);
    if (!bytes) {
        engine::Log::Warning("A picture given as text is not Base64; no picture is made");
        return nullptr;
    }
    auto texture = std::make_shared<engine::Texture>(2, 2);
    if (!texture->LoadImage(*bytes)) return nullptr;  // the decoder has said why
    return texture;
}

std::shared_ptr<engine::Sprite> FunctionsLibrary::Texture2DToSprite(std::shared_ptr<engine::Texture> texture,
                                                                    float pixelsPer) {
    if (!texture) return nullptr;
    return engine::Sprite::Create(std::move(texture), {0.5f, 0.5f}, pixelsPer);
}

std::shared_ptr<engine::Sprite> FunctionsLibrary::SpriteFromString(const std::string& baseString, bool trim,
                                                                   float pixelsPer) {
    return Texture2DToSprite(TextureFromString(baseString, trim), pixelsPer);
}

std::string FunctionsLibrary::SecondsToTimerString(std::int32_t totalSeconds) {
    // Whole numbers throughout: a float would misplace seconds beyond about 194 days.
    const long long total = totalSeconds;
    // Negated in the wider type, because the lowest int32 has no positive counterpart. The sign is
    // put in front once: -75 gives "-01:15", and 6000 gives "100:00", as minutes do not roll into
    // hours.
    const long long size = total < 0 ? -total : total;
    return (total < 0 ? "-" : "") + TwoDigits(size / 60) + ":" + TwoDigits(size % 60);
}

glm::vec2 FunctionsLibrary::GetIntersectionPointCoordinates(glm::vec2 A1, glm::vec2 A2, glm::vec2 B1, glm::vec2 B2,
                                                            bool& found) {
    // The cross product of the two directions, 0 when the lines are parallel or coincide, or when
    // either pair of points is the same. The caller must test found, since (0, 0) can also be a
    // real crossing.
    const float d = (B2.x - B1.x) * (A2.y - A1.y) - (B2.y - B1.y) * (A2.x - A1.x);
    if (d == 0.0f) {
        found = false;
        return {0, 0};
    }
    found = true;
    // How far along B the crossing lies. For A (0,0)-(2,2) and B (0,2)-(2,0), d is 8 and mu is 4 /
    // 8 = 0.5, giving (1, 1). It is not limited to 0…1, so the lines count as endless and the
    // point may lie outside both segments.
    const float mu = ((A1.x - B1.x) * (A2.y - A1.y) - (A1.y - B1.y) * (A2.x - A1.x)) / d;
    return {B1.x + (B2.x - B1.x) * mu, B1.y + (B2.y - B1.y) * mu};
}

/*
 * Glides a needle to the cents last given. Show stores the clamped target and sets the colour at
 * once; Update then moves the needle frame by frame until it arrives.
 */
#include "listen/listen_meter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

void ListenMeter::Show(std::optional<float> cents) {
    // A NaN would pass through the clamp and stay in shown_ for good.
    if (cents && !std::isfinite(*cents)) cents.reset();
    target_ = cents ? std::optional<float>(std::clamp(*cents, -50.0f, 50.0f)) : std::nullopt;
    if (engine::Image* n = needle.get())
        n->SetColor(!target_ ? idleColor : std::fabs(*target_) <= inTuneCents ? inTuneColor : outOfTuneColor);
}

void ListenMeter::Update() {
    const float goal = target_.value_or(0.0f);
    if (shown_ == goal) return;
    const float dt = engine::Engine::Current().time().unscaledDeltaTime;
    // Weighted by elapsed time, so the glide does not depend on the frame rate: a frame as long as
    // easeSeconds covers about 63% of the gap.
    const float step = easeSeconds > 0 ? 1.0f - std::exp(-dt / easeSeconds) : 1.0f;
    shown_ += (goal - shown_) * step;
    // Easing only nears the goal; the snap ends it and lets the early return above take over.
    if (std::fabs(goal - shown_) < 0.05f) shown_ = goal;
    Place();
}

void ListenMeter::Place() {
    engine::Image* n = needle.get();
    if (!n) return;
    if (auto* rect = n->GetComponent<engine::RectTransform>()) {
        glm::vec2 at = rect->anchoredPosition();
        at.x = shown_ / 50.0f * halfWidth;
        rect->SetAnchoredPosition(at);
    }
}

#pragma once
// ListenMeter: a calm cents meter. A bar from 50 cents flat (left) to 50 cents sharp (right)
// with the in-tune zone in its middle; a needle that glides to the cents it is shown (eased
// over easeSeconds, so vibrato and small wobbles do not make it twitch), green inside the zone
// and amber outside. With nothing to show, the needle rests in the middle, greyed.

#include <optional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

class ListenMeter : public engine::Component {
public:
    // Scene configuration -------------------------------------------------------------------
    engine::Ref<engine::Image> needle;  ///< moved along the bar, from its centre
    float halfWidth = 160;              ///< canvas units from the centre to ±50 cents
    float inTuneCents = 10;
    float easeSeconds = 0.15f;
    glm::vec4 inTuneColor{0.18f, 0.6f, 0.34f, 1};
    glm::vec4 outOfTuneColor{0.85f, 0.51f, 0.17f, 1};
    glm::vec4 idleColor{0.6f, 0.64f, 0.66f, 1};

    /// Cents from the target (clamped to ±50 on the bar), or nothing.
    void Show(std::optional<float> cents);
    /// Where the needle is now, in cents (0 at rest).
    float shownCents() const { return shown_; }

protected:
    void Update() override;

private:
    void Place();
    std::optional<float> target_;
    float shown_ = 0;
};

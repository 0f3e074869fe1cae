#pragma once
// RateBox: the rating prompt — a dialog with a title, a message and three buttons: rate (opens
// the store page; never asks again), postpone (asks again after some days) and reject (never
// asks again). Hidden until a show request finds its display conditions met.
//
//   Build        makes the prompt's objects under a canvas object, with its RateBoxSetup
//   ApplySetup   takes the texts and conditions of the set-up and counts this launch (once)
//   Show         shows the dialog if its texts are configured and its conditions are met
//   OnRate / OnPostpone / OnReject   the buttons
//
// The component sits on an object that stays active (so the scene can find it); only the child
// "Panel" — a dimmed full-screen backdrop with the dialog on it — is shown and hidden. The
// record of launches and answers is RateBoxConditions; the store link is the packaged
// resource "Config/rate_box" (a secure link per platform). A platform without one gets no
// prompt: Show declines there.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

class RateBoxSetup;

class RateBox : public engine::Component {
public:
    static inline const std::string configPath = "Config/rate_box";
    static constexpr float fadeSeconds = 0.25f;

    // Scene configuration -------------------------------------------------------------------
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::CanvasGroup> panelGroup;
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtMessage;
    engine::Ref<engine::Button> btnRate;
    engine::Ref<engine::Button> btnPostpone;
    engine::Ref<engine::Button> btnReject;
    engine::Ref<engine::Text> txtRate;
    engine::Ref<engine::Text> txtPostpone;
    engine::Ref<engine::Text> txtReject;
    /// Seconds since 1970 now; the system clock unless replaced (tests).
    std::function<std::int64_t()> clock;

    /// The prompt's objects under `canvas`: "RateBox" (this component and its RateBoxSetup)
    /// and its hidden child "Panel".
    static RateBox& Build(engine::GameObject& canvas);

    void ApplySetup(const RateBoxSetup& setup);
    /// True when the dialog is shown (or already was); false when its texts are missing, its
    /// conditions are not met or the platform has no store page.
    bool Show();
    bool shown() const;

    void OnRate();
    void OnPostpone();
    void OnReject();

protected:
    void Awake() override;

private:
    std::int64_t Now() const;
    void Hide();
    std::string StoreLink() const;

    // What ApplySetup took: the prompt answers show requests from these.
    bool configured_ = false;
    bool launchCounted_ = false;
    int launchesBeforePrompt_ = 0;
    int daysBeforePrompt_ = 0;
    int postponeDays_ = 0;
};

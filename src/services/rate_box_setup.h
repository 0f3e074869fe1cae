#pragma once
// RateBoxSetup: the rating prompt's configuration, a component beside the prompt (RateBox) in
// the main scene. The main scene controller writes the five texts, translated, when the scene
// starts and has the prompt apply them; the display conditions are scene configuration.

#include <string>

#include "engine/core/component.h"

class RateBoxSetup : public engine::Component {
public:
    // Texts (the main scene controller sets them from the phrases "RateBox title", …) ---------
    std::string title;
    std::string message;
    std::string rateButton;
    std::string postponeButton;
    std::string rejectButton;

    // Display conditions --------------------------------------------------------------------
    /// Launches (this one included) before the prompt may show.
    int launchesBeforePrompt = 3;
    /// Whole days since the first launch before the prompt may show.
    int daysBeforePrompt = 2;
    /// How long "later" puts the prompt off.
    int postponeDays = 3;

    bool TextsConfigured() const {
        return !title.empty() && !message.empty() && !rateButton.empty() && !postponeButton.empty() &&
               !rejectButton.empty();
    }
};

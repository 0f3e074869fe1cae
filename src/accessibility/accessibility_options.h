#pragma once
// The accessibility choices of the main screen, kept as stored settings.
//
//   AccessibilityOptions   the description shown, the mirrored (left-handed) view, high contrast
//   LoadAccessibility / StoreAccessibility   to and from the settings file (ints 0 / 1)

namespace engine {
class Settings;
}

struct AccessibilityOptions {
    bool describeFingering = false;  ///< the fingering told in words under the title
    bool leftHanded = false;         ///< the instrument and the fingering picture mirrored
    bool highContrast = false;       ///< black, white and yellow instead of the house colours

    static constexpr const char* DESCRIBE_KEY = "describeFingering";
    static constexpr const char* LEFT_HANDED_KEY = "leftHanded";
    static constexpr const char* HIGH_CONTRAST_KEY = "highContrast";

    bool operator==(const AccessibilityOptions&) const = default;
};

AccessibilityOptions LoadAccessibility(const engine::Settings& settings);
/// Writes the three settings and saves the file; false when it could not be saved (logged).
bool StoreAccessibility(engine::Settings& settings, const AccessibilityOptions& options);

/*
 * Converts the accessibility choices between the struct's bools and integer settings.
 */
#include "accessibility/accessibility_options.h"

#include "engine/platform/settings.h"

// A key that is not stored reads as 0, so its choice is off; a nonzero value counts as on.
AccessibilityOptions LoadAccessibility(const engine::Settings& settings) {
    AccessibilityOptions options;
    options.describeFingering = settings.GetInt(AccessibilityOptions::DESCRIBE_KEY, 0) != 0;
    options.leftHanded = settings.GetInt(AccessibilityOptions::LEFT_HANDED_KEY, 0) != 0;
    options.highContrast = settings.GetInt(AccessibilityOptions::HIGH_CONTRAST_KEY, 0) != 0;
    return options;
}

bool StoreAccessibility(engine::Settings& settings, const AccessibilityOptions& options) {
    settings.SetInt(AccessibilityOptions::DESCRIBE_KEY, options.describeFingering ? 1 : 0);
    settings.SetInt(AccessibilityOptions::LEFT_HANDED_KEY, options.leftHanded ? 1 : 0);
    settings.SetInt(AccessibilityOptions::HIGH_CONTRAST_KEY, options.highContrast ? 1 : 0);
    // One save follows all three values, and its result is the caller's only sign of failure.
    return settings.Save();
}

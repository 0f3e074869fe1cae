#pragma once
// The main screen's accessibility: the top bar's `btnPrintChart` (the current instrument's PDF)
// and `btnSettings` opening the page `SettingsPage` (toggles `togDescribeFingering`,
// `togLeftHanded`, `togHighContrast`, the printing's message `txtPrintChart`), the fingering in words
// `txtFingeringDescription` in the wordmark's band, the high-contrast theme, and the keyboard's
// focus ring `FocusRing` over everything. Built with one call from BuildMain, last, so the ring
// and the theme see every control.

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class AccessibilityController;
class FocusRing;
class InputController;
class MainSceneController;
class SettingsPage;

namespace scenes {

struct AccessibilityUi {
    engine::Button* open = nullptr;  ///< btnSettings
    SettingsPage* page = nullptr;
    AccessibilityController* controller = nullptr;
    FocusRing* focus = nullptr;
};

AccessibilityUi BuildAccessibilityUi(engine::GameObject& canvas, engine::GameObject& chart, MainSceneController& scene,
                                     InputController& input);

}  // namespace scenes

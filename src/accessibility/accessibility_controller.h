#pragma once
// AccessibilityController: applies the stored accessibility choices to the main screen and
// keeps the fingering's words up to date.
//
//   description   txtFingeringDescription tells the current fingering ("D6: top hole open, the
//                 other five closed") in the current language and naming, while the choice is
//                 on (the screen layout gives it a row while it is shown)
//   left-handed   the instrument (with its hole markers) and the fingering picture mirrored
//   contrast      the HighContrastTheme on or off
// Each Set… stores the choice at once.

#include "accessibility/accessibility_options.h"
#include "accessibility/high_contrast_theme.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class MainSceneController;

class AccessibilityController : public engine::Component {
public:
    // Scene configuration -------------------------------------------------------------------
    engine::Ref<MainSceneController> sceneController;
    engine::Ref<engine::Text> txtFingeringDescription;
    std::vector<engine::Ref<engine::RectTransform>> mirrored;  ///< the instrument, the photo
    engine::Ref<HighContrastTheme> theme;

    const AccessibilityOptions& options() const { return options_; }
    void SetDescribeFingering(bool on);
    void SetLeftHanded(bool on);
    void SetHighContrast(bool on);

    /// The words for the current note and fingering; empty before the catalogue is shown.
    std::string CurrentDescription() const;

protected:
    void Start() override;
    void Update() override;

private:
    void Apply();
    void Store();
    AccessibilityOptions options_;
    std::string shown_;
};

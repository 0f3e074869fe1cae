#pragma once
// SettingsPage: the page of the accessibility choices and the printable chart.
//
// Three toggles (the fingering in words, left-handed, high contrast) show the stored choices
// when the page opens and change them at once. "Print chart" (the top bar's btnPrintChart) writes
// the PDF of the current instrument in the current language and naming into the documents
// folder (print_chart.h) and opens it; when that fails, this page opens and says why. The page closes with its close
// button, a tap outside its card, or Escape.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

class AccessibilityController;
class MainSceneController;

class SettingsPage : public engine::Component {
public:
    // Scene configuration -------------------------------------------------------------------
    engine::Ref<engine::GameObject> page;  ///< "SettingsPage", hidden while closed
    engine::Ref<engine::Toggle> togDescribeFingering;
    engine::Ref<engine::Toggle> togLeftHanded;
    engine::Ref<engine::Toggle> togHighContrast;
    engine::Ref<engine::Text> txtPrintChart;  ///< where the chart went, or what failed
    engine::Ref<AccessibilityController> accessibility;
    engine::Ref<MainSceneController> sceneController;
    std::string folder;     ///< where charts go; empty = the documents folder
    std::string chartTool;  ///< the ventage-chart program; empty = the one beside the application

    void Open();
    void Close();
    bool IsOpen() const;
    /// Writes and opens the chart; the PDF's path, or empty when it failed (said on the page).
    std::string PrintCurrentChart();

protected:
    void Update() override;
};

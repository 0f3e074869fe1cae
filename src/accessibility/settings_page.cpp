/*
 * Shows and hides the page object and turns the current flute, language and naming into a chart
 * request. Whether the page is open is stored nowhere else than in that object's active flag,
 * which Open and Close set and IsOpen reads. PrintCurrentChart does not need an open page: it
 * opens the page itself when PrintChart reports an error, and on success passes the file to the
 * platform.
 */
#include "accessibility/settings_page.h"

#include "accessibility/accessibility_controller.h"
#include "accessibility/fingering_description.h"
#include "chart/print_chart.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "scene/main_scene_controller.h"

void SettingsPage::Open() {
    engine::GameObject* root = page.get();
    if (!root) return;
    if (const AccessibilityController* a = accessibility.get()) {
        const AccessibilityOptions& o = a->options();
        // Set without notifying, so that showing the stored choices does not count as the user
        // changing them.
        for (auto [toggle, on] : {std::pair{togDescribeFingering.get(), o.describeFingering},
                                  std::pair{togLeftHanded.get(), o.leftHanded}, std::pair{togHighContrast.get(), o.highContrast}})
            if (toggle) toggle->SetIsOnWithoutNotify(on);
    }
    if (engine::Text* t = txtPrintChart.get()) t->SetText("");
    root->SetActive(true);
}

void SettingsPage::Close() {
    if (engine::GameObject* root = page.get()) root->SetActive(false);
}

bool SettingsPage::IsOpen() const {
    const engine::GameObject* root = page.get();
    return root && root->activeSelf();
}

void SettingsPage::Update() {
    if (IsOpen() && engine::Engine::Current().input().GetKeyDown(engine::KeyCode::Escape)) Close();
}

std::string SettingsPage::PrintCurrentChart() {
    const engine::Localization& words = engine::Engine::Current().localization();
    auto say = [&](const std::string& text) {
        if (engine::Text* t = txtPrintChart.get()) t->SetText(text);
    };
    const MainSceneController* main = sceneController.get();
    if (!main || !main->currentFlute) {
        say(FillPhrase(words.Text("PrintChartFailed"), {"-"}));
        return {};
    }
    PrintChartRequest request;
    request.instrument = main->currentFlute->name;
    request.language = words.languageName();
    const auto convention = static_cast<std::size_t>(main->currentNamingConventionIndex);
    // A negative index turns into a huge size_t and fails this test too, so an index outside the
    // list leaves the request's convention at its default.
    if (convention < main->namingProperties.size()) request.convention = main->namingProperties[convention].name;
    request.folder = folder;
    request.tool = chartTool;
    const PrintChartResult result = PrintChart(request);
    if (!result.error.empty()) {
        engine::Log::Error("Print chart: " + result.error);
        // Must come before the message is set, since Open blanks txtPrintChart.
        Open();  // the page says what failed
        say(FillPhrase(words.Text("PrintChartFailed"), {result.error}));
        return {};
    }
    engine::Log::Info("Print chart: wrote " + result.file);
    say(FillPhrase(words.Text("PrintChartDone"), {result.file}));
    // Application::OpenURL opens only the application's own files and https links; this file
    // is one the application has just written, under a name it made itself.
    engine::Engine::Current().platform().OpenUrl("file://" + result.file);
    return result.file;
}

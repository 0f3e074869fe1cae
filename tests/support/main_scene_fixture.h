#pragma once
// A small main scene for the controller's tests: the control object with its four components,
// the display's widgets and hole markers, both lists with their row templates, a fixture
// catalogue of three flutes written into a temporary resource folder, and a recorder of usage
// events. With `withControls` set, also the main screen's buttons and an event system, so that
// tests press them with real pointer events.

#include <map>
#include <string>
#include <vector>

#include "display/output_controller.h"
#include "engine/core/engine.h"
#include "scene/input_controller.h"
#include "scene/main_scene_controller.h"
#include "services/analytics_manager.h"
#include "support/ui_fixture.h"

namespace testing_support {

/// Keeps every usage event sent while it is installed (in the current engine, and in those a
/// test's Restart makes after it).
class RecordingAnalytics : public AnalyticsService {
public:
    RecordingAnalytics() { AnalyticsManager::SetService(this); }
    ~RecordingAnalytics() override {
        if (engine::Engine* e = engine::Engine::TryCurrent(); e && e->services().Get<AnalyticsService>() == this)
            e->services().Provide<AnalyticsService>(nullptr);
    }
    struct Event {
        std::string name;
        std::map<std::string, std::string> parameters;
        bool operator==(const Event&) const = default;
    };
    void SendCustomEvent(const std::string& name) override { events.push_back({name, {}}); }
    void SendCustomEvent(const std::string& name, const std::map<std::string, std::string>& p) override {
        events.push_back({name, p});
    }
    /// "name" or "name(parameter)" per event, for readable expectations.
    std::vector<std::string> Names() const;
    std::vector<Event> events;
};

/// An engine that runs the shipped scenes.
class ShippedScenesTest : public EngineTest {
protected:
    /// The shipped scenes on a screen of this size, from the first scene until the main scene
    /// has started (130 frames).
    void StartShippedScenes(glm::ivec2 screen = {1080, 1920});
};

/// Writes a 16-bit mono WAV of a sine tone.
void WriteWav(const std::string& file, float seconds, float frequency = 440, int rate = 8000);

class MainSceneTest : public UiTest {
protected:
    MainSceneTest();

    /// The fixture catalogue: flutes "A", "B", "C" of 14 notes ("N0" … "N13"); note "N5" of
    /// every flute has three variants, the others one; conventions "Letters" and "Numbers".
    static std::string FlutesJson();
    static std::string NamingJson();
    /// Writes the resource folder (with these documents) and restarts the engine on it.
    void UseCatalogue(const std::string& flutes, const std::string& naming);
    /// Builds the scene objects and steps one frame, so the controller's start steps run.
    void StartScene();
    /// The canvas point at the centre of a button made for `withControls`, by its field name.
    glm::vec2 ButtonAt(const std::string& field) const;

    void MakeControls(engine::GameObject& canvasGo, InputController& in);

    TempDir resources_;
    RecordingAnalytics analytics_;
    MainSceneController* controller = nullptr;
    OutputController* output = nullptr;
    engine::Text* noteText = nullptr;
    engine::Text* variantText = nullptr;
    engine::Text* fluteTitle = nullptr;
    engine::GameObject* variantsPanel = nullptr;
    engine::GameObject* errorPanel = nullptr;
    engine::Text* errorText = nullptr;
    std::vector<engine::GameObject*> holes;

    /// Set before StartScene: make every button of the InputController (150 × 150 images, apart
    /// from one another, named after their fields: "btnPlay", "btnUp", … ; "btnNaming" and
    /// "btnFingering" with their triangle as child 0; "btnYouTube" bound to the video handler)
    /// and an event system. The up and down buttons carry only their LongPressButton.
    bool withControls = false;
    InputController* inputController = nullptr;
    std::map<std::string, engine::GameObject*> buttons;
};

}  // namespace testing_support

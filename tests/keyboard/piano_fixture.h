#pragma once
// A main scene cut down to the piano: a camera whose world holds the canvas, an event system,
// the keyboard strip (a masked, scrolling viewport around keysParent, as the main scene has it),
// the control object with the scene controller, the keyboard and the display, the screen-shape
// aligner, and the keys and size buttons of scenes::BuildPianoKeys. The catalogue is the main
// scene fixture's; flute C's clips are 1 s sines at their notes' pitches.

#include <cmath>
#include <string>

#include "audio/audio_controller.h"
#include "display/objects_aligner.h"
#include "engine/ui/layout.h"
#include "engine/ui/toggle.h"
#include "keyboard/keyboard_controller.h"
#include "mode3d/manager_3d_version.h"
#include "scenes/piano_keys.h"
#include "scenes/ui_kit.h"
#include "support/main_scene_fixture.h"

namespace testing_support {

class PianoTest : public MainSceneTest {
protected:
    /// Frequency of a MIDI note number (69 = 440 Hz).
    static float Pitch(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

    PianoTest() {
        for (int i = 0; i < 14; ++i)
            WriteWav((resources_.path() / "Sounds" / ("C_N" + std::to_string(i) + ".wav")).string(), 1.0f, Pitch(60 + i),
                     16000);
    }

    /// Builds the scene on a screen of this size and runs its first frame (the catalogue is
    /// read, flute C's keyboard built).
    void BuildPiano(glm::ivec2 screen = {1080, 1920}) {
        using namespace engine;
        engine().SetScreenSize(screen);
        {
            Engine::BuildScope scope(engine());
            auto& camGo = GameObject::Create("Main Camera");
            camGo.SetTag("MainCamera");
            camGo.transform().SetPosition({0, 0, -10});
            camera = &camGo.AddComponent<Camera>();
            GameObject::Create("EventSystem").AddComponent<EventSystem>();
            GameObject::Create("Version").AddComponent<Version3D::Manager3dVersion>();
            auto& canvasGo = GameObject::Create("Canvas");
            canvas = &canvasGo.AddComponent<Canvas>();
            canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
            canvas->worldCamera = camera;

            auto& stripImage = scenes::ui::Image(canvasGo, "Keyboard", {0.5f, 0}, {1080, 400}, {0, 170}, scenes::ui::kTeal);
            stripImage.GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 0});
            stripImage.GetComponent<RectTransform>()->SetSizeDelta({0, 400});
            strip = &stripImage.gameObject();
            auto& view = scenes::ui::Rect(*strip, "Viewport", {0.5f, 0}, {1080, 380}, {0, 10});
            view.SetAnchors({0, 0}, {1, 0});
            view.SetSizeDelta({-20, 380});
            view.gameObject().AddComponent<RectMask2D>();
            view.gameObject().AddComponent<Image>().SetColor({0, 0, 0, 0.15f});
            viewport = &view;
            auto& keys = scenes::ui::Rect(view.gameObject(), "keysParent", {0, 0.5f}, {0, 380});
            keys.SetPivot({0, 0.5f});
            keys.gameObject().AddComponent<HorizontalLayoutGroup>().fitWidth = true;
            scroll = &view.gameObject().AddComponent<ScrollRect>();
            scroll->content = &keys;
            keysParent = &keys;

            auto& list = GameObject::Create("Lists", canvasGo);  // rows without graphics: they take no taps
            auto& flutes = scenes::ui::Rect(list, "Flutes", {0.5f, 0.5f}, {600, 600});
            flutes.gameObject().AddComponent<ToggleGroup>();
            auto& namings = scenes::ui::Rect(list, "Namings", {0.5f, 0.5f}, {600, 600});
            namings.gameObject().AddComponent<ToggleGroup>();
            auto& play = scenes::ui::Image(canvasGo, "PlayIcon", {0.5f, 1}, {100, 100}, {0, -100}, scenes::ui::kWhite);

            if (AudioController* audio = Singleton<AudioController>::Instance()) audio->Init();
            auto& control = GameObject::Create("Main");
            controller = &control.AddComponent<MainSceneController>();
            keyboard = &control.AddComponent<KeyboardController>();
            output = &control.AddComponent<OutputController>();
            controller->flutesFingeringPrefab = Row("FluteRow");
            controller->flutesFingeringListParent = &flutes;
            controller->namingPrefab = Row("NamingRow");
            controller->namingListParent = &namings;
            output->btnPlayImage = &play;
            output->playButtonImage = std::make_shared<Sprite>();
            output->stopButtonImage = std::make_shared<Sprite>();
            output->newObjectsPianoPositions.resize(4);
            GameObject::Create("ObjectsAligner").AddComponent<ObjectsAligner>();
            scenes::BuildPianoKeys(*keyboard, *strip, *keysParent);
        }
        Frames(1);
        // The keyboard scrolls to the current note; on the first it stays at its left end, where
        // the tests find the keys.
        if (controller->ready()) controller->SetNoteByName(controller->currentFlute->notes.front().name);
        Frames(1);
        Canvas::ForceUpdateCanvases();
    }

    /// The key of a catalogue note name, or nullptr.
    KeyProperty* Key(const std::string& noteName) const {
        for (auto* list : {&keyboard->whiteKeysList, &keyboard->blackKeysList})
            for (auto& k : *list)
                if (k && k->noteName == noteName) return k.get();
        return nullptr;
    }

    /// Canvas point `up` units above the bottom centre of a key (after a layout pass).
    glm::vec2 OnKey(const KeyProperty& key, float up = 40) const {
        engine::Canvas::ForceUpdateCanvases();
        const auto c = key.rectTransform->CanvasCorners();  // lower left, upper left, upper right, lower right
        return (c[0] + c[3]) * 0.5f + glm::vec2(0, up);
    }

    void TouchDown(int finger, glm::vec2 canvasPoint) { input().TouchDown(finger, Screen(canvasPoint)); }
    void TouchUp(int finger, glm::vec2 canvasPoint) { input().TouchUp(finger, Screen(canvasPoint)); }

    /// Notes of these MIDI numbers, named N0, N1, … in order (the catalogue's names).
    static std::vector<Note> Notes(const std::vector<std::string>& midiNumbers) {
        std::vector<Note> notes;
        for (std::size_t i = 0; i < midiNumbers.size(); ++i)
            notes.push_back({"N" + std::to_string(i), "", {}, "", midiNumbers[i]});
        return notes;
    }

    engine::GameObject* strip = nullptr;  ///< the keyboard strip around the viewport
    engine::RectTransform* viewport = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* keysParent = nullptr;
    KeyboardController* keyboard = nullptr;

private:
    static engine::ObjectTemplate Row(const std::string& name) {
        return {name, [](engine::GameObject& root) {
                    root.AddComponent<engine::RectTransform>();
                    root.AddComponent<engine::Toggle>();
                    engine::GameObject::Create("Background", root).AddComponent<engine::RectTransform>();
                    engine::GameObject::Create("Label", root).AddComponent<engine::Text>();
                }};
    }
};

}  // namespace testing_support

// The keyboard in the shipped main scene, with the shipped catalogue and sounds: drawn where
// its keys take presses, and a press through a real pointer event at a key's drawn position
// is heard at that key's pitch. The PNG is written to the build folder's screens/.
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "audio/audio_controller.h"
#include "display/output_controller.h"
#include "engine/audio/headless_audio.h"
#include "engine/backend/headless_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "keyboard/keyboard_controller.h"
#include "scene/main_scene_controller.h"
#include "scenes/piano_keys.h"
#include "scenes/scene_builders.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

/// The main scene; where it does not make its piano keys yet, they are added as it will.
void BuildMainSceneWithKeys() {
    scenes::BuildMainScene({});
    auto* keyboard = Engine::Current().FindObjectOfType<KeyboardController>();
    GameObject* canvas = GameObject::Find("Canvas");
    if (!keyboard || keyboard->whiteKey || !canvas) return;
    GameObject* keys = canvas->FindChild("keysParent");
    GameObject* strip = keys && keys->parent() ? keys->parent()->parent() : nullptr;  // around the viewport
    if (strip) scenes::BuildPianoKeys(*keyboard, *strip, *keys->GetComponent<RectTransform>());
}

/// Power of one frequency in the left channel of stereo samples (Goertzel).
double Power(const std::vector<float>& stereo, int rate, double frequency) {
    const double w = 2 * std::numbers::pi * frequency / rate;
    const double k = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < stereo.size(); i += 2) {
        const double s = stereo[i] + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

/// The loudest frequency from 100 Hz to 4 kHz, in steps of 5 cents.
double LoudestFrequency(const std::vector<float>& stereo, int rate) {
    double best = 0, loudest = 0;
    for (double g = 100; g < 4000; g *= std::pow(2.0, 5 / 1200.0))
        if (const double p = Power(stereo, rate, g); p > best) {
            best = p;
            loudest = g;
        }
    return loudest;
}

double Cents(double frequency, double reference) { return 1200 * std::log2(frequency / reference); }

class ShippedPianoTest : public EngineTest {
protected:
    void Start(glm::ivec2 screen) {
        engine().SetScreenSize(screen);
        engine().RegisterScene("InitScene", scenes::BuildInitScene);
        engine().RegisterScene("MainScene", BuildMainSceneWithKeys);
        engine().LoadScene("InitScene");
        Frames(170);  // the first scene's two seconds, the switch, and the splash's fade
        main = engine().FindObjectOfType<MainSceneController>();
        keyboard = engine().FindObjectOfType<KeyboardController>();
        if (main) main->GetComponent<OutputController>()->ShowHidePiano();
        Frames(1);
        Canvas::ForceUpdateCanvases();
    }
    glm::vec2 ScreenAt(const KeyProperty& key, float up) const {
        const auto c = key.rectTransform->CanvasCorners();
        return Canvas::AllCanvases().front()->CanvasToScreen((c[0] + c[3]) * 0.5f + glm::vec2(0, up));
    }
    glm::u8vec4 Pixel(const Texture& t, glm::vec2 screen) const {
        return t.GetPixel(static_cast<int>(screen.x), t.height() - 1 - static_cast<int>(screen.y));
    }
    MainSceneController* main = nullptr;
    KeyboardController* keyboard = nullptr;
};

TEST_F(ShippedPianoTest, KeysAreDrawnWhereTheyArePressedAndSoundAtTheirPitch) {
    Start({540, 960});
    ASSERT_NE(main, nullptr);
    ASSERT_NE(keyboard, nullptr);
    ASSERT_EQ(main->currentFlute->name, "WhistleD");
    EXPECT_EQ(keyboard->whiteKeysList.size(), 13u);  // D5 … B6
    EXPECT_EQ(keyboard->blackKeysList.size(), 9u);
    for (auto& k : keyboard->blackKeysList) EXPECT_NE(k->gameObject().parent(), nullptr) << k->midiKey;
    // The keyboard follows the current note; on the lowest it shows its left end.
    main->SetNoteByName(main->currentFlute->notes.front().name);
    Frames(1);
    Canvas::ForceUpdateCanvases();

    auto frame = RenderToTexture(engine());
    ASSERT_NE(frame, nullptr);
    std::filesystem::create_directories("screens");
    frame->SavePng("screens/keyboard.png");

    auto* audio = dynamic_cast<HeadlessAudio*>(&engine().audio());
    ASSERT_NE(audio, nullptr);
    // The first white key, the black key on the second white key, and the third white key.
    KeyProperty* keys[] = {keyboard->whiteKeysList[0].get(), keyboard->blackKeysList[0].get(),
                           keyboard->whiteKeysList[2].get()};
    for (KeyProperty* key : keys) {
        const bool white = key->type == KeyType::White;
        const glm::vec2 at = ScreenAt(*key, white ? 20.0f : 120.0f);
        const glm::u8vec4 drawn = Pixel(*frame, at);
        if (white)  // white, or the light teal of the current note's key
            EXPECT_GT(drawn.r, 150) << key->noteName;
        else
            EXPECT_LT(drawn.r, 60) << key->noteName;

        audio->SetCapture(true);
        input().MouseDown(0, at);
        Frames(30, 0.02f);
        ASSERT_TRUE(key->isPressed) << key->noteName;
        EXPECT_EQ(main->currentNote->name, key->noteName);
        const std::vector<float> heard = audio->TakeMixed();
        const double f = 440.0 * std::pow(2.0, (key->midiKey - 69) / 12.0);
        const int rate = audio->frequency();
        // Past the attack, the loudest frequency is the note's (a semitone is 100 cents).
        const std::vector<float> steady(heard.begin() + std::min<std::size_t>(heard.size(), 2 * rate / 10), heard.end());
        EXPECT_NEAR(Cents(LoudestFrequency(steady, rate), f), 0, 50) << key->noteName << ": within a quarter tone";
        input().MouseUp(0, at);
        Frames(1);
        audio->SetCapture(false);
        EXPECT_FALSE(key->isPressed);
        EXPECT_FALSE(Singleton<AudioController>::Instance()->IsPlaying());
    }
}

TEST_F(ShippedPianoTest, EveryScreenShapeShowsTheLabelsInTheWhiteKeysBelowTheBlackOnes) {
    struct Case {
        const char* name;
        glm::ivec2 screen;
    };
    for (const Case& c : {Case{"keyboard-9x16", {540, 960}}, Case{"keyboard-2x3", {640, 960}}, Case{"keyboard-3x4", {768, 1024}}}) {
        Restart();
        Start(c.screen);
        ASSERT_NE(keyboard, nullptr);
        keyboard->btnPlus->Press();
        Frames(1);
        if (auto frame = RenderToTexture(engine())) frame->SavePng(std::string("screens/") + c.name + ".png");
        Canvas::ForceUpdateCanvases();
        const float blackBottom = keyboard->blackKeysList[0]->rectTransform->CanvasCorners()[0].y;
        for (auto& k : keyboard->whiteKeysList) {
            const auto key = k->rectTransform->CanvasCorners();
            const auto label = k->txtNoteName->rectTransform()->CanvasCorners();
            EXPECT_GE(label[0].y, key[0].y) << c.name;
            EXPECT_LE(label[1].y, blackBottom) << c.name;
        }
    }
}

}  // namespace

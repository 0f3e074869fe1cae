/*
 * Writes a small flute catalogue into a temporary folder, starts an engine on it and builds a
 * cut-down main scene by hand. The constructor calls UseCatalogue, which restarts the engine and
 * so drops the objects made before it. StartScene then creates the scene objects, fills in the
 * controllers' fields and steps a frame. A test that wants other documents calls UseCatalogue
 * again before StartScene, and sets withControls before StartScene too. The object pointers kept
 * by the fixture hold only as long as the current engine.
 */
#include "support/main_scene_fixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "audio/audio_controller.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "keyboard/keyboard_controller.h"
#include "scene/input_controller.h"
#include "mode3d/manager_3d_version.h"
#include "scenes/scene_builders.h"

namespace testing_support {

void ShippedScenesTest::StartShippedScenes(glm::ivec2 screen) {
    engine_->SetScreenSize(screen);
    engine_->RegisterScene("InitScene", scenes::BuildInitScene);
    engine_->RegisterScene("MainScene", [] { scenes::BuildMainScene({}); });
    engine_->LoadScene("InitScene");
    // 130 frames of 1/60 s are about 2.17 s of engine time. Nothing here loads "MainScene" by
    // hand, so its name has to be registered before these frames run.
    Frames(130);
}
using namespace engine;

// Each parameter gets its own brackets, in key order because the parameters are a std::map; an
// empty value leaves out the equals sign. An event "play" with a = "" and b = "2" becomes
// "play(a)(b=2)".
std::vector<std::string> RecordingAnalytics::Names() const {
    std::vector<std::string> out;
    for (auto& e : events) {
        std::string s = e.name;
        for (auto& [k, v] : e.parameters) s += "(" + k + (v.empty() ? "" : "=" + v) + ")";
        out.push_back(s);
    }
    return out;
}

// Puts a 44-byte header before the samples. The integers go out in the machine's own byte order,
// and WAV wants little-endian. The folder must exist already, as ofstream does not create it.
void WriteWav(const std::string& file, float seconds, float frequency, int rate) {
    const int frames = static_cast<int>(seconds * static_cast<float>(rate));
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size field counts what follows it: 36 more header bytes plus two bytes a sample. One
    // second at 8000 Hz has 16000 data bytes, so 16036 goes here.
    u32(36 + static_cast<std::uint32_t>(frames) * 2);
    out.write("WAVEfmt ", 8);
    // The format block is 16 bytes long: PCM (1), one channel, the sample rate, bytes per second,
    // bytes per frame (2) and bits per sample (16).
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(static_cast<std::uint32_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        // Half of full scale, so the peak is about 16383 and stays well inside 16 bits.
        const double v = std::sin(2 * 3.14159265358979 * frequency * i / rate) * 0.5;
        // The step through int16_t keeps the bit pattern of negative samples; converting a
        // negative double straight to an unsigned type is undefined.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v * 32767)));
    }
}

// The three flutes differ only in their names and clip names. Numbers are written as strings, so
// "midiNumber" runs from "60" to "73", and ordered_json keeps the keys in the order given here.
std::string MainSceneTest::FlutesJson() {
    nlohmann::ordered_json flutes = nlohmann::ordered_json::array();
    for (std::string f : {"A", "B", "C"}) {
        nlohmann::ordered_json notes = nlohmann::ordered_json::array();
        for (int i = 0; i < 14; ++i) {
            nlohmann::ordered_json variants = nlohmann::ordered_json::array();
            // Each inner pair starts with a string, so the library makes an object of them and not
            // a nested array. Odd notes get "0 1 2", even ones "0 1 5h", so neighbouring notes
            // differ in their holes.
            variants.push_back({{"photoName", "P" + std::to_string(i)}, {"holesIndexes", i % 2 ? "0 1 2" : "0 1 5h"}});
            // N5 has "0 1 2" from the line above, then "0 2", then a variant whose hole list is
            // empty.
            if (i == 5) {
                variants.push_back({{"photoName", "P5b"}, {"holesIndexes", "0 2"}});
                variants.push_back({{"photoName", "P5c"}, {"holesIndexes", ""}});
            }
            notes.push_back({{"noteName", "N" + std::to_string(i)},
                             {"staffNoteName", "S" + std::to_string(i)},
                             {"noteVariants", variants},
                             {"audioClipName", f + "_N" + std::to_string(i)},
                             {"midiNumber", std::to_string(60 + i)}});
        }
        flutes.push_back({{"fluteName", f}, {"fullName", "Flute " + f}, {"notesList", notes}});
    }
    return flutes.dump(2);
}

// The names N0 to N13 must match the "noteName" values of FlutesJson. Under "Letters", N3 has the
// double spelling "C#4 / Db4" where the others have L0, L1 and so on; under "Numbers" it is plain
// "3".
std::string MainSceneTest::NamingJson() {
    nlohmann::ordered_json conv = nlohmann::ordered_json::array();
    for (std::string c : {"Letters", "Numbers"}) {
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (int i = 0; i < 14; ++i)
            items.push_back({{"name", "N" + std::to_string(i)},
                             {"nameByConvention", c == "Letters" ? (i == 3 ? "C#4 / Db4" : "L" + std::to_string(i))
                                                                 : std::to_string(i)}});
        conv.push_back({{"namingConvention", c}, {"notes", items}});
    }
    return conv.dump(2);
}

MainSceneTest::MainSceneTest() { UseCatalogue(FlutesJson(), NamingJson()); }

// Replaces whatever documents an earlier call wrote, since ofstream truncates. Each stream is a
// temporary that closes at the end of its statement, so the files are complete on disk before
// Restart.
void MainSceneTest::UseCatalogue(const std::string& flutes, const std::string& naming) {
    std::filesystem::create_directories(resources_.path() / "Json");
    std::filesystem::create_directories(resources_.path() / "Sounds");
    std::filesystem::create_directories(resources_.path() / "Localization");
    std::ofstream(resources_.path() / "Json" / "flutes_settings.json") << flutes;
    std::ofstream(resources_.path() / "Json" / "naming_conventions.json") << naming;
    std::ofstream(resources_.path() / "Localization" / "English.json")
        << R"({"language": "English", "code": "en", "phrases": {"Variant": "Variant ", "C": "Flute C title"}})";
    // Clip lengths: 1 s for flute C's notes, none for the others.
    for (int i = 0; i < 14; ++i) WriteWav((resources_.path() / "Sounds" / ("C_N" + std::to_string(i) + ".wav")).string(), 1.0f);
    Restart(resources_.str());
    engine().SetScreenSize({1080, 1920});
    // The camera and canvas made by UiTest went with the old engine. StartScene sets canvas again,
    // while camera stays null; Tap and the other helpers that take canvas points go through
    // canvas, so they need StartScene first.
    camera = nullptr;
    canvas = nullptr;
}

namespace {
Text& MakeText(GameObject& parent, const std::string& name) {
    auto& go = GameObject::Create(name, parent);
    go.AddComponent<RectTransform>().SetSizeDelta({400, 100});
    return go.AddComponent<Text>();
}

// Gives a recipe, not an object: the function adds the parts to whichever root it is handed.
// "Background" becomes child 0 and "Label" child 1.
ObjectTemplate RowTemplate(const std::string& name) {
    return {name, [](GameObject& root) {
                root.AddComponent<RectTransform>().SetSizeDelta({600, 120});
                root.AddComponent<Image>();
                root.AddComponent<Toggle>();
                GameObject::Create("Background", root).AddComponent<RectTransform>();
                MakeText(root, "Label");
            }};
}
}  // namespace

void MainSceneTest::StartScene() {
    // As a scene builder would: every object exists and is configured before anything wakes.
    {
    // Lasts until the closing brace, so the frame stepped at the end runs after the scope has
    // ended.
    Engine::BuildScope scope(engine());
    auto& canvasGo = GameObject::Create("Canvas");
    // Unlike the canvas of UiTest, this one is given no render mode or camera.
    canvas = &canvasGo.AddComponent<Canvas>();
    GameObject::Create("Version").AddComponent<Version3D::Manager3dVersion>();
    auto& control = GameObject::Create("Main");
    // The sound manager the first scene would have made.
    if (AudioController* audio = Singleton<AudioController>::Instance()) audio->Init();
    controller = &control.AddComponent<MainSceneController>();
    auto& input = control.AddComponent<InputController>();
    control.AddComponent<KeyboardController>();
    output = &control.AddComponent<OutputController>();

    noteText = &MakeText(canvasGo, "NoteName");
    fluteTitle = &MakeText(canvasGo, "FluteTitle");
    auto& panel = GameObject::Create("Variants", canvasGo);
    panel.AddComponent<RectTransform>();
    variantsPanel = &panel;
    variantText = &MakeText(panel, "VariantLabel");
    auto& pages = GameObject::Create("Pages", canvasGo);
    auto& fluteList = GameObject::Create("FluteList", pages);
    fluteList.AddComponent<RectTransform>();
    fluteList.AddComponent<ToggleGroup>();
    auto& namingList = GameObject::Create("NamingList", pages);
    namingList.AddComponent<RectTransform>();
    namingList.AddComponent<ToggleGroup>();
    auto& staff = GameObject::Create("Staff", canvasGo);
    // The names S0 to S13 are the "staffNoteName" values of FlutesJson, and every marker starts
    // hidden.
    for (int i = 0; i < 14; ++i) GameObject::Create("S" + std::to_string(i), staff).SetActive(false);
    auto& photo = GameObject::Create("Photo", canvasGo);
    photo.AddComponent<RectTransform>();
    auto& err = GameObject::Create("CatalogueError", canvasGo);
    err.SetActive(false);
    errorPanel = &err;
    errorText = &MakeText(err, "Message");
    // Empties the list so that a second call does not leave pointers from the first scene in front
    // of the new ones.
    holes.clear();
    // Six markers, 0 to 5, cover the highest index in the catalogue, the 5 of "0 1 5h". Child 0 is
    // "Open" and child 1 "Closed", which holds "Half" and "Full".
    for (int i = 0; i < 6; ++i) {
        auto& hole = GameObject::Create("Hole" + std::to_string(i), canvasGo);
        hole.AddComponent<RectTransform>();
        GameObject::Create("Open", hole);
        auto& closed = GameObject::Create("Closed", hole);
        GameObject::Create("Half", closed);
        GameObject::Create("Full", closed);
        holes.push_back(&hole);
        output->holes.emplace_back(&hole);
    }
    output->txtCurrentNote = noteText;
    output->txnNotesType = fluteTitle;
    output->variantsPanel = &panel;
    output->txtVariant = variantText;
    // The page fields take the list objects themselves, not their parent "Pages".
    output->fingeringPage = &fluteList;
    output->namingPage = &namingList;
    output->staffNotesParent = &staff;
    output->imgPhoto = &photo.AddComponent<Image>();
    auto& play = GameObject::Create("Play", canvasGo);
    play.AddComponent<RectTransform>();
    output->btnPlayImage = &play.AddComponent<Image>();
    // The sprites get nothing but a name, which is enough for a test to tell the two icons apart.
    output->playButtonImage = std::make_shared<Sprite>();
    output->playButtonImage->name = "play";
    output->stopButtonImage = std::make_shared<Sprite>();
    output->stopButtonImage->name = "stop";
    controller->flutesFingeringPrefab = RowTemplate("FluteRow");
    controller->flutesFingeringListParent = fluteList.GetComponent<RectTransform>();
    controller->namingPrefab = RowTemplate("NamingRow");
    controller->namingListParent = namingList.GetComponent<RectTransform>();
    controller->catalogueErrorPanel = &err;
    controller->txtCatalogueError = errorText;
    inputController = &input;
    if (withControls) MakeControls(canvasGo, input);
    }
    Frames(1);
}

namespace {
// Where each button of MakeControls stands: five columns, 200 canvas units apart.
const char* const kButtonFields[] = {
    "btnNaming",     "btnCurrentNote",       "btnFingering",      "btnYouTube",     "btnHelp",
    "btnHelp3d",     "btnPiano",             "btnImgPhoto",       "btnFlute",       "btnPlay",
    "btnPlayStaff",  "btnNotesType",         "btnHideNamingPage", "btnHideFingeringPage",
    "btnUp",         "btnDown",              "btnNextVariant",    "btnPrevVariant",
};
}  // namespace

// Column is i % 5 and row is i / 5. "btnPlay" has index 9, so column 4 and row 1, which gives
// (400, 500). Changing the table's order moves the buttons, and a new field must be listed there
// before MakeControls can place it.
glm::vec2 MainSceneTest::ButtonAt(const std::string& field) const {
    for (std::size_t i = 0; i < std::size(kButtonFields); ++i)
        if (field == kButtonFields[i])
            return {-400.0f + 200.0f * static_cast<float>(i % 5), 700.0f - 200.0f * static_cast<float>(i / 5)};
    // The failure is recorded without stopping the test. The centre returned lies outside the
    // whole grid: the lowest row is at y = 100 and its images reach down to 25.
    ADD_FAILURE() << "no button " << field;
    return {0, 0};
}

void MainSceneTest::MakeControls(GameObject& canvasGo, InputController& in) {
    // The restart also dropped the event system that UiTest had made.
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
    auto make = [&](const std::string& field) -> GameObject& {
        auto& go = GameObject::Create(field, canvasGo);
        auto& rt = go.AddComponent<RectTransform>();
        rt.SetSizeDelta({150, 150});
        rt.SetAnchoredPosition(ButtonAt(field));
        go.AddComponent<Image>();
        buttons[field] = &go;
        return go;
    };
    auto button = [&](const std::string& field) { return &make(field).AddComponent<Button>(); };
    auto withTriangle = [&](const std::string& field) {
        Button* b = button(field);
        GameObject::Create("Triangle", b->gameObject()).SetActive(false);
        return b;
    };
    in.btnNaming = {withTriangle("btnNaming")};
    in.btnCurrentNote = button("btnCurrentNote");
    in.btnFingering = {withTriangle("btnFingering")};
    in.btnYouTube = {button("btnYouTube")};
    // The handler outlives this call, so it holds a Ref and asks for the controller at each click;
    // when that gives null, the click does nothing.
    Ref<InputController> ref(&in);
    in.btnYouTube[0]->onClick.Add([ref] {
        if (InputController* c = ref.get()) c->OnYoutubeButtonClick();
    });
    in.btnHelp = button("btnHelp");
    in.btnHelp3d = button("btnHelp3d");
    in.btnPiano = {button("btnPiano")};
    in.btnImgPhoto = button("btnImgPhoto");
    in.btnFlute = button("btnFlute");
    in.btnPlay = button("btnPlay");
    in.btnPlayStaff = button("btnPlayStaff");
    in.btnNotesType = button("btnNotesType");
    in.btnHideNamingPage = button("btnHideNamingPage");
    in.btnHideFingeringPage = button("btnHideFingeringPage");
    in.btnUp = &make("btnUp").AddComponent<LongPressButton>();
    in.btnDown = &make("btnDown").AddComponent<LongPressButton>();
    in.btnNextVariant = button("btnNextVariant");
    in.btnPrevVariant = button("btnPrevVariant");
}

}  // namespace testing_support

// The main scene: the fingering chart. Each area is built by its own builder, which returns
// what it built; WireMain then hands the parts to the components. Nothing here is placed: the
// ScreenLayout places every object by its name for the screen's shape and state.
//
//   top bar        instruments page, names page, piano, help, video lessons
//   title          the instrument's name (opens the instruments page)
//   chart          the instrument with its hole markers (left), the fingering picture (right)
//   note row       the note's name, the note on the staff
//   controls       down, play, up; the fingering variants
//   piano          hidden until asked for; the keyboard scrolls sideways
//   banner         the bottom strip
//   pages          the instruments and names lists, over everything

#include "display/objects_aligner.h"
#include "display/screen_layout.h"
#include "display/output_controller.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "engine/ui/toggle.h"
#include "keyboard/keyboard_controller.h"
#include "mode3d/manager_3d_version.h"
#include "scene/input_controller.h"
#include "scene/long_press_button.h"
#include "scene/main_scene_controller.h"
#include "scenes/accessibility_ui.h"
#include "scenes/course_list_ui.h"
#include "scenes/instrument_3d.h"
#include "scenes/listen_ui.h"
#include "scenes/ornaments_ui.h"
#include "scenes/scene_builders.h"
#include "scenes/piano_keys.h"
#include "scenes/staff.h"
#include "scenes/tunes_ui.h"
#include "scenes/ui_kit.h"
#include "scenes/written_pitch_ui.h"
#include "scene/scrolable_list.h"
#include "services/house_banner_strip.h"
#include "services/rate_box.h"

namespace scenes {
using namespace engine;

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};

struct TopBar {
    engine::Button* fingering = nullptr;
    engine::Button* naming = nullptr;
    engine::Button* piano = nullptr;
    engine::Button* help = nullptr;
    engine::Button* video = nullptr;
};

/// A top-bar button: child 0 is its open-page marker (hidden), then the icon and the label.
engine::Button& TopButton(GameObject& bar, const std::string& name, const std::string& icon, const std::string& phrase) {
    auto& b = ui::Button(bar, name, {0.5f, 0.5f}, {196, 140}, {0, 0}, ui::kTealLight);
    auto& marker = ui::Image(b.gameObject(), "Marker", kBottom, {44, 26}, {0, -24}, ui::kTealLight, ui::Sprite("Triangle"));
    marker.raycastTarget = false;
    marker.gameObject().SetActive(false);
    ui::Icon(b.gameObject(), icon, 64, {0, 20});
    // The label spans the button, however wide the layout makes it; a long one takes two lines
    // or a smaller size.
    auto& text = ui::PhraseLabel(b.gameObject(), "Label", {190, 58}, {0, -40}, phrase, 26, ui::kWhite);
    // Below the house's readable size on narrow phones: six labels share 1080 units, each under an
    // icon that says it too.
    text.minFontSize = 20;
    text.wrap = true;
    text.lineSpacing = 0.85f;
    auto* rt = text.GetComponent<RectTransform>();
    rt->SetAnchors({0, 0.5f}, {1, 0.5f});
    rt->SetSizeDelta({-8, 58});
    return b;
}

TopBar BuildTopBar(GameObject& canvas, const std::string& name, bool help3d) {
    TopBar t;
    ui::Image(canvas, name, kTop, {1080, 170}, {0, 0}, ui::kTeal);
    GameObject& bar = *canvas.FindChild(name);
    t.fingering = &TopButton(bar, "btnFingering", "List", "Instruments");
    t.naming = &TopButton(bar, "btnNaming", "Names", "Note names");
    t.piano = &TopButton(bar, "btnPiano", "Piano", "Piano");
    t.help = &TopButton(bar, help3d ? "btnHelp3d" : "btnHelp", "Help", "Help");
    t.video = &TopButton(bar, "btnYouTube", "Video", "Lessons");
    return t;
}

/// One hole marker: child 0 the open ring, child 1 the closed marker with its half (child 0)
/// and full (child 1) pictures.
GameObject& HoleMarker(GameObject& flute, int index, glm::vec2 position, float size) {
    auto& hole = ui::Rect(flute, "Hole" + std::to_string(index), kCentre, {size, size}, position).gameObject();
    ui::Image(hole, "Open", kCentre, {size, size}, {0, 0}, ui::kWhite, ui::Sprite("HoleOpen")).raycastTarget = false;
    auto& closed = ui::Rect(hole, "Closed", kCentre, {size, size}).gameObject();
    ui::Image(closed, "Half", kCentre, {size, size}, {0, 0}, ui::kWhite, ui::Sprite("HoleHalf")).raycastTarget = false;
    ui::Image(closed, "Full", kCentre, {size, size}, {0, 0}, ui::kWhite, ui::Sprite("HoleClosed")).raycastTarget = false;
    closed.SetActive(false);
    return hole;
}

/// A row of a selection list: a toggle, child 0 the highlight shown while on, child 1 the label.
ObjectTemplate RowTemplate(const std::string& name) {
    return {name, [](GameObject& root) {
                auto& rt = root.AddComponent<RectTransform>();
                rt.SetSizeDelta({860, 130});
                auto& bg = root.AddComponent<engine::Image>();
                bg.SetSprite(ui::Rounded());
                bg.type = engine::Image::Type::Sliced;
                bg.SetColor(ui::kPaper);
                auto& highlight = ui::Panel(root, "Selected", kCentre, {860, 130}, {0, 0}, ui::kTeal);
                highlight.raycastTarget = false;
                highlight.gameObject().SetActive(false);
                ui::Label(root, "Label", {800, 100}, {0, 0}, "", 44, ui::kInk);
                auto& toggle = root.AddComponent<Toggle>();
                toggle.targetGraphic = &bg;
                toggle.graphic = &highlight.gameObject();
                // The label turns white on the teal highlight.
                Ref<engine::Text> label(root.Child(1)->GetComponent<engine::Text>());
                toggle.onValueChanged.Add([label](bool on) {
                    if (auto* t = label.get()) t->SetColor(on ? ui::kWhite : ui::kInk);
                });
                // A tap on the row already chosen changes nothing but still means "this one":
                // the page closes (the toggle group keeps a chosen row on).
                auto& tap = root.AddComponent<engine::Button>();
                tap.targetGraphic = nullptr;
                Ref<Toggle> row(&toggle);
                tap.onClick.Add([row] {
                    const Toggle* t = row.get();
                    if (!t || !t->isOn()) return;
                    if (auto* input = Engine::Current().FindObjectOfType<InputController>()) input->ClosePages();
                });
            }};
}

struct Page {
    GameObject* root = nullptr;
    RectTransform* list = nullptr;
    engine::Button* close = nullptr;
    engine::Button* shade = nullptr;  ///< a tap on the shade outside the card closes the page
};

/// A page over the whole screen: a shade and a card ("<name>Card", centred by the layout) with
/// a title, a close button and a list. The card takes its own taps, so only the shade around
/// it closes the page.
Page BuildPage(GameObject& canvas, const std::string& name, const std::string& title) {
    Page p;
    auto& shade = ui::Image(canvas, name, kCentre, {1080, 1920}, {0, 0}, {0.08f, 0.12f, 0.14f, 0.55f});
    shade.GetComponent<RectTransform>()->Stretch();
    p.root = &shade.gameObject();
    p.shade = &shade.gameObject().AddComponent<engine::Button>();
    p.shade->targetGraphic = &shade;
    p.shade->pressedColor = ui::kWhite;
    auto& card = ui::Panel(shade.gameObject(), name + "Card", kCentre, {960, 1420}, {0, 0}, ui::kCard);
    auto& cardTaps = card.gameObject().AddComponent<engine::Button>();
    cardTaps.targetGraphic = &card;
    cardTaps.pressedColor = ui::kWhite;
    ui::PhraseLabel(card.gameObject(), "Title", {700, 100}, {-80, 640}, title, 54, ui::kInk, TextAnchor::MiddleLeft, true)
        .minFontSize = 36;
    p.close = &ui::Button(card.gameObject(), "Close", kCentre, {130, 130}, {390, 640}, ui::kTeal);
    ui::Icon(p.close->gameObject(), "Close", 60);
    auto& list = ui::Rect(card.gameObject(), "List", kTop, {880, 1200}, {0, -150});
    auto& layout = list.gameObject().AddComponent<VerticalLayoutGroup>();
    layout.spacing = 14;
    list.gameObject().AddComponent<ToggleGroup>();
    p.list = &list;
    shade.gameObject().SetActive(false);
    return p;
}

/// The course list: a button beside the title opening a drop-down of the configured courses.
/// The list (child 0 of the list's object) and a full-screen shade that closes it start hidden.
void BuildCourseList(GameObject& chart) {
    auto& holder = ui::Rect(chart, "Courses", kCentre, {150, 130});
    auto& list = ui::Rect(holder.gameObject(), "List", kTop, {700, 6 * 130 + 40}, {-275, -130});
    auto& shade = ui::Button(list.gameObject(), "Shade", kCentre, {12000, 12000}, {0, 0}, {0, 0, 0, 0.25f});
    shade.GetComponent<engine::Image>()->SetSprite(nullptr);
    auto& card = ui::Panel(list.gameObject(), "Card", kCentre, {700, 6 * 130 + 40}, {0, 0}, ui::kCard);
    auto& scrolable = holder.gameObject().AddComponent<ScrolableList>();
    if (BuildCourseButtons(list, card.gameObject(), scrolable) == 0) holder.gameObject().SetActive(false);  // nothing to offer
    list.gameObject().SetActive(false);
    // The list must be child 0 and the badge child 1 of the activating button.
    auto& open = ui::Button(holder.gameObject(), "btnCourses", kCentre, {150, 130}, {0, 0}, ui::kAccent);
    open.GetComponent<RectTransform>()->Stretch();  // as big as the layout makes the holder
    ui::Icon(open.gameObject(), "Video", 64);
    auto& badge = ui::Image(open.gameObject(), "Badge", {1, 1}, {36, 36}, {-6, -6}, engine::Rgb(0xC0392B), ui::Sprite("Circle"));
    badge.raycastTarget = false;
    // Child 0 of the button is its icon; the badge has to be child 1.
    badge.gameObject().SetSiblingIndex(1);
    scrolable.activateButton = &open;
    scrolable.faderButton = &shade;
}

// The areas of the main screen. Each builder makes its objects under the chart, with their sizes
// and their names from the layout's table, and returns what the wiring needs.

struct Title {
    engine::Button* button = nullptr;
    engine::Text* text = nullptr;
};

/// The instrument's name (opens the instruments page), with the course list beside it.
Title BuildTitle(GameObject& chart) {
    Title t;
    t.button = &ui::Button(chart, "btnNotesType", kCentre, {830, 130}, {0, 0}, ui::kCard);
    t.text = &ui::Label(t.button->gameObject(), "Text", {700, 100}, {-20, 0}, "", 52, ui::kInk, TextAnchor::MiddleCenter, true);
    t.text->minFontSize = 32;
    auto* textRect = t.text->GetComponent<RectTransform>();
    textRect->SetAnchors({0, 0.5f}, {1, 0.5f});
    textRect->SetSizeDelta({-110, 100});
    auto& triangle = ui::Icon(t.button->gameObject(), "Triangle", 34, {-50, 0}, ui::kMuted);
    triangle.GetComponent<RectTransform>()->SetAnchors({1, 0.5f}, {1, 0.5f});
    BuildCourseList(chart);
    return t;
}

struct Pictures {
    engine::Image* flute = nullptr;
    engine::Button* fluteButton = nullptr;
    std::vector<GameObject*> holes;
    engine::Image* photo = nullptr;
    engine::Button* photoButton = nullptr;
    engine::Text* logo = nullptr;
};

/// The instrument with its hole markers, the fingering photograph, and the wordmark.
Pictures BuildPictures(GameObject& chart) {
    Pictures p;
    p.logo = &ui::PhraseLabel(chart, "Logo", {600, 60}, {0, 0}, "Wordmark", 34, ui::kMuted);
    // Every family's picture is 1:3.
    const glm::vec2 fluteSize{260, 780};
    p.flute = &ui::Image(chart, "Flute", kCentre, fluteSize, {0, 0}, ui::kWhite, ui::Sprite("Instrument"));
    p.fluteButton = &p.flute->gameObject().AddComponent<engine::Button>();
    p.fluteButton->targetGraphic = p.flute;
    p.fluteButton->pressedColor = {0.9f, 0.9f, 0.9f, 1};
    // The display moves the markers onto the holes of the current family's picture.
    for (int i = 0; i < 6; ++i) p.holes.push_back(&HoleMarker(p.flute->gameObject(), i, {0, 0}, fluteSize.x * 0.2f));
    p.photo = &ui::Image(chart, "Photo", kCentre, {280, 780}, {0, 0}, ui::kWhite);
    p.photo->preserveAspect = true;
    p.photoButton = &p.photo->gameObject().AddComponent<engine::Button>();
    p.photoButton->targetGraphic = p.photo;
    p.photoButton->pressedColor = {0.9f, 0.9f, 0.9f, 1};
    return p;
}

struct NoteRow {
    engine::Button* name = nullptr;
    engine::Text* nameText = nullptr;
    engine::Button* staff = nullptr;
    GameObject* staffNotes = nullptr;
};

/// The note's name (opens the names page) and the note on the staff (plays it).
NoteRow BuildNoteRow(GameObject& chart) {
    NoteRow n;
    n.name = &ui::Button(chart, "btnCurrentNote", kCentre, {360, 240}, {0, 0}, ui::kCard);
    n.nameText = &ui::Label(n.name->gameObject(), "txtCurrentNote", {340, 220}, {0, 0}, "", 76, ui::kInk,
                            TextAnchor::MiddleCenter, true);
    n.nameText->lineSpacing = 0.9f;
    n.nameText->minFontSize = 40;
    // Tall enough for a staff with the octave mark over its clef; notes far off the staff are
    // fitted in by BuildStaffNotes.
    n.staff = &ui::Button(chart, "btnPlayStaff", kCentre, {640, 240}, {0, 0}, ui::kCard);
    auto& staffParent = ui::Rect(n.staff->gameObject(), "StaffNotes", kCentre, {620, 240});
    BuildStaffNotes(staffParent.gameObject(), 620, 240);
    n.staffNotes = &staffParent.gameObject();
    return n;
}

struct Controls {
    LongPressButton* down = nullptr;
    LongPressButton* up = nullptr;
    engine::Button* play = nullptr;
    engine::Image* playIcon = nullptr;
    GameObject* variants = nullptr;
    engine::Button* prevVariant = nullptr;
    engine::Button* nextVariant = nullptr;
    engine::Text* variantLabel = nullptr;
};

/// Down, play, up, and the fingering variants.
Controls BuildControls(GameObject& chart) {
    Controls k;
    auto& down = ui::Button(chart, "btnDown", kCentre, {136, 150}, {0, 0}, ui::kTeal);
    ui::Icon(down.gameObject(), "ArrowDown", 80);
    k.down = &down.gameObject().AddComponent<LongPressButton>();
    k.play = &ui::Button(chart, "btnPlay", kCentre, {180, 180}, {0, 0}, ui::kAccent);
    k.playIcon = &ui::Icon(k.play->gameObject(), "Play", 96);
    auto& up = ui::Button(chart, "btnUp", kCentre, {136, 150}, {0, 0}, ui::kTeal);
    ui::Icon(up.gameObject(), "ArrowUp", 80);
    k.up = &up.gameObject().AddComponent<LongPressButton>();
    auto& variants = ui::Panel(chart, "variantsPanel", kCentre, {520, 150}, {0, 0}, ui::kCard);
    k.variants = &variants.gameObject();
    k.prevVariant = &ui::Button(*k.variants, "btnPrevVariant", kCentre, {130, 130}, {-185, 0}, ui::kTealLight);
    ui::Icon(k.prevVariant->gameObject(), "ArrowLeft", 60);
    // Two lines and more: "Fingering 2 of 3" and the variant's reason, wrapped.
    k.variantLabel = &ui::Label(*k.variants, "txtVariant", {236, 146}, {0, 0}, "", 24, ui::kInk);
    k.variantLabel->wrap = true;
    k.nextVariant = &ui::Button(*k.variants, "btnNextVariant", kCentre, {130, 130}, {185, 0}, ui::kTealLight);
    ui::Icon(k.nextVariant->gameObject(), "ArrowRight", 60);
    k.variants->SetActive(false);
    return k;
}

struct Keyboard {
    GameObject* strip = nullptr;
    RectTransform* keysParent = nullptr;
};

/// The piano keyboard: a strip whose keys scroll sideways, hidden until asked for.
Keyboard BuildKeyboard(GameObject& chart) {
    Keyboard k;
    auto& strip = ui::Image(chart, "Keyboard", kCentre, {1080, 400}, {0, 0}, ui::kTeal);
    k.strip = &strip.gameObject();
    auto& viewport = ui::Rect(*k.strip, "Viewport", {0.5f, 0}, {1080, 380}, {0, 10});
    viewport.SetAnchors({0, 0}, {1, 0});
    viewport.SetSizeDelta({-20, 380});
    viewport.gameObject().AddComponent<RectMask2D>();
    auto& viewportHit = viewport.gameObject().AddComponent<engine::Image>();
    viewportHit.SetColor({0, 0, 0, 0.15f});
    k.keysParent = &ui::Rect(viewport.gameObject(), "keysParent", {0, 0.5f}, {0, 380});
    k.keysParent->SetPivot({0, 0.5f});
    auto& keysLayout = k.keysParent->gameObject().AddComponent<HorizontalLayoutGroup>();
    keysLayout.fitWidth = true;
    auto& scroll = viewport.gameObject().AddComponent<ScrollRect>();
    scroll.content = k.keysParent;
    k.strip->SetActive(false);
    return k;
}

struct Chrome {
    Camera* camera = nullptr;
    GameObject* canvas = nullptr;
    GameObject* chart = nullptr;
    Version3D::Manager3dVersion* version = nullptr;
};

/// The camera, the event system, the edition switch, the canvas and the chart under it.
Chrome BuildChrome(const SceneOptions& options) {
    Chrome c;
    auto& camGo = GameObject::Create("Main Camera");
    camGo.SetTag("MainCamera");
    camGo.transform().SetPosition({0, 0, -10});
    c.camera = &camGo.AddComponent<Camera>();
    c.camera->backgroundColor = ui::kPaper;
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
    c.version = &GameObject::Create("Manager3dVersion").AddComponent<Version3D::Manager3dVersion>();
    c.version->Is3D = options.edition3d;
    c.canvas = &GameObject::Create("Canvas");
    auto& canvas = c.canvas->AddComponent<Canvas>();
    canvas.renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = c.camera;
    auto& background = ui::Image(*c.canvas, "Background", kCentre, {1080, 1920}, {0, 0}, ui::kPaper);
    background.GetComponent<RectTransform>()->Stretch();
    background.raycastTarget = false;
    auto& chart = ui::Rect(*c.canvas, "Chart", kCentre, {1080, 1920});
    chart.Stretch();
    c.chart = &chart.gameObject();
    return c;
}

struct CatalogueError {
    GameObject* panel = nullptr;
    engine::Text* text = nullptr;
};

/// What the chart shows instead when the catalogue cannot be read.
CatalogueError BuildCatalogueError(GameObject& canvas) {
    CatalogueError e;
    auto& panel = ui::Panel(canvas, "CatalogueError", kCentre, {960, 900}, {0, 0}, ui::kCard);
    e.panel = &panel.gameObject();
    e.text = &ui::Label(*e.panel, "Message", {880, 840}, {0, 0}, "", 40, ui::kInk);
    e.text->wrap = true;
    e.panel->SetActive(false);
    return e;
}

/// Everything the builders made, for the one wiring step.
struct MainParts {
    Chrome chrome;
    TopBar bar2d, bar3d;
    Title title;
    Pictures pictures;
    NoteRow note;
    Controls controls;
    Keyboard keyboard;
    Page flutesPage, namingPage;
    CatalogueError error;
};

/// Hands the parts to the scene's components.
void WireMain(const MainParts& m, const SceneOptions& options) {
    auto& control = GameObject::Create("MainSceneController");
    auto& main = control.AddComponent<MainSceneController>();
    auto& input = control.AddComponent<InputController>();
    auto& keyboard = control.AddComponent<KeyboardController>();
    BuildPianoKeys(keyboard, *m.keyboard.strip, *m.keyboard.keysParent);
    auto& output = control.AddComponent<OutputController>();
    auto& aligner = GameObject::Create("ObjectsAligner").AddComponent<ObjectsAligner>();
    auto& layout = GameObject::Create("ScreenLayout").AddComponent<ScreenLayout>();

    main.flutesFingeringPrefab = RowTemplate("FluteRow");
    main.flutesFingeringListParent = m.flutesPage.list;
    main.namingPrefab = RowTemplate("NamingRow");
    main.namingListParent = m.namingPage.list;
    main.catalogueErrorPanel = m.error.panel;
    main.txtCatalogueError = m.error.text;
    main.chartRoot = m.chrome.chart;

    for (const TopBar* t : {&m.bar2d, &m.bar3d}) {
        input.btnNaming.emplace_back(t->naming);
        input.btnFingering.emplace_back(t->fingering);
        input.btnYouTube.emplace_back(t->video);
        input.btnPiano.emplace_back(t->piano);
    }
    input.btnCurrentNote = m.note.name;
    input.btnHelp = m.bar2d.help;
    input.btnHelp3d = m.bar3d.help;
    input.btnImgPhoto = m.pictures.photoButton;
    input.btnFlute = m.pictures.fluteButton;
    input.btnPlay = m.controls.play;
    input.btnPlayStaff = m.note.staff;
    input.btnNotesType = m.title.button;
    input.btnHideNamingPage = m.namingPage.close;
    input.btnHideFingeringPage = m.flutesPage.close;
    input.btnUp = m.controls.up;
    input.btnDown = m.controls.down;
    input.btnNextVariant = m.controls.nextVariant;
    input.btnPrevVariant = m.controls.prevVariant;
    // The video-lesson buttons are bound here, as the handler does not wire them itself.
    Ref<InputController> inputRef(&input);
    for (auto& b : input.btnYouTube)
        b->onClick.Add([inputRef] {
            if (InputController* i = inputRef.get()) i->OnYoutubeButtonClick();
        });

    output.txtCurrentNote = m.note.nameText;
    for (GameObject* h : m.pictures.holes) output.holes.emplace_back(h);
    output.imgPhoto = m.pictures.photo;
    output.variantsPanel = m.controls.variants;
    output.txtVariant = m.controls.variantLabel;
    output.txnNotesType = m.title.text;
    output.fingeringPage = m.flutesPage.root;
    output.namingPage = m.namingPage.root;
    output.staffNotesParent = m.note.staffNotes;
    output.octaveDot = ui::Sprite("Circle");
    output.btnPlayImage = m.controls.playIcon;
    output.playButtonImage = ui::Sprite("Play");
    output.stopButtonImage = ui::Sprite("Stop");
    output.piano = m.keyboard.strip;
    // The layout places every object for both states of the piano, so nothing moves by list.
    output.rectBtnImgPhoto = m.pictures.photo->GetComponent<RectTransform>();
    output.rectFlute = m.pictures.flute->GetComponent<RectTransform>();
    output.imgFlute = m.pictures.flute;
    output.instrumentPictures = LoadInstrumentPictures(ui::Sprite);

    // The aligner only classifies the screen's shape now (the keyboard reads it); the layout
    // places what its per-shape tables used to move.
    aligner.manager3dVersion = m.chrome.version;
    layout.canvas = m.chrome.canvas;
    layout.output = &output;
    layout.edition3d = options.edition3d;
    BuildListenUi(*m.chrome.chart);
    BuildTunesUi(*m.chrome.canvas, *m.chrome.chart, input, options);
    RateBox::Build(*m.chrome.canvas);
    if (options.edition3d)
        Build3dEdition(*m.chrome.canvas, output,
                       {m.chrome.chart, &m.pictures.flute->gameObject(), &m.pictures.photo->gameObject(),
                        m.chrome.canvas->FindChild("Background"), &aligner});
    BuildOrnamentsUi(*m.chrome.canvas, *m.chrome.chart, main, output);
    BuildAccessibilityUi(*m.chrome.canvas, *m.chrome.chart, main, input);
}

void BuildMain(const SceneOptions& options) {
    MainParts m;
    m.chrome = BuildChrome(options);
    GameObject& chart = *m.chrome.chart;
    // Top bars: Manager3dVersion hides the one the edition does not use.
    m.bar2d = BuildTopBar(chart, "TopBar 2D", false);
    m.bar3d = BuildTopBar(chart, "TopBar 3D", true);
    m.title = BuildTitle(chart);
    m.pictures = BuildPictures(chart);
    m.note = BuildNoteRow(chart);
    m.controls = BuildControls(chart);
    m.keyboard = BuildKeyboard(chart);
    HouseBannerStrip::Build(chart);
    m.flutesPage = BuildPage(*m.chrome.canvas, "FingeringPage", "Instruments");
    m.namingPage = BuildPage(*m.chrome.canvas, "NamingPage", "Note names");
    BuildWrittenPitchToggle(*m.namingPage.root);
    m.error = BuildCatalogueError(*m.chrome.canvas);
    WireMain(m, options);
}

}  // namespace

void BuildMainScene(const SceneOptions& options) { BuildMain(options); }

}  // namespace scenes

// The main scene: the fingering chart. Laid out for a 9:16 screen of 1080 × 1920 canvas units;
// the ObjectsAligner adapts it to other shapes.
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
#include "display/output_controller.h"
#include "frame/constants.h"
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
engine::Button& TopButton(GameObject& bar, const std::string& name, const std::string& icon, const std::string& phrase,
                          float x) {
    auto& b = ui::Button(bar, name, {0.5f, 0.5f}, {196, 140}, {x, 6}, ui::kTealLight);
    auto& marker = ui::Image(b.gameObject(), "Marker", kBottom, {44, 26}, {0, -24}, ui::kTealLight, ui::Sprite("Triangle"));
    marker.raycastTarget = false;
    marker.gameObject().SetActive(false);
    ui::Icon(b.gameObject(), icon, 64, {0, 20});
    ui::PhraseLabel(b.gameObject(), "Label", {176, 40}, {0, -42}, phrase, 26, ui::kWhite);
    return b;
}

TopBar BuildTopBar(GameObject& canvas, const std::string& name, bool help3d) {
    TopBar t;
    auto& bar = ui::Image(canvas, name, kTop, {1080, 170}, {0, 0}, ui::kTeal);
    bar.GetComponent<RectTransform>()->SetAnchors({0, 1}, {1, 1});  // across wider screens too
    bar.GetComponent<RectTransform>()->SetSizeDelta({0, 170});
    const float xs[] = {-432, -216, 0, 216, 432};
    t.fingering = &TopButton(bar.gameObject(), "btnFingering", "List", "Instruments", xs[0]);
    t.naming = &TopButton(bar.gameObject(), "btnNaming", "Names", "Note names", xs[1]);
    t.piano = &TopButton(bar.gameObject(), "btnPiano", "Piano", "Piano", xs[2]);
    t.help = &TopButton(bar.gameObject(), help3d ? "btnHelp3d" : "btnHelp", "Help", "Help", xs[3]);
    t.video = &TopButton(bar.gameObject(), "btnYouTube", "Video", "Lessons", xs[4]);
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
                rt.SetSizeDelta({860, 124});
                auto& bg = root.AddComponent<engine::Image>();
                bg.SetSprite(ui::Rounded());
                bg.type = engine::Image::Type::Sliced;
                bg.SetColor(ui::kPaper);
                auto& highlight = ui::Panel(root, "Selected", kCentre, {860, 124}, {0, 0}, ui::kTeal);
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
            }};
}

struct Page {
    GameObject* root = nullptr;
    RectTransform* list = nullptr;
    engine::Button* close = nullptr;
};

Page BuildPage(GameObject& canvas, const std::string& name, const std::string& title) {
    Page p;
    auto& shade = ui::Image(canvas, name, kCentre, {1080, 1920}, {0, 0}, {0.08f, 0.12f, 0.14f, 0.55f});
    shade.GetComponent<RectTransform>()->Stretch();
    p.root = &shade.gameObject();
    auto& card = ui::Panel(shade.gameObject(), "Card", kCentre, {960, 1420}, {0, -20}, ui::kCard);
    ui::PhraseLabel(card.gameObject(), "Title", {700, 100}, {-100, 640}, title, 54, ui::kInk, TextAnchor::MiddleLeft, true)
        .GetComponent<RectTransform>()
        ->SetAnchoredPosition({-80, 640});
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
void BuildCourseList(GameObject& chart, engine::Button& title) {
    auto& holder = ui::Rect(chart, "Courses", kTop, {150, 112}, {455, -196});
    auto& list = ui::Rect(holder.gameObject(), "List", kTop, {700, 6 * 130 + 40}, {-275, -130});
    auto& shade = ui::Button(list.gameObject(), "Shade", kCentre, {3000, 4000}, {0, 0}, {0, 0, 0, 0.25f});
    shade.GetComponent<engine::Image>()->SetSprite(nullptr);
    auto& card = ui::Panel(list.gameObject(), "Card", kCentre, {700, 6 * 130 + 40}, {0, 0}, ui::kCard);
    auto& scrolable = holder.gameObject().AddComponent<ScrolableList>();
    if (BuildCourseButtons(list, card.gameObject(), scrolable) == 0) holder.gameObject().SetActive(false);  // nothing to offer
    list.gameObject().SetActive(false);
    // The list must be child 0 and the badge child 1 of the activating button.
    auto& open = ui::Button(holder.gameObject(), "btnCourses", kCentre, {150, 112}, {0, 0}, ui::kAccent);
    ui::Icon(open.gameObject(), "Video", 64);
    auto& badge = ui::Image(open.gameObject(), "Badge", {1, 1}, {36, 36}, {-6, -6}, engine::Rgb(0xC0392B), ui::Sprite("Circle"));
    badge.raycastTarget = false;
    // Child 0 of the button is its icon; the badge has to be child 1.
    badge.gameObject().SetSiblingIndex(1);
    scrolable.activateButton = &open;
    scrolable.faderButton = &shade;
    (void)title;
}

void BuildMain(const SceneOptions& options) {
    auto& camGo = GameObject::Create("Main Camera");
    camGo.SetTag("MainCamera");
    camGo.transform().SetPosition({0, 0, -10});
    auto& camera = camGo.AddComponent<Camera>();
    camera.backgroundColor = ui::kPaper;
    GameObject::Create("EventSystem").AddComponent<EventSystem>();

    auto& version = GameObject::Create("Manager3dVersion").AddComponent<Version3D::Manager3dVersion>();
    version.Is3D = options.edition3d;

    auto& canvasGo = GameObject::Create("Canvas");
    auto& canvas = canvasGo.AddComponent<Canvas>();
    canvas.renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    ui::Image(canvasGo, "Background", kCentre, {1080, 1920}, {0, 0}, ui::kPaper).GetComponent<RectTransform>()->Stretch();
    canvasGo.FindChild("Background")->GetComponent<engine::Image>()->raycastTarget = false;

    auto& chart = ui::Rect(canvasGo, "Chart", kCentre, {1080, 1920});
    chart.Stretch();
    GameObject& c = chart.gameObject();

    // Top bars: Manager3dVersion hides the one the edition does not use.
    TopBar bar2d = BuildTopBar(c, "TopBar 2D", false);
    TopBar bar3d = BuildTopBar(c, "TopBar 3D", true);

    // Title, with the course list's button beside it.
    auto& title = ui::Button(c, "btnNotesType", kTop, {840, 112}, {-80, -196}, ui::kCard);
    auto& titleText = ui::Label(title.gameObject(), "Text", {740, 100}, {-20, 0}, "", 52, ui::kInk, TextAnchor::MiddleCenter, true);
    ui::Icon(title.gameObject(), "Triangle", 34, {370, 0}, ui::kMuted);

    // The wordmark, in the band between the title and the pictures.
    auto& logo = ui::PhraseLabel(c, "Logo", {600, 60}, {0, 0}, "Wordmark", 34, ui::kMuted);
    logo.GetComponent<RectTransform>()->Place(kTop, {600, 60}, {0, -330});

    // The instrument with its holes, and the fingering picture.
    const glm::vec2 pictureSize{280, 780};
    // Anchored at the screen's sides, so that wider screens (tablets) open a gap between them.
    auto& fluteImg = ui::Image(c, "Flute", {0, 0.5f}, pictureSize, {305, 115}, ui::kWhite, ui::Sprite("Instrument"));
    fluteImg.GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
    auto& btnFlute = fluteImg.gameObject().AddComponent<engine::Button>();
    btnFlute.targetGraphic = &fluteImg;
    btnFlute.pressedColor = {0.9f, 0.9f, 0.9f, 1};
    // The display moves the markers onto the holes of the current family's picture.
    std::vector<GameObject*> holes;
    for (int i = 0; i < 6; ++i) holes.push_back(&HoleMarker(fluteImg.gameObject(), i, {0, 0}, pictureSize.x * 0.2f));
    auto& photo = ui::Image(c, "Photo", {1, 0.5f}, pictureSize, {-305, Constants::PHOTO_POS_Y}, ui::kWhite);
    photo.GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
    photo.preserveAspect = true;
    auto& btnPhoto = photo.gameObject().AddComponent<engine::Button>();
    btnPhoto.targetGraphic = &photo;
    btnPhoto.pressedColor = {0.9f, 0.9f, 0.9f, 1};

    // The note's name and the staff.
    // Anchored at the top: the tablet layout places the note's name by its offset from the top.
    auto& nameButton = ui::Button(c, "btnCurrentNote", kTop, {360, 180}, {-355, -1345}, ui::kCard);
    auto& noteName = ui::Label(nameButton.gameObject(), "txtCurrentNote", {350, 170}, {0, 0}, "", 76, ui::kInk,
                               TextAnchor::MiddleCenter, true);
    noteName.lineSpacing = 0.9f;
    auto& staffButton = ui::Button(c, "btnPlayStaff", kBottom, {640, 180}, {180, 395}, ui::kCard);
    auto& staffParent = ui::Rect(staffButton.gameObject(), "StaffNotes", kCentre, {620, 180});
    BuildStaffNotes(staffParent.gameObject(), 620, 180);

    // Controls: down, play, up, and the fingering variants.
    auto& controls = ui::Rect(c, "Controls", kBottom, {1080, 180}, {0, 200});
    auto& down = ui::Button(controls.gameObject(), "btnDown", kCentre, {150, 150}, {-430, 0}, ui::kTeal);
    ui::Icon(down.gameObject(), "ArrowDown", 80);
    auto& downHold = down.gameObject().AddComponent<LongPressButton>();
    auto& play = ui::Button(controls.gameObject(), "btnPlay", kCentre, {180, 180}, {-250, 0}, ui::kAccent);
    auto& playIcon = ui::Icon(play.gameObject(), "Play", 96);
    auto& up = ui::Button(controls.gameObject(), "btnUp", kCentre, {150, 150}, {-70, 0}, ui::kTeal);
    ui::Icon(up.gameObject(), "ArrowUp", 80);
    auto& upHold = up.gameObject().AddComponent<LongPressButton>();
    auto& variants = ui::Panel(controls.gameObject(), "variantsPanel", kCentre, {470, 150}, {290, 0}, ui::kCard);
    auto& prevVariant = ui::Button(variants.gameObject(), "btnPrevVariant", kCentre, {110, 130}, {-172, 0}, ui::kTealLight);
    ui::Icon(prevVariant.gameObject(), "ArrowLeft", 60);
    // Two lines and more: "Fingering 2 of 3" and the variant's reason, wrapped.
    auto& variantLabel = ui::Label(variants.gameObject(), "txtVariant", {236, 146}, {0, 0}, "", 24, ui::kInk);
    variantLabel.wrap = true;
    auto& nextVariant = ui::Button(variants.gameObject(), "btnNextVariant", kCentre, {110, 130}, {172, 0}, ui::kTealLight);
    ui::Icon(nextVariant.gameObject(), "ArrowRight", 60);
    variants.gameObject().SetActive(false);

    // The piano area spans the chart (the screen shapes move its top edge); the keyboard strip
    // at its bottom scrolls sideways.
    auto& pianoRect = ui::Rect(c, "Piano", kCentre, {0, 0});
    pianoRect.Stretch();
    GameObject& pianoArea = pianoRect.gameObject();
    auto& keyboardStrip = ui::Image(pianoArea, "Keyboard", {0.5f, 0.0f}, {1080, 400}, {0, 170}, ui::kTeal);
    keyboardStrip.GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 0});
    keyboardStrip.GetComponent<RectTransform>()->SetSizeDelta({0, 400});
    auto& viewport = ui::Rect(keyboardStrip.gameObject(), "Viewport", {0.5f, 0}, {1080, 380}, {0, 10});
    viewport.SetAnchors({0, 0}, {1, 0});
    viewport.SetSizeDelta({-20, 380});
    viewport.gameObject().AddComponent<RectMask2D>();
    auto& viewportHit = viewport.gameObject().AddComponent<engine::Image>();
    viewportHit.SetColor({0, 0, 0, 0.15f});
    auto& keysParent = ui::Rect(viewport.gameObject(), "keysParent", {0, 0.5f}, {0, 380});
    keysParent.SetPivot({0, 0.5f});
    auto& keysLayout = keysParent.gameObject().AddComponent<HorizontalLayoutGroup>();
    keysLayout.fitWidth = true;
    auto& scroll = viewport.gameObject().AddComponent<ScrollRect>();
    scroll.content = &keysParent;
    pianoArea.SetActive(false);

    // The banner strip (house adverts for the video courses).
    auto& banner = HouseBannerStrip::Build(c);
    if (auto* strip = banner.GetComponent<RectTransform>()) {
        strip->SetAnchors({0, 0}, {1, 0});
        strip->SetSizeDelta({0, strip->sizeDelta().y});
    }

    // The two pages.
    Page flutesPage = BuildPage(canvasGo, "FingeringPage", "Instruments");
    Page namingPage = BuildPage(canvasGo, "NamingPage", "Note names");
    BuildWrittenPitchToggle(*namingPage.root);

    // What the chart shows instead when the catalogue cannot be read.
    auto& error = ui::Panel(canvasGo, "CatalogueError", kCentre, {960, 900}, {0, 0}, ui::kCard);
    auto& errorText = ui::Label(error.gameObject(), "Message", {880, 840}, {0, 0}, "", 40, ui::kInk);
    errorText.wrap = true;
    error.gameObject().SetActive(false);

    // The control object and its four components.
    auto& control = GameObject::Create("MainSceneController");
    auto& main = control.AddComponent<MainSceneController>();
    auto& input = control.AddComponent<InputController>();
    auto& keyboard = control.AddComponent<KeyboardController>();
    BuildPianoKeys(keyboard, keyboardStrip.gameObject(), keysParent);
    auto& output = control.AddComponent<OutputController>();
    auto& aligner = GameObject::Create("ObjectsAligner").AddComponent<ObjectsAligner>();

    main.flutesFingeringPrefab = RowTemplate("FluteRow");
    main.flutesFingeringListParent = flutesPage.list;
    main.namingPrefab = RowTemplate("NamingRow");
    main.namingListParent = namingPage.list;
    main.catalogueErrorPanel = &error.gameObject();
    main.txtCatalogueError = &errorText;
    main.chartRoot = &c;

    for (TopBar* t : {&bar2d, &bar3d}) {
        input.btnNaming.emplace_back(t->naming);
        input.btnFingering.emplace_back(t->fingering);
        input.btnYouTube.emplace_back(t->video);
        input.btnPiano.emplace_back(t->piano);
    }
    input.btnCurrentNote = &nameButton;
    input.btnHelp = bar2d.help;
    input.btnHelp3d = bar3d.help;
    input.btnImgPhoto = &btnPhoto;
    input.btnFlute = &btnFlute;
    input.btnPlay = &play;
    input.btnPlayStaff = &staffButton;
    input.btnNotesType = &title;
    input.btnHideNamingPage = namingPage.close;
    input.btnHideFingeringPage = flutesPage.close;
    input.btnUp = &upHold;
    input.btnDown = &downHold;
    input.btnNextVariant = &nextVariant;
    input.btnPrevVariant = &prevVariant;
    // The video-lesson buttons are bound here, as the handler does not wire them itself.
    Ref<InputController> inputRef(&input);
    for (auto& b : input.btnYouTube)
        b->onClick.Add([inputRef] {
            if (InputController* i = inputRef.get()) i->OnYoutubeButtonClick();
        });

    output.txtCurrentNote = &noteName;
    for (GameObject* h : holes) output.holes.emplace_back(h);
    output.imgPhoto = &photo;
    output.variantsPanel = &variants.gameObject();
    output.txtVariant = &variantLabel;
    output.txnNotesType = &titleText;
    output.fingeringPage = flutesPage.root;
    output.namingPage = namingPage.root;
    output.staffNotesParent = &staffParent.gameObject();
    output.octaveDot = ui::Sprite("Circle");
    output.btnPlayImage = &playIcon;
    output.playButtonImage = ui::Sprite("Play");
    output.stopButtonImage = ui::Sprite("Stop");
    output.piano = &pianoArea;
    // With the piano shown, the staff and the stepping buttons make room; the note's name, the
    // variants and the play button move up beside the pictures.
    output.toDisablePianoObjects = {&staffButton.gameObject(), &down.gameObject(), &up.gameObject(), &title.gameObject(),
                                    &logo.gameObject()};
    // Entries 0, 2 and 3 are the ones the screen shapes overwrite for their own layouts: here
    // they are objects the piano hides, so those positions never put anything off screen.
    output.toRepositionPianoObjects = {staffButton.GetComponent<RectTransform>(), controls.GetComponent<RectTransform>(),
                                       down.GetComponent<RectTransform>(),        up.GetComponent<RectTransform>(),
                                       nameButton.GetComponent<RectTransform>(),  variants.GetComponent<RectTransform>(),
                                       play.GetComponent<RectTransform>()};
    output.objectsPianoPositions = {{180, 395}, {0, 200}, {-430, 0}, {-70, 0}, {-355, -1345}, {290, 0}, {-250, 0}};
    // With the piano: the variants, play and the note's name side by side above the pictures
    // (the name on the right, where tablets put it too).
    output.newObjectsPianoPositions = {{180, 395}, {0, 1450}, {-430, 0}, {-70, 0}, {355, -295}, {-300, 0}, {40, 0}};
    output.rectBtnImgPhoto = photo.GetComponent<RectTransform>();
    output.rectFlute = fluteImg.GetComponent<RectTransform>();
    output.rectCurrentNote = nameButton.GetComponent<RectTransform>();
    output.imgFlute = &fluteImg;
    output.instrumentPictures = LoadInstrumentPictures(ui::Sprite);

    aligner.topBar2D = c.FindChild("TopBar 2D")->GetComponent<RectTransform>();
    aligner.topBar3D = c.FindChild("TopBar 3D")->GetComponent<RectTransform>();
    aligner.txtCurrentNote = nameButton.GetComponent<RectTransform>();
    aligner.namingPage = namingPage.root->Child(0)->GetComponent<RectTransform>();
    aligner.fingeringPage = flutesPage.root->Child(0)->GetComponent<RectTransform>();
    aligner.flute = fluteImg.GetComponent<RectTransform>();
    aligner.piano = &pianoRect;
    aligner.tavrelundaLogo = logo.GetComponent<RectTransform>();
    BuildCourseList(c, title);
    BuildListenUi(c);
    BuildTunesUi(canvasGo, c, input, options);
    RateBox::Build(canvasGo);
    aligner.txtVariant = variantLabel.GetComponent<RectTransform>();
    aligner.btnNotesType = title.GetComponent<RectTransform>();
    aligner.manager3dVersion = &version;
    if (options.edition3d) {
        Build3dEdition(canvasGo, output, {&c, &fluteImg.gameObject(), &photo.gameObject(), canvasGo.FindChild("Background"), &aligner});
        logo.gameObject().SetActive(false);  // the 3D view takes that band
    }
    BuildOrnamentsUi(canvasGo, c, main, output);
    BuildAccessibilityUi(canvasGo, c, main, input);
}

}  // namespace

void BuildMainScene(const SceneOptions& options) { BuildMain(options); }

}  // namespace scenes

/*
 * Builds the main screen's accessibility controls: two top-bar buttons, a label for the fingering
 * in words, a settings page that starts hidden, and a focus ring. The visible objects of the bar
 * and page are made first, then components on an object of their own are given pointers to them,
 * and last the clicks and toggles are connected. Opening, closing and printing go to the
 * SettingsPage, while the three toggles go straight to the AccessibilityController, which also
 * holds the theme and the pictures to mirror.
 */
#include "scenes/accessibility_ui.h"

#include "accessibility/accessibility_controller.h"
#include "accessibility/focus_ring.h"
#include "accessibility/high_contrast_theme.h"
#include "accessibility/settings_page.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/toggle.h"
#include "scene/input_controller.h"
#include "scene/main_scene_controller.h"
#include "scenes/ui_kit.h"

namespace scenes {
using namespace engine;

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
const glm::vec4 kFocus = Rgb(0xD6008F);  // unlike every house colour, on paper, teal and black
const glm::vec4 kYellow = Rgb(0xFFD400);
const glm::vec4 kBlack{0, 0, 0, 1};

// Looks the phrase up at the moment of the call, so an Engine must be current before anything here
// is built.
std::string Say(const std::string& key) { return Engine::Current().localization().Text(key); }

// A row with its words and a check box; the Toggle is on the row.
Toggle& ToggleRow(GameObject& card, const std::string& name, const std::string& phrase, float y) {
    // The row hangs from the card's top edge, so y is negative. The callers step by 170, which
    // leaves 20 between rows 150 high.
    auto& row = ui::Panel(card, name, kTop, {860, 150}, {0, y}, ui::kPaper);
    auto& label = ui::Label(row.gameObject(), "Label", {660, 130}, {-80, 0}, Say(phrase), 38, ui::kInk, TextAnchor::MiddleLeft);
    label.wrap = true;
    auto& box = ui::Panel(row.gameObject(), "Box", kCentre, {96, 96}, {360, 0}, ui::kTeal);
    // The box and its check mark let presses through to the row behind them, where the Toggle
    // sits; the whole row then works as one target.
    box.raycastTarget = false;
    auto& check = ui::Panel(box.gameObject(), "Check", kCentre, {60, 60}, {0, 0}, ui::kAccent);
    check.raycastTarget = false;
    check.gameObject().SetActive(false);  // off until the page shows the stored choice
    auto& toggle = row.gameObject().AddComponent<Toggle>();
    toggle.targetGraphic = &row;
    toggle.graphic = &check.gameObject();
    return toggle;
}

// Black, white and yellow: surfaces black, words and lines white, buttons yellow with black
// on them (a check mark, orange in its teal box, black in its yellow one).
std::vector<HighContrastTheme::Swap> HighContrastColours() {
    const glm::vec4 white = ui::kWhite;
    // Ink, muted and white carry black as their second colour because white words would be lost on
    // a yellow button.
    return {
        {ui::kPaper, kBlack, kBlack, false},        {ui::kCard, kBlack, kBlack, false},
        {ui::kInk, white, kBlack, false},           {ui::kMuted, white, kBlack, false},
        {ui::kTeal, kYellow, kYellow, true},        {ui::kTealLight, kYellow, kYellow, true},
        {ui::kAccent, kYellow, kBlack, true},       {ui::kWhite, white, kBlack, false},
    };
}

// Four bars around a rectangle that the FocusRing sizes and moves.
RectTransform& BuildRing(GameObject& canvas) {
    // The bars are anchored to the ring's edges, so resizing this one rectangle moves and
    // stretches all four while their thickness stays the same.
    auto& ring = ui::Rect(canvas, "FocusRing", kCentre, {100, 100});
    constexpr float thick = 8;
    struct Bar {
        // On a stretched axis the size is added to the ring's own. At 100 by 100 the top bar is
        // 116 by 8 and the left one 8 by 100; the extra 16 fills the corners.
        const char* name;
        glm::vec2 min, max, size;
    } bars[] = {{"Top", {0, 1}, {1, 1}, {thick * 2, thick}},
                {"Bottom", {0, 0}, {1, 0}, {thick * 2, thick}},
                {"Left", {0, 0}, {0, 1}, {thick, 0}},
                {"Right", {1, 0}, {1, 1}, {thick, 0}}};
    for (const Bar& b : bars) {
        auto& bar = ui::Image(ring.gameObject(), b.name, kCentre, {0, 0}, {0, 0}, kFocus);
        // The ring lies over the control it marks, so its bars must not take the presses meant for
        // that control.
        bar.raycastTarget = false;
        auto* rect = bar.GetComponent<RectTransform>();
        rect->SetAnchors(b.min, b.max);
        rect->SetSizeDelta(b.size);
        rect->SetAnchoredPosition({0, 0});
    }
    ring.gameObject().SetActive(false);
    return ring;
}

}  // namespace

AccessibilityUi BuildAccessibilityUi(GameObject& canvas, GameObject& chart, MainSceneController& scene, InputController& input) {
    AccessibilityUi ui;
    // The screen layout places both by their names, in the top bar.
    auto& print = ui::Button(chart, "btnPrintChart", {1, 1}, {196, 140}, {0, 0}, ui::kTealLight);
    ui::Label(print.gameObject(), "Sign", {130, 80}, {0, 18}, "\u2399", 64, ui::kWhite, TextAnchor::MiddleCenter).minFontSize = 40;
    ui::Label(print.gameObject(), "Label", {186, 40}, {0, -44}, Say("PrintChart"), 24, ui::kWhite).minFontSize = 14;
    auto& open = ui::Button(chart, "btnSettings", {1, 1}, {196, 140}, {0, 0}, ui::kTealLight);
    ui::Label(open.gameObject(), "Sign", {130, 80}, {0, 18}, "\u2699", 64, ui::kWhite, TextAnchor::MiddleCenter).minFontSize = 40;
    ui::Label(open.gameObject(), "Label", {186, 40}, {0, -44}, Say("Settings"), 24, ui::kWhite).minFontSize = 14;
    ui.open = &open;

    // The screen layout gives it a row above the note while it is shown.
    auto& description = ui::Label(chart, "txtFingeringDescription", {1040, 100}, {0, 0}, "", 32, ui::kInk);
    description.wrap = true;
    description.minFontSize = 20;
    description.raycastTarget = false;
    description.gameObject().SetActive(false);

    // The page.
    auto& shade = ui::Image(canvas, "SettingsPage", kCentre, {1080, 1920}, {0, 0}, {0.08f, 0.12f, 0.14f, 0.55f});
    // Stretching ties the shade to the canvas, so it covers the screen at sizes other than 1080 by
    // 1920.
    shade.GetComponent<RectTransform>()->Stretch();
    // A fully transparent button behind the card: a press beside the card lands here and closes
    // the page. It must be created before the card, or it would lie on top and take the card's
    // presses.
    auto& outside = ui::Button(shade.gameObject(), "Outside", kCentre, {1080, 1920}, {0, 0}, {0, 0, 0, 0});
    outside.GetComponent<engine::Image>()->SetSprite(nullptr);
    outside.GetComponent<RectTransform>()->Stretch();
    auto& card = ui::Panel(shade.gameObject(), "Card", kCentre, {960, 1420}, {0, -20}, ui::kCard);
    ui::Label(card.gameObject(), "Title", {700, 100}, {-80, 640}, Say("Settings"), 54, ui::kInk, TextAnchor::MiddleLeft, true);
    auto& close = ui::Button(card.gameObject(), "Close", kCentre, {130, 130}, {390, 640}, ui::kTeal);
    ui::Icon(close.gameObject(), "Close", 60);
    Toggle& describe = ToggleRow(card.gameObject(), "togDescribeFingering", "SettingsDescribe", -220);
    Toggle& leftHanded = ToggleRow(card.gameObject(), "togLeftHanded", "SettingsLeftHanded", -390);
    Toggle& contrast = ToggleRow(card.gameObject(), "togHighContrast", "SettingsHighContrast", -560);
    auto& printed = ui::Label(card.gameObject(), "txtPrintChart", {860, 200}, {0, -760}, "", 28, ui::kMuted);
    printed.wrap = true;
    auto& keys = ui::Label(card.gameObject(), "txtKeys", {860, 230}, {0, -520}, Say("SettingsKeys"), 30, ui::kMuted);
    keys.wrap = true;
    shade.gameObject().SetActive(false);

    // The components, on one object of their own.
    auto& control = GameObject::Create("Accessibility");
    auto& theme = control.AddComponent<HighContrastTheme>();
    theme.root = &canvas;
    // Without a Canvas component on the object, the theme's camera is left as it was.
    if (auto* c = canvas.GetComponent<Canvas>()) theme.camera = c->worldCamera.get();
    theme.swaps = HighContrastColours();
    auto& controller = control.AddComponent<AccessibilityController>();
    controller.sceneController = &scene;
    controller.txtFingeringDescription = &description;
    // Found by name at this moment, so the chart must already hold its pictures; one that is
    // absent is passed over without a message.
    for (const char* picture : {"Flute", "Photo"})
        if (GameObject* p = chart.FindChild(picture)) controller.mirrored.emplace_back(p->GetComponent<RectTransform>());
    controller.theme = &theme;
    auto& page = control.AddComponent<SettingsPage>();
    page.page = &shade.gameObject();
    page.togDescribeFingering = &describe;
    page.togLeftHanded = &leftHanded;
    page.togHighContrast = &contrast;
    page.txtPrintChart = &printed;
    page.accessibility = &controller;
    page.sceneController = &scene;
    auto& focus = control.AddComponent<FocusRing>();
    focus.root = &canvas;
    // Built after the settings page, which makes the ring a later child of the canvas and draws it
    // over the open page too.
    focus.ring = &BuildRing(canvas);
    input.focusRing = &focus;

    // The handlers keep Refs rather than raw pointers and test them at each click, so a button
    // that outlives the component it calls does nothing.
    Ref<SettingsPage> pageRef(&page);
    Ref<AccessibilityController> a(&controller);
    open.onClick.Add([pageRef] {
        if (SettingsPage* p = pageRef.get()) p->Open();
    });
    // The cross and the area around the card share one handler, so both ways of leaving the page
    // behave alike.
    for (engine::Button* b : {&close, &outside})
        b->onClick.Add([pageRef] {
            if (SettingsPage* p = pageRef.get()) p->Close();
        });
    print.onClick.Add([pageRef] {
        if (SettingsPage* p = pageRef.get()) p->PrintCurrentChart();
    });
    describe.onValueChanged.Add([a](bool on) {
        if (AccessibilityController* c = a.get()) c->SetDescribeFingering(on);
    });
    leftHanded.onValueChanged.Add([a](bool on) {
        if (AccessibilityController* c = a.get()) c->SetLeftHanded(on);
    });
    contrast.onValueChanged.Add([a](bool on) {
        if (AccessibilityController* c = a.get()) c->SetHighContrast(on);
    });
    // These pointers are borrowed: the components belong to their game objects, and the caller
    // must not delete them or use them after those objects are gone.
    ui.page = &page;
    ui.controller = &controller;
    ui.focus = &focus;
    return ui;
}

}  // namespace scenes

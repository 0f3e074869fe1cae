/*
 * Adds one row to the naming page and wires it to the stored setting: the toggle takes its first
 * state from the settings, and later changes go to the main scene controller. The row's panel
 * carries the toggle, and the check mark is the graphic that shows its state.
 */
#include "scenes/written_pitch_ui.h"

#include "engine/core/engine.h"
#include "engine/platform/settings.h"
#include "scene/main_scene_controller.h"
#include "scenes/ui_kit.h"

namespace scenes {
using namespace engine;

Toggle& BuildWrittenPitchToggle(GameObject& namingPage) {
    // The card is the page's first child; a page without children takes the row itself.
    GameObject& card = namingPage.ChildCount() > 0 ? *namingPage.Child(0) : namingPage;
    // Provisional place: under the convention rows, at the card's foot.
    auto& row = ui::Panel(card, "togWrittenPitch", {0.5f, 0}, {860, 150}, {0, 40}, ui::kPaper);
    const std::string text = Engine::Current().localization().Text("NamesAsWritten");
    auto& label = ui::Label(row.gameObject(), "Label", {660, 130}, {-80, 0}, text.empty() ? "Names as written" : text, 38,
                            ui::kInk, TextAnchor::MiddleLeft);
    label.wrap = true;
    // The row reaches 430 to each side of its centre. The label spans -410 to 250 and the box 312
    // to 408, so they do not overlap.
    auto& box = ui::Panel(row.gameObject(), "Box", {0.5f, 0.5f}, {96, 96}, {360, 0}, ui::kTeal);
    box.raycastTarget = false;
    auto& check = ui::Panel(box.gameObject(), "Check", {0.5f, 0.5f}, {60, 60}, {0, 0}, ui::kAccent);
    check.raycastTarget = false;

    auto& toggle = row.gameObject().AddComponent<Toggle>();
    toggle.targetGraphic = &row;
    toggle.graphic = &check.gameObject();
    const bool on = Engine::Current().settings().GetInt(MainSceneController::NAMES_AS_WRITTEN_KEY, 0) != 0;
    // Set without notifying, as this only shows what is already stored.
    toggle.SetIsOnWithoutNotify(on);
    check.gameObject().SetActive(on);
    toggle.onValueChanged.Add([](bool asWritten) {
        // The controller is looked up at each change, so the listener holds no pointer to it;
        // without one the change goes nowhere.
        if (auto* main = Engine::Current().FindObjectOfType<MainSceneController>()) main->SetNamesAsWritten(asWritten);
    });
    return toggle;
}

}  // namespace scenes

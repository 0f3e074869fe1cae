// The rows of the flute list and of the naming list: each catalogue record makes, labels and
// owns its row, and selects itself in the main scene when its row turns on.
#include "catalogue/flute.h"
#include "catalogue/naming_convention_property.h"
#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "scene/main_scene_controller.h"

namespace {

/// Steps 1 to 5 of making a row: shared by both lists, which differ in label and handler.
engine::Ref<engine::GameObject> MakeRow(const engine::ObjectTemplate& rowTemplate, engine::RectTransform* parent,
                                        const std::string& labelKey, std::function<void(engine::Toggle&)> onChange) {
    engine::Engine& e = engine::Engine::Current();
    engine::GameObject& row = e.Instantiate(rowTemplate);
    if (parent) row.SetParent(&parent->gameObject(), true);
    row.transform().SetLocalScale({1, 1, 1});
    const std::string translated = e.localization().Text(labelKey);
    if (engine::GameObject* labelObject = row.ChildCount() > 1 ? row.Child(1) : nullptr) {
        if (auto* label = labelObject->GetComponent<engine::Text>()) label->SetText(translated.empty() ? labelKey : translated);
    } else {
        engine::Log::Error("Row template '" + rowTemplate.name + "' has no label as its second child");
    }
    auto* toggle = row.GetComponent<engine::Toggle>();
    if (!toggle) {
        engine::Log::Error("Row template '" + rowTemplate.name + "' has no toggle");
        return &row;
    }
    if (parent)
        if (auto* group = parent->GetComponent<engine::ToggleGroup>()) toggle->SetGroup(group);
    engine::Ref<engine::Toggle> ref(toggle);
    toggle->onValueChanged.Add([ref, onChange](bool) {
        if (engine::Toggle* t = ref.get()) onChange(*t);
    });
    return &row;
}

void SetRowState(const engine::Ref<engine::GameObject>& row, bool isOn, const std::string& what) {
    engine::GameObject* go = row.get();
    engine::Toggle* t = go ? go->GetComponent<engine::Toggle>() : nullptr;
    if (!t) {
        engine::Log::Error("The row of '" + what + "' does not exist yet");
        return;
    }
    t->SetIsOn(isOn);
}

MainSceneController* Controller() { return engine::Engine::Current().FindObjectOfType<MainSceneController>(); }

}  // namespace

// A row's handler refers to its record: the main scene controller keeps its lists unchanged
// for the life of the scene, and the rows end with the scene.
void Flute::Initialize(const engine::ObjectTemplate& rowTemplate, engine::RectTransform* parent) {
    settingsButton = MakeRow(rowTemplate, parent, fullName, [this](engine::Toggle& t) { OnToggleValueChanged(t); });
}

void Flute::SetTougleState(bool isOn) { SetRowState(settingsButton, isOn, name); }

void Flute::OnToggleValueChanged(engine::Toggle& toggle) {
    if (!toggle.isOn()) return;
    if (MainSceneController* c = Controller()) c->SetFluteByName(name, true);
}

void NamingConventionProperty::Initialize(const engine::ObjectTemplate& rowTemplate, engine::RectTransform* parent) {
    settingsButton = MakeRow(rowTemplate, parent, name, [this](engine::Toggle& t) { OnToggleValueChanged(t); });
}

void NamingConventionProperty::SetTougleState(bool isOn) { SetRowState(settingsButton, isOn, name); }

void NamingConventionProperty::OnToggleValueChanged(engine::Toggle& toggle) {
    if (!toggle.isOn()) return;
    if (MainSceneController* c = Controller()) c->SetNamingByName(name);
}

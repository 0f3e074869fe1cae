/*
 * Holds the accessibility choices in `options_` and brings the scene into line with them. Start
 * loads and applies them; each setter changes one field and goes through Store, which saves and
 * then applies. Update repairs what other code changes meanwhile, the mirroring and the
 * description's words, with `shown_` remembering the text last set.
 */
#include "accessibility/accessibility_controller.h"

#include <cmath>

#include "accessibility/fingering_description.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "scene/main_scene_controller.h"

void AccessibilityController::Start() {
    options_ = LoadAccessibility(engine::Engine::Current().settings());
    Apply();
}

std::string AccessibilityController::CurrentDescription() const {
    const MainSceneController* main = sceneController.get();
    const Note* note = main ? main->CurrentNote() : nullptr;
    if (!note || note->noteVariants.empty()) return {};
    // The index is clamped at both ends: with two variants, -1 gives the first and 5 the second.
    // The empty list was ruled out above, so size() - 1 cannot wrap.
    const auto variant = static_cast<std::size_t>(std::max(main->currentVariantIndex, 0));
    const std::string& holes = note->noteVariants[std::min(variant, note->noteVariants.size() - 1)].holesIndexes;
    const engine::Localization& words = engine::Engine::Current().localization();
    std::string name = main->GetNoteLabel(note->name).text;
    // A note without a label in the current naming is told by its catalogue name.
    if (name.empty()) name = note->name;
    return DescribeFingering(name, holes, [&words](const std::string& key) { return words.Text(key); });
}

// The words follow the note, the fingering, the naming and the language: all of them end up in
// the text, so comparing the text is enough (and costs nothing while the chart is idle).
void AccessibilityController::Update() {
    // The screen layout sets the pictures' scale when it places them: mirror them again.
    for (const auto& ref : mirrored)
        if (engine::RectTransform* rect = ref.get(); rect && (rect->transform().localScale().x < 0) != options_.leftHanded) {
            // Only a sign that disagrees with the choice is flipped: with left-handed on, a layout
            // that sets 0.8 gets -0.8 here, and the next frame leaves it alone. This must stay
            // before the early return below, as mirroring does not depend on the description.
            glm::vec3 scale = rect->transform().localScale();
            scale.x = -scale.x;
            rect->transform().SetLocalScale(scale);
        }
    engine::Text* text = txtFingeringDescription.get();
    if (!text || !options_.describeFingering) return;
    std::string now = CurrentDescription();
    if (now != shown_) {
        shown_ = now;
        text->SetText(std::move(now));
    }
}

void AccessibilityController::Apply() {
    if (engine::Text* text = txtFingeringDescription.get()) {
        text->gameObject().SetActive(options_.describeFingering);
        if (options_.describeFingering) {
            shown_ = CurrentDescription();
            text->SetText(shown_);
        }
    }
    for (const auto& ref : mirrored)
        if (engine::RectTransform* rect = ref.get()) {
            glm::vec3 scale = rect->transform().localScale();
            // Taking the absolute value first makes Apply repeatable: -0.8 stays -0.8 when
            // left-handed and becomes 0.8 when not.
            scale.x = std::abs(scale.x) * (options_.leftHanded ? -1.0f : 1.0f);
            rect->transform().SetLocalScale(scale);
        }
    if (HighContrastTheme* t = theme.get(); t && t->active() != options_.highContrast) t->SetActive(options_.highContrast);
}

void AccessibilityController::Store() {
    if (!StoreAccessibility(engine::Engine::Current().settings(), options_))
        engine::Log::Warning("The accessibility choices could not be saved; they hold until the application ends");
    // Applied even when saving failed, so the choice still works for this run.
    Apply();
}

void AccessibilityController::SetDescribeFingering(bool on) {
    options_.describeFingering = on;
    Store();
}

void AccessibilityController::SetLeftHanded(bool on) {
    options_.leftHanded = on;
    Store();
}

void AccessibilityController::SetHighContrast(bool on) {
    options_.highContrast = on;
    Store();
}

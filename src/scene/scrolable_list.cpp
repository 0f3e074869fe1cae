/*
 * Opens and closes a drop-down list and sends course choices to the system browser. Start wires
 * both buttons to ChangeActiveState and loads the links that OpenCourse looks up later. The stored
 * key is read once, at the start; after that wasClicked alone decides whether the badge and the
 * settings still need a change.
 */
#include "scene/scrolable_list.h"

#include "engine/core/engine.h"
#include "engine/platform/application.h"
#include "engine/platform/log.h"

void ScrolableList::Start() {
    list = gameObject().Child(0);  // logs when there is none
    // The click handlers hold this Ref instead of a bare pointer, so a click after the component
    // is gone does nothing.
    engine::Ref<ScrolableList> self(this);
    for (const auto& b : {activateButton, faderButton})
        if (engine::Button* button = b.get())
            button->onClick.Add([self] {
                if (ScrolableList* s = self.get()) s->ChangeActiveState();
            });
    courses_ = CourseLinks::Load();
    wasClicked = engine::Engine::Current().settings().HasKey(clickedKey);
    if (wasClicked) HideBadge();
}

void ScrolableList::HideBadge() {
    engine::Button* button = activateButton.get();
    if (!button) return;
    if (engine::GameObject* badge = button->gameObject().Child(1)) badge->SetActive(false);
}

void ScrolableList::ChangeActiveState() {
    if (!wasClicked) {
        wasClicked = true;
        HideBadge();
        auto& settings = engine::Engine::Current().settings();
        settings.SetInt(clickedKey, 1);
        settings.Save();
    }
    isActive = !isActive;
    if (engine::GameObject* l = list.get()) l->SetActive(isActive);
}

void ScrolableList::OpenCourse(int course) {
    if (const std::string link = courses_.Link(course); !link.empty())
        engine::Application::OpenURL(link);
    else
        engine::Log::Warning("Course " + std::to_string(course) + " has no link to open (see " + CourseLinks::path +
                             ")");
    // This toggles, so it closes the list only because a course is picked while the list is open.
    // It runs without a link too.
    ChangeActiveState();
}

#pragma once
// ScrolableList: the course list — a button that opens and closes a drop-down list of the
// configured courses (CourseLinks: packaged lessons or video playlists); each course button
// opens its course in the system browser and closes the list. Until the list has been opened once, ever, the button carries a new-item
// badge (its child 1); the stored key "activateButtonClicked" remembers it across runs.
//
//   start                 list := child 0 of this object; both buttons open and close the
//                         list; the badge is hidden when the stored key exists (any value)
//   ChangeActiveState     opens or closes; the first time ever hides the badge and stores 1
//   OnCourse1Click … OnCourse6Click   bound in the scene to the course buttons, in the order of
//                         the offered courses

#include <string>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "services/course_links.h"

class ScrolableList : public engine::Component {
public:
    static inline const std::string clickedKey = "activateButtonClicked";

    // Scene configuration -------------------------------------------------------------------
    engine::Ref<engine::Button> activateButton;
    engine::Ref<engine::Button> faderButton;

    // State ---------------------------------------------------------------------------------
    engine::Ref<engine::GameObject> list;
    bool isActive = false;
    bool wasClicked = false;

    void ChangeActiveState();
    void OnCourse1Click() { OpenCourse(1); }
    void OnCourse2Click() { OpenCourse(2); }
    void OnCourse3Click() { OpenCourse(3); }
    void OnCourse4Click() { OpenCourse(4); }
    void OnCourse5Click() { OpenCourse(5); }
    void OnCourse6Click() { OpenCourse(6); }

protected:
    void Start() override;

private:
    void OpenCourse(int course);
    void HideBadge();

    CourseLinks courses_;
};

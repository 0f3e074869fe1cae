/*
 * Fills the course list with one numbered button for each course that CourseLinks offers, up to
 * six. Buttons are stacked downwards, each wired to the list's handler of the same number, and the
 * list and its card are then sized to fit. The count of buttons made is returned.
 */
#include "scenes/course_list_ui.h"

#include <string>

#include "engine/platform/log.h"
#include "scene/scrolable_list.h"
#include "scenes/ui_kit.h"
#include "services/course_links.h"

namespace scenes {
using namespace engine;

namespace {
constexpr float kRowHeight = 130, kMargin = 40;
constexpr int kMaxCourses = 6;  // the list's handlers: OnCourse1Click … OnCourse6Click
}  // namespace

int BuildCourseButtons(RectTransform& list, GameObject& card, ScrolableList& scrolable) {
    const CourseLinks offered = CourseLinks::Load();
    void (ScrolableList::*handlers[kMaxCourses])() = {&ScrolableList::OnCourse1Click, &ScrolableList::OnCourse2Click,
                                                      &ScrolableList::OnCourse3Click, &ScrolableList::OnCourse4Click,
                                                      &ScrolableList::OnCourse5Click, &ScrolableList::OnCourse6Click};
    Ref<ScrolableList> ref(&scrolable);
    int made = 0;
    for (const CourseLinks::Course& course : offered.courses()) {
        // Tested before a button is made, so the handler index stays within 0 to 5. A seventh
        // course gives one warning and ends the loop.
        if (made == kMaxCourses) {
            Log::Warning(CourseLinks::path + ": the course list offers " + std::to_string(kMaxCourses) +
                         " courses; the others are not shown");
            break;
        }
        // The third button (made is 2) sits at -280; a step of 130 with a height of 116 leaves
        // gaps of 14.
        auto& b = ui::Button(card, "Course" + std::to_string(made + 1), {0.5f, 1.0f}, {640, 116},
                             {0, -20.0f - kRowHeight * static_cast<float>(made)}, ui::kPaper);
        ui::Label(b.gameObject(), "Number", {70, 70}, {-270, 0}, std::to_string(made + 1), 40, ui::kAccent,
                  TextAnchor::MiddleCenter, true);
        auto& label = ui::PhraseLabel(b.gameObject(), "Label", {520, 104}, {40, 0}, course.title, 36, ui::kInk,
                                      TextAnchor::MiddleLeft);
        label.wrap = true;
        b.onClick.Add(CallWhileAlive(ref, handlers[made]));
        ++made;
    }
    // Three courses give a height of 430; with none, only the margin of 40 remains.
    const glm::vec2 size{700, kRowHeight * static_cast<float>(made) + kMargin};
    list.SetSizeDelta(size);
    if (auto* rt = card.GetComponent<RectTransform>()) rt->SetSizeDelta(size);
    return made;
}

}  // namespace scenes

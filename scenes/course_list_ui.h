#pragma once
// The course list's buttons: one per offered course of Config/courses (CourseLinks), labelled
// with the course's title phrase (translated by a TextTranslator) and bound to the list's
// OnCourseNClick. The card and the list are sized to the buttons made.

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

class ScrolableList;

namespace scenes {

/// Makes the buttons on `card` (inside `list`); returns how many it made.
int BuildCourseButtons(engine::RectTransform& list, engine::GameObject& card, ScrolableList& scrolable);

}  // namespace scenes

#pragma once
// The "names as written" switch on the Note names page: a row with its label and a check box,
// the toggle `togWrittenPitch`. On: names follow the written notes (a whistle's music is
// written an octave below its sound); off (the default): the sounding notes. The state is the
// stored setting MainSceneController::NAMES_AS_WRITTEN_KEY, which the toggle starts from and
// the controller keeps.

#include "engine/core/game_object.h"
#include "engine/ui/toggle.h"

namespace scenes {

/// Builds the toggle on the card of the naming page (`namingPage`, the page's shade object).
engine::Toggle& BuildWrittenPitchToggle(engine::GameObject& namingPage);

}  // namespace scenes

#pragma once
// The Listen controls of the main screen: btnListen, btnFollow, the cents meter ListenMeter and
// the verdict txtListenVerdict, with the ListenController that runs them.

#include "engine/core/game_object.h"

class ListenController;

namespace scenes {

/// Builds the controls under the main screen's chart and their controller; returns it.
ListenController& BuildListenUi(engine::GameObject& chart);

}  // namespace scenes

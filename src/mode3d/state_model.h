#pragma once
// StateModel: one entry of a hand-state switcher's list: an object shown while its state is
// the current one. TurnOnState is the rule both switchers share.

#include <vector>

#include "engine/core/game_object.h"

struct StateModel {
    int stateNumber = 0;
    engine::Ref<engine::GameObject> go;

    /// For each entry in order: an inactive object of `stateNumber` is activated; any other
    /// active object (one of `stateNumber` that was active too) is deactivated.
    static void TurnOnState(const std::vector<StateModel>& stateModels, int stateNumber);
};

#pragma once
// StateModel: one entry of a hand-state switcher's list: an object shown while its state is
// the current one. TurnOnState is the rule both switchers share.

#include <vector>

#include "engine/core/game_object.h"

namespace engine {
class Animator;
}

struct StateModel {
    int stateNumber = 0;
    engine::Ref<engine::GameObject> go;

    /// For each entry in order: an inactive object of `stateNumber` is activated; any other
    /// active object (one of `stateNumber` that was active too) is deactivated.
    static void TurnOnState(const std::vector<StateModel>& stateModels, int stateNumber);

    /// The frame step both switchers share: a state that differs from `lastState` is handed to
    /// the animator ("State") and its objects turned on; "Action" and "Hold" follow the inputs.
    /// The animator may be missing: the state objects still follow.
    static void Apply(engine::Animator* animator, const std::vector<StateModel>& stateModels, int currentState,
                      int& lastState, bool action, bool hold);
};

#include "mode3d/state_model.h"

void StateModel::TurnOnState(const std::vector<StateModel>& stateModels, int stateNumber) {
    for (const StateModel& entry : stateModels) {
        engine::GameObject* go = entry.go.get();
        if (!go) continue;
        if (entry.stateNumber == stateNumber && !go->activeSelf())
            go->SetActive(true);
        else if (go->activeSelf())
            go->SetActive(false);
    }
}

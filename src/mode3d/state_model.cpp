/*
 * Passes a state on only when it differs from lastState, which the caller owns and keeps between
 * calls, while the two flags reach the animator on every call.
 */
#include "mode3d/state_model.h"

#include "engine/render/animator.h"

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

void StateModel::Apply(engine::Animator* animator, const std::vector<StateModel>& stateModels, int currentState,
                       int& lastState, bool action, bool hold) {
    if (currentState != lastState) {
        // Recorded even without an animator, so the state objects are still switched once per
        // change.
        lastState = currentState;
        if (animator) animator->SetInteger("State", currentState);
        TurnOnState(stateModels, currentState);
    }
    if (animator) {
        animator->SetBool("Action", action);
        animator->SetBool("Hold", hold);
    }
}

/*
 * Turns controller input into a state number and two flags each frame, then lets StateModel::Apply
 * pass them on to the animator found in Start.
 */
#include "mode3d/hand_animator_manager_vr.h"

#include "engine/core/engine.h"
#include "engine/platform/log.h"

void HandAnimatorManagerVR::Start() {
    for (const std::string& name : engine::Engine::Current().input().joystickNames) engine::Log::Info(name);
    handAnimator = GetComponent<engine::Animator>();
    if (!handAnimator) engine::Log::Error("HandAnimatorManagerVR on '" + gameObject().name() + "' has no animator on its object");
}

void HandAnimatorManagerVR::Update() {
    const engine::Input& input = engine::Engine::Current().input();
    if (input.GetKeyUp(changeKey)) {
        // numberOfAnimations of -1 would divide by zero: the state stays.
        if (numberOfAnimations + 1 != 0) {
            // With the default 8 the modulus is 9: the starting 100 becomes 101 % 9 = 2, then 3 up
            // to 8, then 0.
            currentState = (currentState + 1) % (numberOfAnimations + 1);
        } else if (!warnedCount_) {
            // Logged once per component, since every further release of the key would come here
            // again.
            engine::Log::Warning("HandAnimatorManagerVR: numberOfAnimations is -1; the state cannot step");
            warnedCount_ = true;
        }
    }
    hold = input.GetAxis(holdKey) > 0;
    action = input.GetKey(actionKey);
    StateModel::Apply(handAnimator.get(), stateModels, currentState, lastState, action, hold);
}

void HandAnimatorManagerVR::TurnOnState(int stateNumber) { StateModel::TurnOnState(stateModels, stateNumber); }

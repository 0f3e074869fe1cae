#pragma once
// HandAnimatorManagerVR: switches the hands' animation state from a game controller. Releasing
// `changeKey` steps the state (modulo numberOfAnimations + 1); `holdKey` (an axis above 0) and
// `actionKey` (held) give the animator's "Hold" and "Action"; a change of state goes to the
// animator's integer "State" and to the state objects. At start it logs the connected
// controllers' names, one a line.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/animator.h"
#include "mode3d/state_model.h"

class HandAnimatorManagerVR : public engine::Component {
public:
    std::vector<StateModel> stateModels;  ///< scene configuration
    engine::Ref<engine::Animator> handAnimator;
    int currentState = 100;
    int lastState = -1;
    bool action = false;
    bool hold = false;
    std::string changeKey = "joystick button 9";
    std::string actionKey = "joystick button 15";
    std::string holdKey = "Axis 12";
    int numberOfAnimations = 8;

    void TurnOnState(int stateNumber);

protected:
    void Start() override;
    void Update() override;

private:
    bool warnedCount_ = false;
};

#pragma once
// HandAnimatorManager: switches the hands' animation state from the keyboard. A key pressed
// this frame selects a state (the back-quote key 0, digits 1 … 9 states 1 … 9, digit 0 state
// 10, I state 100; the first of them in that order wins); a change of state goes to the
// animator's integer "State" and to the state objects (StateModel). The animator's "Action"
// and "Hold" follow the primary and secondary mouse buttons.

#include <vector>

#include "engine/core/component.h"
#include "engine/render/animator.h"
#include "mode3d/state_model.h"

class HandAnimatorManager : public engine::Component {
public:
    std::vector<StateModel> stateModels;  ///< scene configuration
    engine::Ref<engine::Animator> handAnimator;
    int currentState = 100;
    int lastState = -1;

    void TurnOnState(int stateNumber);

protected:
    void Start() override;
    void Update() override;
};

/*
 * Polls the keyboard for a state number each frame and hands it, with the two mouse buttons, to
 * StateModel::Apply, which compares it with lastState.
 */
#include "mode3d/hand_animator_manager.h"

#include "engine/core/engine.h"
#include "engine/platform/log.h"

namespace {
using engine::KeyCode;
constexpr std::pair<KeyCode, int> kStateKeys[] = {
    {KeyCode::BackQuote, 0}, {KeyCode::Alpha1, 1}, {KeyCode::Alpha2, 2}, {KeyCode::Alpha3, 3},
    {KeyCode::Alpha4, 4},    {KeyCode::Alpha5, 5}, {KeyCode::Alpha6, 6}, {KeyCode::Alpha7, 7},
    {KeyCode::Alpha8, 8},    {KeyCode::Alpha9, 9}, {KeyCode::Alpha0, 10}, {KeyCode::I, 100},
};
}  // namespace

void HandAnimatorManager::Start() {
    handAnimator = GetComponent<engine::Animator>();
    if (!handAnimator) engine::Log::Error("HandAnimatorManager on '" + gameObject().name() + "' has no animator on its object");
}

void HandAnimatorManager::Update() {
    const engine::Input& input = engine::Engine::Current().input();
    for (auto [key, state] : kStateKeys)
        if (input.GetKeyDown(key)) {
            currentState = state;
            // The first match in table order ends the search: 3 and 7 pressed in one frame give
            // state 3.
            break;
        }
    // Called with or without a key press; with the default lastState of -1 the first call already
    // sends state 100.
    StateModel::Apply(handAnimator.get(), stateModels, currentState, lastState, input.GetMouseButton(0), input.GetMouseButton(1));
}

void HandAnimatorManager::TurnOnState(int stateNumber) { StateModel::TurnOnState(stateModels, stateNumber); }

#include "keyboard/keyboard_controller.h"

void KeyboardController::GenerateKeyboard(const std::vector<Note>& notes) {
    notes_ = &notes;
    ++generations_;
}

void KeyboardController::UpdateNaming() {}

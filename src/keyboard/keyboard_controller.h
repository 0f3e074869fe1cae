#pragma once
// KeyboardController: the on-screen piano keyboard built from the current flute's notes.

#include <vector>

#include "catalogue/note.h"
#include "frame/singleton.h"

class KeyboardController : public Singleton<KeyboardController> {
public:
    /// Replaces any keyboard with one key per note, labelled in the current naming convention.
    void GenerateKeyboard(const std::vector<Note>& notes);
    /// Relabels every key in the current naming convention.
    void UpdateNaming();

    int generations() const { return generations_; }

private:
    const std::vector<Note>* notes_ = nullptr;
    int generations_ = 0;
};

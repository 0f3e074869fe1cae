#pragma once
// One instrument of the catalogue and the notes it plays, in stepping (and keyboard) order.

#include <string>
#include <vector>

#include "catalogue/note.h"

struct Flute {
    std::string name;         ///< short key: selects the flute, phrase key of its title
    std::string fullName;     ///< label of the flute's row, or that label's phrase key
    std::vector<Note> notes;  ///< the notes in stepping order

    // The row reference (settingsButton) and the row operations are added with the selection
    // lists; they are not part of the JSON form.

    /// Equal catalogue data; the row reference, once there, is deliberately not compared.
    bool operator==(const Flute& other) const {
        return name == other.name && fullName == other.fullName && notes == other.notes;
    }
};

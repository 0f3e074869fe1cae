#pragma once
// One naming convention: turns catalogue note names into the names the user reads.

#include <string>
#include <vector>

#include "catalogue/naming_item.h"

struct NamingConventionProperty {
    std::string name;               ///< key that selects the convention; its row's label or phrase key
    std::vector<NamingItem> notes;  ///< mappings, searched in order

    // The row reference (settingsButton) and the row operations are added with the selection
    // lists; they are not part of the JSON form.

    /// The displayed name of a catalogue note name: the first mapping whose name equals it
    /// exactly (same letter case). None: logs the error and returns the empty text.
    std::string GetNoteName(const std::string& noteName) const;

    /// Equal catalogue data; the row reference, once there, is deliberately not compared.
    bool operator==(const NamingConventionProperty& other) const {
        return name == other.name && notes == other.notes;
    }
};

#pragma once
// One mapping of a naming convention: a catalogue note name and what the user reads for it.

#include <string>

struct NamingItem {
    std::string name;              ///< a catalogue note name (a Note::name)
    std::string nameByConvention;  ///< displayed name; two spellings are joined by " / "

    bool operator==(const NamingItem&) const = default;
};

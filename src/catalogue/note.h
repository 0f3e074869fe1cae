#pragma once
// One note of one flute: its names, its fingerings (main one first), its sound.

#include <optional>
#include <string>
#include <vector>

#include "catalogue/note_ornament.h"
#include "catalogue/note_variants.h"

struct Note {
    std::string name;                        ///< catalogue name of the sounding note, e.g. "C#6"
    std::string staffNoteName;               ///< staff-note picture to show, e.g. "C#5"
    std::vector<NoteVariants> noteVariants;  ///< the fingerings; element 0 is shown first
    std::string audioClipName;               ///< sound clip name (matched ignoring letter case)
    std::string midiNumber;                  ///< MIDI note number as decimal text, e.g. "74"
    std::vector<NoteOrnament> ornaments;     ///< optional: the ornaments it takes; absent = none

    /// midiNumber read as a 32-bit decimal integer (the whole text must be one), or nullopt.
    std::optional<int> Midi() const;

    bool operator==(const Note&) const = default;
};

#pragma once
// The name a player reads for a note of an instrument, in one naming convention.
//
//   NameNote               the convention's name for the note, as sounding or as written, spelled
//                          by the instrument's key, with the octave dots of a movable convention
//   WrittenTransposition   semitones from the written note (its staff note) up to the sound
//
// Fixed conventions (English, solfège, German, ABC) stay a lookup by pitch name: the note's
// own name as sounding, or the name of its staff note's pitch as written. A name that holds
// two spellings ("C♯5 / D♭5", sharp first) is cut to the one the key spells with when the
// instrument has a key note, and kept whole when it has none.
//
// A movable convention (jianpu) counts from the instrument's key note: its mappings name the
// twelve degrees of the octave from C4 (C4 = 1, the key note), and the octave of the note
// relative to the key note's octave becomes dots above (positive) or below (negative) the
// numeral, drawn by the display rather than written into the text. Without a usable key note
// it counts from C4: the fixed form, 1 = C.

#include <string>

#include "catalogue/flute.h"
#include "catalogue/naming_convention_property.h"
#include "catalogue/note.h"

struct NoteLabel {
    std::string text;    ///< the name; two spellings are joined by " / "
    int octaveDots = 0;  ///< dots to draw: above the numeral when positive, below when negative

    bool operator==(const NoteLabel&) const = default;
};

/// `flute` may be null (no key note: fixed form, both spellings). A note name that is no pitch
/// name is looked up as it is.
NoteLabel NameNote(const NamingConventionProperty& convention, const Flute* flute, const Note& note, bool asWritten);

/// Sounding minus written pitch in semitones (12 for music written an octave below the sound);
/// 0 when either name is no pitch name.
int WrittenTransposition(const Note& note);

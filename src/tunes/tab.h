#pragma once
// A tune on an instrument: which semitone shift it gets, the catalogue note each tune note
// lands on, and its whistle tab.
//
//   Transposition     FingeredTheSame: the tune's D (ABC `D`, the bottom note of a D whistle
//                     as tunes are written) becomes the instrument's bottom note, so every
//                     instrument fingers the tune alike and it sounds in the instrument's key;
//                     AtPitch: the tune sounds in its own key, moved by whole octaves so that
//                     the most notes fall in the instrument's range
//   NoteFor / TabFor  the catalogue note of a sounding pitch; the tab of a tune note (the holes
//                     of its first fingering, the second-octave mark, out of range)

#include <optional>
#include <string>

#include "catalogue/flute.h"
#include "tunes/tune.h"

namespace tunes {

enum class Transposition { FingeredTheSame, AtPitch };

/// MIDI of the instrument's first (bottom) note; nullopt for an instrument without notes.
std::optional<int> BottomNote(const Flute& flute);
/// Semitones to add to the tune's pitches on this instrument.
int ShiftFor(const Tune& tune, const Flute& flute, Transposition mode);
/// The instrument's note that sounds `midi`; nullptr when it has none (out of range).
const Note* NoteFor(const Flute& flute, int midi);

struct TabMark {
    bool outOfRange = true;
    std::string holes;         ///< the holes string of the note's first fingering
    bool secondOctave = false; ///< overblown: a "+" under the holes, as players write it
};
/// The tab of a sounding pitch on this instrument.
TabMark TabFor(const Flute& flute, int midi);

}  // namespace tunes

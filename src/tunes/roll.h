#pragma once
// What the roll sign ~ plays: the instrument's roll of that note from the ornaments (a long roll
// for a dotted quarter or longer, a short roll below), its steps stretched to the note's length;
// the plain note when the instrument has no roll for it (or no instrument is given).

#include <vector>

#include "catalogue/flute.h"
#include "tunes/tune.h"

namespace tunes {

struct PlayedStep {
    int midi = -1;    ///< in the tune's pitch (the instrument's shift taken off)
    Rational offset;  ///< from the note's start
    Rational length;
};

/// The steps of a note written with ~; `shift` is the semitones the tune is moved by on `flute`.
std::vector<PlayedStep> RollSteps(const PlayedNote& note, const Flute* flute = nullptr, int shift = 0);

}  // namespace tunes

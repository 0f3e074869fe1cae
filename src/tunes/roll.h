#pragma once
// What the roll sign ~ plays. For now the note itself, whole: the ornaments give a roll its
// cut and tap (three notes of one pitch) by replacing this one function.

#include <vector>

#include "tunes/tune.h"

namespace tunes {

struct PlayedStep {
    int midi = -1;
    Rational offset;  ///< from the note's start
    Rational length;
};

/// The steps of a note written with ~ (its length is the note's whole length).
std::vector<PlayedStep> RollSteps(const PlayedNote& note);

}  // namespace tunes

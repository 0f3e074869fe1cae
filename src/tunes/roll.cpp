#include "tunes/roll.h"

namespace tunes {

std::vector<PlayedStep> RollSteps(const PlayedNote& note) { return {{note.midi, Rational(0), note.length}}; }

}  // namespace tunes

#pragma once
// Standard MIDI files of tunes: one track (format 0), 480 ticks a quarter note, the tune's
// tempo and meter, its played notes on channel 1 with the tin-whistle sound (General MIDI 79).

#include <cstdint>
#include <vector>

#include "tunes/tune.h"

namespace tunes {

inline constexpr int kMidiTicksPerQuarter = 480;

/// The file's bytes; `shift` semitones added to every note (notes outside 0…127 are left out).
std::vector<std::uint8_t> TuneToMidi(const Tune& tune, int shift = 0);

}  // namespace tunes

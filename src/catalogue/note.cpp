/*
 * Parses the MIDI number strictly, without exceptions or locale.
 */
#include "catalogue/note.h"

#include <charconv>
#include <cstdint>

std::optional<int> Note::Midi() const {
    std::int32_t value = 0;
    const char* end = midiNumber.data() + midiNumber.size();
    auto [stop, error] = std::from_chars(midiNumber.data(), end, value, 10);
    // from_chars accepts a leading number, so "74x" is refused only because stop falls short of
    // end.
    if (midiNumber.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

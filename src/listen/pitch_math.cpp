/*
 * Converts between frequencies, fractional MIDI numbers and note names with stateless arithmetic.
 * Parsing accepts flats and either letter case, while naming writes sharps, so "bb4" comes back as
 * "A#4".
 */
#include "listen/pitch_math.h"

#include <cctype>
#include <cmath>

namespace {
constexpr const char* kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
}  // namespace

double Pitch::MidiOf(double hz) { return 69.0 + 12.0 * std::log2(hz / kA4Hz); }

double Pitch::HzOf(double midi) { return kA4Hz * std::exp2((midi - 69.0) / 12.0); }

std::string Pitch::NameOf(int midi) {
    // Division truncates toward zero, so negative numbers are shifted by 11 to round down: -1
    // gives (-12) / 12 - 1 = -2, hence "B-2".
    const int octave = (midi >= 0 ? midi / 12 : (midi - 11) / 12) - 1;
    return std::string(kNames[((midi % 12) + 12) % 12]) + std::to_string(octave);
}

std::optional<int> Pitch::MidiOfName(std::string_view name) {
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return std::nullopt;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSteps[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') semitone += 1, ++i;
    else if (name[i] == 'b') semitone -= 1, ++i;
    // At most two characters may follow the accidental, sign included, which keeps the octave sum
    // far from overflow.
    if (i >= name.size() || name.size() - i > 2) return std::nullopt;
    int octave = 0;
    bool negative = false;
    if (name[i] == '-') negative = true, ++i;
    if (i >= name.size()) return std::nullopt;
    for (; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
        octave = octave * 10 + (name[i] - '0');
    }
    // The accidental may cross the octave: "B#4" is 48 + 12 + 12 = 72, the same as C5.
    const int midi = (negative ? -octave : octave) * 12 + 12 + semitone;
    if (midi < 0 || midi > 127) return std::nullopt;
    return midi;
}

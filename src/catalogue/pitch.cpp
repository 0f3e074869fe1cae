/*
 * Converts between pitch names and MIDI numbers by way of semitone tables indexed by letter or by
 * pitch class, and picks sharps or flats for a key.
 */
#include "catalogue/pitch.h"

namespace {
constexpr std::string_view kLetters = "CDEFGAB";
constexpr int kNaturalSemitone[] = {0, 2, 4, 5, 7, 9, 11};
constexpr const char* kSharpNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
constexpr const char* kFlatNames[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
}  // namespace

std::optional<Pitch> ParsePitch(std::string_view name) {
    if (name.empty()) return std::nullopt;
    const auto letter = kLetters.find(name[0]);
    if (letter == std::string_view::npos) return std::nullopt;
    Pitch p;
    p.letter = static_cast<int>(letter);
    std::size_t i = 1;
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) p.accidental = name[i++] == '#' ? 1 : -1;
    // One octave digit: the catalogue's instruments live between octaves 0 and 9.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
    p.octave = name[i] - '0';
    // Bb4 gives 12 * 5 + 11 - 1 = 70. The octave belongs to the letter, so Cb4 is 59, the same
    // pitch as B3.
    p.midi = 12 * (p.octave + 1) + kNaturalSemitone[p.letter] + p.accidental;
    return p;
}

std::string PitchName(int midi, Spelling spelling) {
    // The second modulo keeps the table index within 0 to 11 for negative numbers too. Subtracting
    // the class first makes the division exact: 59 has class 11, and (59 - 11) / 12 - 1 gives
    // octave 3.
    const int pitchClass = ((midi % 12) + 12) % 12;
    const int octave = (midi - pitchClass) / 12 - 1;
    return std::string(spelling == Spelling::Flats ? kFlatNames[pitchClass] : kSharpNames[pitchClass]) +
           std::to_string(octave);
}

Spelling KeySpelling(const Pitch& keyNote) {
    // Letter 3 is F: F natural has a flat in its signature though its name has none, while F# goes
    // with the sharps.
    return keyNote.accidental < 0 || (keyNote.letter == 3 && keyNote.accidental == 0) ? Spelling::Flats
                                                                                        : Spelling::Sharps;
}

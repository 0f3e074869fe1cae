/*
 * Works out the label of a note in two steps: the pitch name is parsed to a MIDI number, moved
 * down when the written note is wanted, then looked up in the convention. A fixed convention is
 * asked by that pitch, a movable one by its distance from the key note.
 */
#include "catalogue/note_naming.h"

#include "catalogue/pitch.h"

namespace {

// Rounds towards minus infinity, where C++ division rounds towards zero: FloorDiv(-1, 12) is -1,
// not 0, so a note just below the key note falls in the octave below.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

/// The spelling the key calls for out of "sharp / flat"; the text as it is without a key.
std::string Spell(const std::string& text, const std::optional<Pitch>& key) {
    const std::size_t cut = text.find(" / ");
    if (!key || cut == std::string::npos) return text;
    return KeySpelling(*key) == Spelling::Flats ? text.substr(cut + 3) : text.substr(0, cut);
}

}  // namespace

int WrittenTransposition(const Note& note) {
    const auto sounding = ParsePitch(note.name);
    const auto written = ParsePitch(note.staffNoteName);
    return sounding && written ? sounding->midi - written->midi : 0;
}

NoteLabel NameNote(const NamingConventionProperty& convention, const Flute* flute, const Note& note, bool asWritten) {
    const auto sounding = ParsePitch(note.name);
    if (!sounding) return {convention.GetNoteName(note.name), 0};
    const std::optional<Pitch> key = flute ? ParsePitch(flute->keyNote) : std::nullopt;
    const int shift = asWritten ? WrittenTransposition(note) : 0;
    const int midi = sounding->midi - shift;
    if (!convention.movable) {
        const std::string name = shift == 0 ? note.name : PitchName(midi);
        return {Spell(convention.GetNoteName(name), key), 0};
    }
    // With a key the shift cancels out, as the key note is moved down by the same amount. Key D5
    // (74) and note C#5 (73) give offset -1, degree 11, the lookup name B4 and one dot below.
    const int offset = midi - (key ? key->midi - shift : 60);
    const int degree = ((offset % 12) + 12) % 12;
    return {Spell(convention.GetNoteName(PitchName(60 + degree)), key), FloorDiv(offset, 12)};
}

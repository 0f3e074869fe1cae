#include "tunes/roll.h"

#include <cmath>

#include "ornaments/ornament_steps.h"
#include "tunes/tab.h"

namespace tunes {

std::vector<PlayedStep> RollSteps(const PlayedNote& note, const Flute* flute, int shift) {
    const std::vector<PlayedStep> plain{{note.midi, Rational(0), note.length}};
    if (!flute) return plain;
    const Note* played = NoteFor(*flute, note.midi + shift);
    if (!played) return plain;
    const auto index = static_cast<std::size_t>(played - flute->notes.data());
    const bool longRoll = note.length >= Rational(3, 8);
    std::vector<OrnamentStep> steps = OrnamentSteps(*flute, index, longRoll ? OrnamentKind::LongRoll : OrnamentKind::ShortRoll);
    if (steps.empty()) steps = OrnamentSteps(*flute, index, longRoll ? OrnamentKind::ShortRoll : OrnamentKind::LongRoll);
    const float beats = OrnamentBeats(steps);
    if (steps.empty() || beats <= 0) return plain;
    // Stretched to the note, on a grid of 1/1920 of a whole note (a MIDI tick at 480 a quarter);
    // the last step takes what rounding leaves, so the roll ends with the note.
    std::vector<PlayedStep> out;
    Rational at{0};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        int midi = note.midi;
        for (const Note& n : flute->notes)
            if (n.name == steps[i].note)
                if (auto m = n.Midi()) midi = *m - shift;
        Rational length = note.length - at;
        if (i + 1 < steps.size()) {
            const double share = note.length.ToDouble() * steps[i].length / beats;
            length = Rational(std::max<std::int64_t>(1, std::llround(share * 1920)), 1920);
        }
        if (length <= Rational(0) || at + length > note.length) break;
        out.push_back({midi, at, length});
        at += length;
    }
    return out.empty() ? plain : out;
}

}  // namespace tunes

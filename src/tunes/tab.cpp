#include "tunes/tab.h"

#include <climits>
#include <cstdlib>

namespace tunes {

namespace {
constexpr int kTuneBottom = 62;  // ABC D: the bottom note of a D whistle or flute as tunes are written
}

std::optional<int> BottomNote(const Flute& flute) {
    std::optional<int> low;
    for (const Note& n : flute.notes)
        if (auto m = n.Midi(); m && (!low || *m < *low)) low = m;
    return low;
}

const Note* NoteFor(const Flute& flute, int midi) {
    for (const Note& n : flute.notes)
        if (n.Midi() == midi) return &n;
    return nullptr;
}

int ShiftFor(const Tune& tune, const Flute& flute, Transposition mode) {
    const std::optional<int> bottom = BottomNote(flute);
    if (!bottom) return 0;
    const int fingered = *bottom - kTuneBottom;
    if (mode == Transposition::FingeredTheSame) return fingered;
    // At pitch: whole octaves only; the octave that leaves the fewest notes out of range, and
    // of those the one nearest the fingered-the-same shift.
    int best = 0, bestMissing = INT_MAX, bestDistance = INT_MAX;
    for (int octaves = -3; octaves <= 4; ++octaves) {
        const int shift = 12 * octaves;
        int missing = 0;
        for (const PlayedNote& n : tune.played)
            if (!NoteFor(flute, n.midi + shift)) ++missing;
        const int distance = std::abs(shift - fingered);
        if (missing < bestMissing || (missing == bestMissing && distance < bestDistance)) {
            best = shift;
            bestMissing = missing;
            bestDistance = distance;
        }
    }
    return best;
}

TabMark TabFor(const Flute& flute, int midi) {
    TabMark mark;
    const Note* note = NoteFor(flute, midi);
    if (!note) return mark;
    mark.outOfRange = false;
    if (!note->noteVariants.empty()) mark.holes = note->noteVariants.front().holesIndexes;
    if (auto bottom = BottomNote(flute)) mark.secondOctave = midi >= *bottom + 12;
    return mark;
}

}  // namespace tunes

// An ABC file: whatever its bytes, the reader ends with tunes or errors (never both missing),
// every message names a place in the file, and every tune read is whole: its played notes lie
// within its length, in order, with real pitches, and it writes as a MIDI file.
#include <string_view>

#include "fuzz_targets.h"
#include "tunes/abc_reader.h"
#include "tunes/midi_file.h"

int FuzzAbcReader(const std::uint8_t* data, std::size_t size) {
    QuietFuzzLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tunes::AbcBook book = tunes::ReadAbc(text, "fuzz.abc");
    FuzzCheck(!book.tunes.empty() || !book.errors.empty(), "neither a tune nor an error");
    for (const auto& m : book.errors) FuzzCheck(m.line >= 1 && m.column >= 1 && !m.text.empty(), "an error without its place");
    for (const tunes::Tune& t : book.tunes) {
        FuzzCheck(!t.played.empty(), "a tune with nothing to play");
        tunes::Rational last{0};
        for (const tunes::PlayedNote& n : t.played) {
            FuzzCheck(n.midi >= 0 && n.midi <= 127, "a pitch outside MIDI");
            FuzzCheck(n.start >= last, "played notes out of order");
            FuzzCheck(n.start + n.length <= t.playedLength, "a note beyond the tune's end");
            FuzzCheck(n.written >= 0 && n.written < static_cast<int>(t.written.size()), "a note without its written note");
            last = n.start;
        }
        FuzzCheck(tunes::TuneToMidi(t).size() > 22, "no MIDI file");
    }
    return 0;
}

/*
 * Collects the tempo, meter, program and note events of a tune with absolute ticks, sorts them,
 * then writes them as one track of delta times. Exact fractions become ticks only in Ticks, so a
 * note that ends where the next begins gets the very same tick. The track is built before the file
 * header, because its chunk header needs the byte count.
 */
#include "tunes/midi_file.h"

#include <algorithm>
#include <cmath>

namespace tunes {

namespace {

// Seven bits a byte, highest group first, the top bit set on all but the last: 480 splits into 3
// and 0x60 and is written 83 60. The do-while lets 0 come out as one byte.
void VarLen(std::vector<std::uint8_t>& out, std::uint32_t v) {
    std::uint8_t bytes[5];
    int n = 0;
    do {
        bytes[n++] = static_cast<std::uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v && n < 5);
    for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(bytes[i] | (i ? 0x80 : 0)));
}

void Be(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

std::uint32_t Ticks(Rational wholeNotes) {
    const Rational t = wholeNotes * Rational(4 * kMidiTicksPerQuarter);
    return static_cast<std::uint32_t>(std::llround(t.ToDouble()));
}

}  // namespace

std::vector<std::uint8_t> TuneToMidi(const Tune& tune, int shift) {
    struct Event {
        std::uint32_t tick;
        int order;  // note-offs before note-ons at the same tick
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Event> events;
    // Tempo: microseconds per quarter note.
    const double quarterSeconds = tune.SecondsPerWholeNote() / 4.0;
    const auto usPerQuarter = static_cast<std::uint32_t>(std::llround(quarterSeconds * 1e6));
    events.push_back({0, 0, {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(usPerQuarter >> 16),
                             static_cast<std::uint8_t>(usPerQuarter >> 8), static_cast<std::uint8_t>(usPerQuarter)}});
    if (!tune.meter.free()) {
        std::uint8_t log2 = 0;
        // The format stores the unit as a power of two, so 8 becomes 3.
        for (int u = tune.meter.unit; u > 1; u >>= 1) ++log2;
        events.push_back({0, 0, {0xFF, 0x58, 0x04, static_cast<std::uint8_t>(tune.meter.beats), log2, 24, 8}});
    }
    events.push_back({0, 0, {0xC0, 78}});  // program 79: whistle
    for (const PlayedNote& n : tune.played) {
        const int pitch = n.midi + shift;
        // A zero length would sort the note-off ahead of its own note-on and leave the note
        // sounding.
        if (pitch < 0 || pitch > 127 || n.length <= Rational(0)) continue;
        const auto p = static_cast<std::uint8_t>(pitch);
        events.push_back({Ticks(n.start), 1, {0x90, p, 96}});
        events.push_back({Ticks(n.start + n.length), 0, {0x80, p, 0}});
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
    std::vector<std::uint8_t> track;
    std::uint32_t now = 0;
    for (const Event& e : events) {
        VarLen(track, e.tick - now);
        now = e.tick;
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    // The end mark waits for the full length, so a closing rest is kept; max stops the unsigned
    // difference from wrapping.
    VarLen(track, std::max<std::uint32_t>(Ticks(tune.playedLength), now) - now);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});

    std::vector<std::uint8_t> out = {'M', 'T', 'h', 'd'};
    Be(out, 6, 4);
    Be(out, 0, 2);  // format 0
    Be(out, 1, 2);  // one track
    Be(out, kMidiTicksPerQuarter, 2);
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    Be(out, static_cast<std::uint32_t>(track.size()), 4);
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

}  // namespace tunes

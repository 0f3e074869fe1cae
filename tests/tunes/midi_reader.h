/*
 * ReadMidi moves one cursor, shared by its helper lambdas, over the bytes: first the header, then
 * one chunk per track. Within a track it adds up delta times and pairs note-ons with note-offs
 * through a table of sounding notes, while the song's notes and tempo gather across tracks. The
 * notes are sorted at the end, so a test can compare them by index. A wrong chunk tag or data that
 * runs out gives nullopt, not a partial song.
 */
#pragma once
// A small reader of standard MIDI files for the tests: the notes (pitch, start and length in
// ticks) of every track and channel, and the first tempo. Enough for abc2midi's files and ours.

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct MidiNote {
    int pitch = 0;
    std::int64_t start = 0, length = 0;  ///< ticks
    int channel = 0;
    bool operator==(const MidiNote&) const = default;
};

struct MidiSong {
    int division = 0;                     ///< ticks per quarter note
    std::optional<int> usPerQuarter;      ///< the first tempo
    std::vector<MidiNote> notes;          ///< in order of start (and pitch at equal starts)
};

/// nullopt for bytes that are not a MIDI file.
inline std::optional<MidiSong> ReadMidi(const std::vector<std::uint8_t>& b) {
    std::size_t p = 0;
    auto need = [&](std::size_t n) { return p + n <= b.size(); };
    // Reads n bytes, highest first, and moves the cursor past them: 01 E0 gives 480. It has no
    // bounds check of its own, so callers make sure of the bytes with need() first.
    auto be = [&](int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | b[p++];
        return v;
    };
    // Seven bits a byte, with the high bit set while more follow: 83 60 is 3 * 128 + 96 = 480. A
    // fourth byte that still asks for more is refused.
    auto varlen = [&]() -> std::optional<std::uint32_t> {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            if (!need(1)) return std::nullopt;
            const std::uint8_t c = b[p++];
            v = (v << 7) | (c & 0x7F);
            if (!(c & 0x80)) return v;
        }
        return std::nullopt;
    };
    if (!need(14) || std::string(b.begin(), b.begin() + 4) != "MThd") return std::nullopt;
    p = 8;
    // Called for its step over the format field, whose value is not used.
    be(2);
    const int tracks = static_cast<int>(be(2));
    MidiSong song;
    song.division = static_cast<int>(be(2));
    for (int t = 0; t < tracks; ++t) {
        if (!need(8) || std::string(b.begin() + static_cast<long>(p), b.begin() + static_cast<long>(p) + 4) != "MTrk") return std::nullopt;
        p += 4;
        const std::uint32_t length = be(4);
        const std::size_t end = p + length;
        if (end > b.size()) return std::nullopt;
        std::int64_t now = 0;
        std::uint8_t status = 0;
        // A note still open when its track ends is dropped, since notes are stored at their
        // note-off.
        std::map<std::pair<int, int>, std::vector<std::int64_t>> open;  // (channel, pitch) → starts
        while (p < end) {
            auto dt = varlen();
            if (!dt || !need(1)) return std::nullopt;
            now += *dt;
            // A byte without the high bit is already data: the event reuses the last status, so
            // the cursor must stay on it.
            std::uint8_t c = b[p];
            if (c & 0x80) {
                status = c;
                ++p;
            }
            if (status == 0xFF) {
                if (!need(1)) return std::nullopt;
                const std::uint8_t type = b[p++];
                auto len = varlen();
                if (!len || !need(*len)) return std::nullopt;
                if (type == 0x51 && *len == 3 && !song.usPerQuarter)
                    song.usPerQuarter = (b[p] << 16) | (b[p + 1] << 8) | b[p + 2];
                p += *len;
                continue;
            }
            if (status == 0xF0 || status == 0xF7) {
                auto len = varlen();
                if (!len || !need(*len)) return std::nullopt;
                p += *len;
                continue;
            }
            const int kind = status >> 4, channel = status & 0x0F;
            const int size = (kind == 0xC || kind == 0xD) ? 1 : 2;
            if (!need(static_cast<std::size_t>(size))) return std::nullopt;
            const int d1 = b[p], d2 = size == 2 ? b[p + 1] : 0;
            p += static_cast<std::size_t>(size);
            if (kind == 0x9 && d2 > 0) {
                open[{channel, d1}].push_back(now);
            } else if (kind == 0x8 || (kind == 0x9 && d2 == 0)) {
                // A note-on with velocity 0 ends a note too. When the same pitch overlaps itself,
                // the oldest start is closed first.
                auto& starts = open[{channel, d1}];
                if (starts.empty()) continue;
                song.notes.push_back({d1, starts.front(), now - starts.front(), channel});
                starts.erase(starts.begin());
            }
        }
        p = end;
    }
    // Notes were added as they ended and track by track, so they are not yet in order of start.
    std::stable_sort(song.notes.begin(), song.notes.end(), [](const MidiNote& a, const MidiNote& c) {
        return a.start != c.start ? a.start < c.start : a.pitch < c.pitch;
    });
    return song;
}

}  // namespace testing_support

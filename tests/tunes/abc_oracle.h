#pragma once
// abc2midi as the oracle of the ABC reader: the same text must give the same pitches, starts
// and lengths. abc2midi starts each note one tick late and ends it on time; starts are compared
// within that tick, ends exactly. Guitar chords (-NGUI) are left out of its output.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/edata.h"
#include "support/engine_fixture.h"
#include "catalogue/pitch.h"
#include "tunes/midi_reader.h"
#include "tunes/abc_reader.h"
#include "tunes/midi_file.h"

namespace testing_support {

inline bool HaveAbc2Midi() { return std::system("abc2midi -ver >/dev/null 2>&1") == 0; }

/// abc2midi's notes for tune X:`number` of the file; nullopt (with a test failure) when it made no file.
inline std::optional<MidiSong> Abc2Midi(const std::string& abcFile, int number, const TempDir& dir) {
    const std::string out = (dir.path() / ("oracle" + std::to_string(number) + ".mid")).string();
    std::filesystem::remove(out);
    const std::string cmd = "abc2midi '" + abcFile + "' " + std::to_string(number) + " -o '" + out + "' -NGUI -silent >/dev/null 2>&1";
    (void)std::system(cmd.c_str());
    const auto bytes = EData::Load(out);
    if (!bytes.ok()) {
        ADD_FAILURE() << "abc2midi wrote no MIDI file for " << abcFile << " X:" << number;
        return std::nullopt;
    }
    return ReadMidi(bytes.bytes);
}

/// Compares a tune as read with abc2midi's rendering of the same file. The roll sign is played
/// as a plain note here (the ornaments give it its steps), while abc2midi plays it as a cut:
/// abc2midi is given the file without it.
inline void ExpectSameAsAbc2Midi(const tunes::Tune& tune, const std::string& abcFile, const TempDir& dir) {
    const auto source = EData::Load(abcFile);
    ASSERT_TRUE(source.ok()) << abcFile;
    std::string text(source.bytes.begin(), source.bytes.end());
    std::erase(text, '~');
    const std::string plain = (dir.path() / "oracle.abc").string();
    std::ofstream(plain, std::ios::binary) << text;
    auto oracle = Abc2Midi(plain, tune.number, dir);
    ASSERT_TRUE(oracle) << abcFile;
    const double tick = 4.0 * oracle->division;  // ticks per whole note
    std::vector<MidiNote> ours;
    for (const tunes::PlayedNote& n : tune.played)
        if (n.length > tunes::Rational(0))
            ours.push_back({n.midi, std::llround(n.start.ToDouble() * tick), std::llround(n.length.ToDouble() * tick), 0});
    ASSERT_EQ(ours.size(), oracle->notes.size()) << tune.title << " in " << abcFile;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const MidiNote& a = ours[i];
        const MidiNote& o = oracle->notes[i];
        SCOPED_TRACE(tune.title + " note " + std::to_string(i) + " (" + PitchName(a.pitch) + ")");
        ASSERT_EQ(a.pitch, o.pitch);
        ASSERT_LE(std::llabs(a.start - o.start), 1);
        ASSERT_EQ(a.start + a.length, o.start + o.length);
    }
    if (oracle->usPerQuarter) {
        EXPECT_NEAR(tune.SecondsPerWholeNote() / 4 * 1e6, *oracle->usPerQuarter, 1.0) << tune.title;
    }
}

}  // namespace testing_support

#pragma once
// The tune model: what the ABC reader makes of one tune.
//
//   Tune            header (number, title, meter, unit length, tempo, key) and two lists:
//   WrittenNote     the notes and rests as written, in order, with their bar lines — what the
//                   tune view draws
//   PlayedNote      the notes as played: repeats and endings taken, ties joined, grace notes
//                   given their time — what the player and the MIDI writer use
//
// Pitches are MIDI numbers of the written ABC pitch (ABC `C` = 60, `D` = 62 is the bottom note
// of a D whistle or flute as tunes are written); rests have midi -1. Lengths and positions are
// in whole notes, exact.

#include <array>
#include <string>
#include <vector>

#include "tunes/rational.h"

namespace tunes {

enum class BarKind {
    None,         ///< no bar line before this note
    Single,       ///< |
    Double,       ///< || or [| or |]
    RepeatStart,  ///< |:
    RepeatEnd,    ///< :|
    RepeatBoth,   ///< ::
};

struct WrittenNote {
    int midi = -1;               ///< -1 for a rest
    Rational length;             ///< as written, after broken rhythm and tuplets
    int bar = 1;                 ///< written bar number (0 for a pick-up bar)
    Rational barPosition;        ///< from the start of its bar
    BarKind barBefore = BarKind::None;  ///< the bar line just before this note
    int ending = 0;              ///< 1, 2 … when a first / second ending starts at this note
    bool explicitAccidental = false;  ///< written with ^ _ or =
    bool tiedToNext = false;
    bool roll = false;           ///< the roll sign ~
    std::string chord;           ///< a chord name written "Am" before the note, kept as text
    std::vector<int> graces;     ///< grace notes {…} before it, as MIDI numbers
    int line = 0, column = 0;    ///< where it stands in the file (1-based)
};

struct PlayedNote {
    int midi = -1;        ///< never -1: rests are the gaps between played notes
    Rational start;       ///< from the start of the tune
    Rational length;
    int bar = 1;          ///< written bar number
    int written = -1;     ///< index into Tune::written of the note that sounds (-1 for none)
    bool grace = false;   ///< a grace note: sounds, but the chart stays on the main note
    bool roll = false;
};

/// One bar as played (a bar that is repeated is here twice).
struct PlayedBar {
    int bar = 1;
    Rational start, end;
};

struct Meter {
    int beats = 4, unit = 4;  ///< 4/4; "none" is 0/0 (free meter)
    bool free() const { return unit == 0; }
    Rational measure() const { return free() ? Rational(0) : Rational(beats, unit); }
    bool compound() const { return unit == 8 && beats % 3 == 0 && beats > 3; }
    /// The counted beat: a dotted quarter in 6/8, 9/8, 12/8; the unit note otherwise.
    Rational beat() const { return free() ? Rational(1, 4) : compound() ? Rational(3, 8) : Rational(1, unit); }
    /// Beats in one bar (for the count-in).
    int beatsPerBar() const { return free() ? 4 : compound() ? beats / 3 : beats; }
};

struct Tune {
    int number = 0;             ///< X:
    std::string title;          ///< first T:
    std::string composer;       ///< C:
    std::string rhythm;         ///< R: (reel, jig, polka, air …)
    std::string origin;         ///< O:
    std::string key = "C";      ///< K: as written
    std::array<int, 7> keyAlter{};  ///< the key signature: semitones added to C D E F G A B
    Meter meter;
    Rational unitLength{1, 8};  ///< L:
    Rational tempoBeat{1, 4};   ///< Q: beat …
    int tempoBpm = 120;         ///< … and beats per minute
    std::string file;           ///< the file it was read from
    int line = 0;               ///< the line of its X: field

    std::vector<WrittenNote> written;
    std::vector<PlayedNote> played;
    std::vector<PlayedBar> playedBars;
    Rational playedLength;      ///< the whole performance, in whole notes

    /// Seconds one whole note lasts at 100 % tempo.
    double SecondsPerWholeNote() const { return 60.0 / (tempoBpm * tempoBeat.ToDouble()); }
};

}  // namespace tunes

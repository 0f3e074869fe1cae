#pragma once
// ABC reader: the part of ABC notation (standard 2.1) that melodies for whistle and flute use.
//
//   ReadAbc(text, file)   every tune of an ABC text → AbcBook (tunes, errors, warnings)
//   ReadAbcFile(path)     the same for a file on disk
//
// Read: header fields X T C M L Q K (major and modal keys — Dmix, Ador, Edor, Bm … — and
// explicit accidentals in K), informational fields (R O S Z N H B D F G A W w), notes with octave
// marks and accidentals (carried through the bar, in every octave, as abc2midi does), lengths
// (multipliers, fractions, the / shorthand), rests z x Z, bar lines, repeats with first and
// second endings, broken rhythm > <, tuplets (3 and (p:q:r, ties, chord names "Am" (kept as
// text), grace notes {…}, the roll sign ~ and decorations, inline fields [K:…] [M:…] [L:…] [Q:…].
//
// Played as abc2midi plays: a grace note lasts a quarter of the unit length and is taken from
// the note after it (none when that note is too short); a chord of notes [CEG] sounds its first
// note (a whistle plays one note at a time; warned).
//
// Faults: a file that is not text, is empty or has no tune, and a line the reader cannot read
// give an error naming file, line and column and what was expected; a tune with an error is
// left out whole (a tune partly read is never played), the other tunes of the file stay.
// Unknown fields, directives and decorations are ignored with a warning.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tunes/tune.h"

namespace tunes {

struct AbcMessage {
    std::string file;
    int line = 0, column = 0;  ///< 1-based; 0 when the message is about the whole file
    std::string text;
    /// "file:line:column: text".
    std::string ToString() const;
};

struct AbcBook {
    std::vector<Tune> tunes;
    std::vector<AbcMessage> errors;
    std::vector<AbcMessage> warnings;
};

AbcBook ReadAbc(std::string_view text, const std::string& file);
/// A tune book of thousands of tunes is a few hundred KB; anything far bigger is no ABC file.
inline constexpr std::uintmax_t kMaxAbcFileBytes = 8u << 20;
/// Reads the file; one error (line 0) when it is no regular file, too big, or cannot be opened.
AbcBook ReadAbcFile(const std::string& path);

}  // namespace tunes

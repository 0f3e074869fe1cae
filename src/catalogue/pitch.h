#pragma once
// Pitch names of the catalogue: scientific names in ASCII ("D5", "C#6", "Bb4"; MIDI 60 = C4),
// the keys by which notes, staff notes and naming conventions meet.
//
//   ParsePitch     a name -> letter, accidental, octave and MIDI number; nullopt for a text
//                  that is no pitch name
//   PitchName      a MIDI number -> its name, spelled with sharps or with flats
//   KeySpelling    how an instrument in a key spells its notes: the keys whose signature has
//                  flats (F, B♭, E♭, A♭, D♭, G♭) with flats, every other key with sharps

#include <optional>
#include <string>
#include <string_view>

enum class Spelling { Sharps, Flats };

struct Pitch {
    int letter = 0;      ///< 0 = C, 1 = D … 6 = B
    int accidental = 0;  ///< -1 flat, 0 natural, +1 sharp
    int octave = 4;
    int midi = 60;
};

std::optional<Pitch> ParsePitch(std::string_view name);
std::string PitchName(int midi, Spelling spelling = Spelling::Sharps);
Spelling KeySpelling(const Pitch& keyNote);

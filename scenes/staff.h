#pragma once
// Staff notes: one object per written pitch ("D4", "C#5", "Bb4"), each drawing a treble staff
// with its clef, the note head on its line or space, ledger lines, stem and accidental.
//
//   StaffPlacement(key)   where a written pitch sits: steps above the bottom line (E4 = 0,
//                         F4 = 1, … the middle line B4 = 4), ledger lines, stem direction
//   BuildStaffNotes       every key from A3 to E7 under a parent, all hidden: naturals once,
//                         the others spelled both ways ("A#3" and "Bb3"); each with a hidden
//                         "8" over its clef (OutputController::OCTAVE_ABOVE_MARK), for music
//                         sounding an octave above the written notes

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace scenes {

struct StaffPlacement {
    int step = 0;              ///< diatonic steps above the bottom line (E4); negative below
    char accidental = 0;       ///< '#', 'b' or 0
    std::vector<int> ledgers;  ///< steps of the ledger lines to draw (even steps outside 0…8)
    bool stemUp = true;        ///< below the middle line the stem goes up
};

/// The placement of a key such as "C#5"; std::nullopt for a text that is no pitch.
std::optional<StaffPlacement> PlaceOnStaff(const std::string& key);

/// Canvas units between two staff lines.
inline constexpr float kStaffLineGap = 26;

/// MIDI numbers of the lowest and highest staff notes built (A3, E7).
inline constexpr int kLowestStaffNote = 57;
inline constexpr int kHighestStaffNote = 100;

/// Every chromatic key from A3 to E7, sharps and flats, as a hidden child of `parent`, named by
/// its key; a note that reaches beyond `height` is moved and, if need be, drawn smaller to stay
/// inside.
void BuildStaffNotes(engine::GameObject& parent, float width, float height);

}  // namespace scenes

#pragma once
// The ornaments a note takes, as the catalogue stores them (the optional member "ornaments" of a
// note): each a kind by name and its steps, a fingering held for a share of a beat.
//
//   OrnamentKind / kOrnamentKinds   the kinds the catalogue knows, by their stored names
//   ParseOrnamentKind               a stored name -> kind; nullopt for a name it does not know
//   OrnamentStepRecord              one step: holes string, the note it sounds, length in beats
//   NoteOrnament                    one ornament of a note: its kind's name and its steps
//   OrnamentStepFault               what makes a step unplayable on a flute, or empty
//
// The records keep what the document says, unchecked; src/ornaments reads them into playable
// steps (skipping bad steps and unknown kinds with a warning).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Flute;

enum class OrnamentKind { Cut, Tap, LongRoll, ShortRoll, Crann, SlideUp, SlideDown, Trill };

/// Stored names, in the order the kinds are declared (and listed to the user).
inline constexpr std::array<std::string_view, 8> kOrnamentKinds = {"cut",   "tap",     "longRoll",  "shortRoll",
                                                                   "crann", "slideUp", "slideDown", "trill"};

inline std::string_view OrnamentKindName(OrnamentKind kind) { return kOrnamentKinds[static_cast<std::size_t>(kind)]; }

inline std::optional<OrnamentKind> ParseOrnamentKind(std::string_view name) {
    for (std::size_t i = 0; i < kOrnamentKinds.size(); ++i)
        if (kOrnamentKinds[i] == name) return static_cast<OrnamentKind>(i);
    return std::nullopt;
}

struct OrnamentStepRecord {
    std::string holes;  ///< "holes": the fingering of the step, a holes string
    std::string note;   ///< "note": the catalogue name of the note it sounds (whose clip plays)
    float length = 0;   ///< "length": in beats (a quarter note); a grace is about 1/12

    bool operator==(const OrnamentStepRecord&) const = default;
};

struct NoteOrnament {
    std::string kind;                       ///< "kind": a name of kOrnamentKinds
    std::vector<OrnamentStepRecord> steps;  ///< "steps", in playing order

    bool operator==(const NoteOrnament&) const = default;
};

/// The fault of a step on `flute`: a holes string off the grammar, a note the flute does not
/// have, a length that is not a positive number; empty for a playable step.
std::string OrnamentStepFault(const Flute& flute, const OrnamentStepRecord& step);

#pragma once
// The playable steps of a note's ornaments, read from the catalogue's records (the optional
// "ornaments" member of a note, catalogue/note_ornament.h). This is the small public API that
// everything playing an ornament goes through: the Ornaments page, and a tune player that
// plays a roll sign.
//
//   OrnamentStep       one step: a fingering held for a share of a beat, the note it sounds
//                      and the holes the moving finger changes
//   NoteOrnamentKinds  the ornaments a note takes, in catalogue order
//   OrnamentSteps      the steps of one of them; empty when the note does not take it
//
// Reading the records: a step whose holes string, note or length is bad is skipped with a
// warning naming the instrument, note, ornament and step; an ornament left without a step is
// left out (warned); an ornament whose kind is unknown is ignored (warned); of two ornaments of
// one kind the first counts. A note index outside the instrument is warned and has none.

#include <cstddef>
#include <string>
#include <vector>

#include "catalogue/flute.h"
#include "catalogue/note_ornament.h"

struct OrnamentStep {
    std::string holes;             ///< the fingering of the step, a holes string
    std::string note;              ///< catalogue name of the note it sounds
    float length = 0;              ///< in beats (a quarter note); a grace is about 1/12
    std::vector<int> movingHoles;  ///< holes covered otherwise than in the ornament's own note
                                   ///< (its last step): where the moving finger is, ascending

    bool operator==(const OrnamentStep&) const = default;
};

/// The kinds of ornament note `noteIndex` of `flute` takes (each with a playable step).
std::vector<OrnamentKind> NoteOrnamentKinds(const Flute& flute, std::size_t noteIndex);

/// The playable steps of that note's ornament of `kind`, in playing order; empty when the note
/// does not take it.
std::vector<OrnamentStep> OrnamentSteps(const Flute& flute, std::size_t noteIndex, OrnamentKind kind);

/// Sum of the steps' lengths, in beats.
float OrnamentBeats(const std::vector<OrnamentStep>& steps);

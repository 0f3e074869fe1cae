#pragma once
// Checks of a read catalogue, for the authoring tool and for start-up.
//
//   CheckStartupInvariants  only what the application relies on to start and switch flutes
//   CheckCatalogue          everything a well-made catalogue satisfies, optionally against the
//                           clips and photos actually packaged
//
// Each problem names its document, the JSON path of the offending value and the fault.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_reader.h"
#include "catalogue/flute.h"
#include "catalogue/naming_convention_property.h"

/// Every instrument of the catalogue has the same six holes, numbered 0 (top) to 5 (bottom).
inline constexpr int CATALOGUE_HOLE_COUNT = 6;
/// The main scene starts on the third flute and on the thirteenth note of a flute.
inline constexpr std::size_t MIN_FLUTE_COUNT = 3;
inline constexpr std::size_t MIN_NOTE_COUNT = 13;

/// The packaged assets to check names against. Absent = not checked; present but empty = none
/// packaged, so every name is missing.
struct CatalogueAssets {
    std::optional<std::set<std::string>> clips;   ///< sound names without extension
    std::optional<std::set<std::string>> photos;  ///< photo names without extension
};

/// At least 3 flutes, 13 notes in every flute, 1 variant in every note, 1 naming convention.
std::vector<CatalogueProblem> CheckStartupInvariants(
    const std::vector<Flute>& flutes, const std::vector<NamingConventionProperty>& conventions,
    std::string_view flutesDocument = FLUTES_DOCUMENT,
    std::string_view conventionsDocument = NAMING_CONVENTIONS_DOCUMENT);

/// The start-up invariants, then: a key note on every flute that is a pitch name, notes that
/// rise one semitone at a time (an unbroken chromatic run), decimal midiNumber, a clip name on
/// every note, holes-string grammar and hole numbers, unique flute / note / convention names, a
/// name for every note in every convention, a known family (when the member is there), the
/// ornaments' kinds and steps, and the clips (compared ignoring letter case, as the sound store
/// does) and photos named (the flute's family's own picture of each fingering, FamilyPhotoName),
/// when those sets are given.
std::vector<CatalogueProblem> CheckCatalogue(const std::vector<Flute>& flutes,
                                             const std::vector<NamingConventionProperty>& conventions,
                                             const CatalogueAssets& assets = {},
                                             std::string_view flutesDocument = FLUTES_DOCUMENT,
                                             std::string_view conventionsDocument = NAMING_CONVENTIONS_DOCUMENT);

/// The fault of a holes string, or empty when it follows the grammar with holes below holeCount.
std::string HolesStringFault(const std::string& holes, int holeCount = CATALOGUE_HOLE_COUNT);

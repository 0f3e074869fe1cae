#pragma once
// The two catalogue documents as JSON text, both ways. Pure functions: no files, no engine.
//
//   CatalogueProblem        one fault: document, JSON path (or position) and what is wrong
//   CatalogueReadResult<T>  the records read, or the error that stopped the reading
//   ReadFlutes, ReadNamingConventions    JSON text -> records by the reading rules below
//   WriteFlutes, WriteNamingConventions  records -> indented JSON text
//
// Reading rules: a document is one JSON array whose elements become the records in array order;
// members with other names are ignored; an absent or null member leaves its field empty; any
// other JSON type than the expected one is an error naming its JSON path. A note's "ornaments"
// are optional: absent reads as none, and a note without any is written without the member.
// The other optional members added later (a flute's "keyNote", a variant's "reason", a
// convention's "movable") are written only when set; one of a wrong type is left out with a
// warning, so the rest still reads.
// Writing: members in declared order, four spaces of indent, empty fields written as null.

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/flute.h"
#include "catalogue/naming_convention_property.h"

/// Packaged names of the two documents (without extension), used to label their faults.
inline constexpr std::string_view FLUTES_DOCUMENT = "Json/flutes_settings";
inline constexpr std::string_view NAMING_CONVENTIONS_DOCUMENT = "Json/naming_conventions";

struct CatalogueProblem {
    std::string document;  ///< the document's name or file path
    std::string path;      ///< JSON pointer ("/3/notesList/12/midiNumber"), a byte position, or empty
    std::string fault;     ///< what is wrong, in plain words

    /// "document path: fault", or "document: fault" without a path.
    std::string ToString() const;
    bool operator==(const CatalogueProblem&) const = default;
};

template <class T>
struct CatalogueReadResult {
    std::vector<T> records;  ///< empty when the reading failed
    std::string error;       ///< empty when the document was read
    std::vector<std::string> warnings;  ///< optional members left out, each naming its place
    bool ok() const { return error.empty(); }
};

CatalogueReadResult<Flute> ReadFlutes(std::string_view text, std::string_view document = FLUTES_DOCUMENT);
CatalogueReadResult<NamingConventionProperty> ReadNamingConventions(
    std::string_view text, std::string_view document = NAMING_CONVENTIONS_DOCUMENT);

std::string WriteFlutes(const std::vector<Flute>& flutes);
std::string WriteNamingConventions(const std::vector<NamingConventionProperty>& conventions);

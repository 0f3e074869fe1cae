// Both catalogue documents: whatever the text, the readers return records or an error naming
// the document, never both; what was read is written and read back to the same records, and
// the checks of a catalogue run on it.
#include <string_view>

#include "catalogue/catalogue_check.h"
#include "catalogue/catalogue_reader.h"
#include "fuzz_targets.h"

namespace {

template <class T>
void CheckResult(const CatalogueReadResult<T>& result, std::string_view document) {
    FuzzCheck(result.ok() || result.records.empty(), "a failed reading returned records");
    FuzzCheck(result.ok() || result.error.starts_with(document), "the error does not name the document");
}

template <class T, class Read, class Write>
void CheckRoundTrip(const CatalogueReadResult<T>& result, Read read, Write write) {
    if (!result.ok()) return;
    const std::string text = write(result.records);
    const auto again = read(text, "again");
    FuzzCheck(again.ok(), "a written document cannot be read back");
    FuzzCheck(again.records == result.records, "a written document reads back to other records");
}

}  // namespace

int FuzzCatalogueReader(const std::uint8_t* data, std::size_t size) {
    QuietFuzzLog();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\0');
    const std::string_view first = input.substr(0, cut);
    const std::string_view second = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

    const auto flutes = ReadFlutes(first);
    const auto conventions = ReadNamingConventions(second);
    CheckResult(flutes, FLUTES_DOCUMENT);
    CheckResult(conventions, NAMING_CONVENTIONS_DOCUMENT);
    CheckRoundTrip(flutes, [](std::string_view t, std::string_view d) { return ReadFlutes(t, d); }, WriteFlutes);
    CheckRoundTrip(conventions, [](std::string_view t, std::string_view d) { return ReadNamingConventions(t, d); },
                   WriteNamingConventions);
    // The other reading of each part, for the seeds that hold one document only.
    CheckRoundTrip(ReadNamingConventions(first), [](std::string_view t, std::string_view d) {
        return ReadNamingConventions(t, d);
    }, WriteNamingConventions);
    CheckRoundTrip(ReadFlutes(second), [](std::string_view t, std::string_view d) { return ReadFlutes(t, d); },
                   WriteFlutes);

    CheckStartupInvariants(flutes.records, conventions.records);
    const std::set<std::string> packaged{"WhistleD_D5", "Fingering_0_1_2"};
    for (const CatalogueProblem& p : CheckCatalogue(flutes.records, conventions.records, {packaged, packaged}))
        FuzzCheck(!p.document.empty() && !p.fault.empty(), "a catalogue problem without document or fault");
    return 0;
}

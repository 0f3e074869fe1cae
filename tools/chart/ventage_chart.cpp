// ventage-chart: writes a printable fingering chart of the catalogue as a PDF.
//
//   ventage-chart --pdf OUT [--instrument NAME|all] [--language NAME] [--convention NAME]
//                 [--paper a4|letter] [--resources DIR]
//
// A title page, then every note of the instrument (or of every one) with its name in the
// convention, its staff note and each fingering drawn and told in words; last, an overview of
// all instruments. The paper follows the locale (LC_ALL, LC_PAPER, LANG) unless --paper says.
// Bad usage, an unknown instrument, language or convention, or an output that cannot be
// written: a message naming it and exit 2, and no file is left (the PDF is written to a
// temporary file beside OUT and renamed). A catalogue that cannot be read: exit 1.

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_reader.h"
#include "chart_document.h"
#include "engine/platform/file_io.h"
#include "engine/platform/localization.h"
#include "engine/platform/resources.h"
#include "engine/platform/resources_dir.h"

namespace {

// Turns command-line options and the catalogue into one request for the chart writer, then saves
// the PDF bytes it returns. Control runs straight through main: options, paper, catalogue texts,
// instruments, convention, language, drawing, writing; the first failure ends the run with a
// message. The request holds pointers into the parsed catalogue and a callback into the
// localization, so these must live and stay unchanged until drawing is over. The output file is
// touched only in the last step, after every check has passed.
constexpr std::string_view USAGE =
    "usage: ventage-chart --pdf OUT [--instrument NAME|all] [--language NAME] [--convention NAME]\n"
    "                     [--paper a4|letter] [--resources DIR]\n"
    "  Writes the fingering chart of an instrument (by its key, e.g. WhistleD, or its name;\n"
    "  default the tin whistle in D; \"all\" for every one) to OUT as a PDF.\n"
    "  --language    a language of the phrase files (English, German, French, Spanish,\n"
    "                Russian, Chinese); default English\n"
    "  --convention  a naming convention (English, Solfege, German, ABC, Jianpu); default the\n"
    "                first of the catalogue\n"
    "  --paper       a4 or letter; default by the locale\n"
    "  --resources   the resource folder; default the one the application uses\n"
    "  Exit 0 when written, 2 on bad usage, an unknown name or an output that cannot be\n"
    "  written, 1 when the catalogue cannot be read.\n";

// Returns the exit code so that main can report and leave in one statement, "return Fail(...)".
// The missing or unparsable catalogue returns 1 and so prints its message without this helper.
int Fail(const std::string& message) {
    std::cerr << "ventage-chart: " << message << "\n";
    return 2;
}

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values, and bytes of UTF-8 text can be negative as
    // char, hence the cast to unsigned char first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Joins the names of the records for an error message: "A" and "B" give "A, B", no records give an
// empty string. The callable must return a std::string, since its result is appended to a plain
// character literal.
template <class Records, class Name>
std::string Known(const Records& records, Name name) {
    std::string list;
    for (const auto& r : records) list += (list.empty() ? "" : ", ") + name(r);
    return list;
}

// The first variable that is set and not empty wins: with LC_ALL="" and LC_PAPER="de_DE" the
// result is "de_DE". Returns an empty string when none qualifies.
std::string LocaleOfPaper() {
    for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, instrument, language = "English", conventionName, paperName, resourcesDir;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::cout << USAGE;
            return 0;
        }
        // Picks the string that the option fills. For "--paper a4" at index 0, the pointer goes to
        // paperName, the inner ++i takes index 1 and the loop goes on at 2. A repeated option
        // keeps its last value, and an empty value counts as not given.
        std::string* value = a == "--pdf"          ? &out
                             : a == "--instrument" ? &instrument
                             : a == "--language"   ? &language
                             : a == "--convention" ? &conventionName
                             : a == "--paper"      ? &paperName
                             : a == "--resources"  ? &resourcesDir
                                                   : nullptr;
        if (!value) return Fail("unknown argument \"" + a + "\" (try --help)");
        if (i + 1 >= args.size()) return Fail(a + " needs a value (try --help)");
        *value = args[++i];
    }
    if (out.empty()) return Fail("--pdf OUT is required (try --help)");

    // The locale gives the default first; an explicit --paper then replaces it.
    Paper paper = PaperForLocale(LocaleOfPaper());
    if (!paperName.empty()) {
        if (Lower(paperName) == "a4") paper = Paper::A4;
        else if (Lower(paperName) == "letter") paper = Paper::Letter;
        else return Fail("unknown paper \"" + paperName + "\" (a4 or letter)");
    }

    engine::Resources resources;
    // The root must be set before any LoadText, and the localization later loads through the same
    // object.
    resources.SetRoot(resourcesDir.empty() ? engine::FindResourcesDir(argv[0]) : resourcesDir);
    const std::optional<std::string> flutesText = resources.LoadText(FLUTES_DOCUMENT);
    const std::optional<std::string> namesText = resources.LoadText(NAMING_CONVENTIONS_DOCUMENT);
    if (!flutesText || !namesText) {
        std::cerr << "ventage-chart: the catalogue is missing under " << resources.root() << "\n";
        return 1;
    }
    const auto flutes = ReadFlutes(*flutesText);
    const auto conventions = ReadNamingConventions(*namesText);
    // An empty error string means success. When both readers fail, only the flutes' error is
    // printed.
    for (const std::string& error : {flutes.error, conventions.error})
        if (!error.empty()) {
            std::cerr << "ventage-chart: " << error << "\n";
            return 1;
        }

    ChartRequest request;
    request.paper = paper;
    request.allInstruments = &flutes.records;
    if (Lower(instrument) == "all") {
        // Stores addresses of the records themselves, not copies, in catalogue order.
        for (const Flute& f : flutes.records) request.instruments.push_back(&f);
    } else {
        const std::string wanted = instrument.empty() ? "WhistleD" : instrument;
        // The short key must match exactly, while the full name ignores case. Assigning a
        // one-element list means a later match replaces an earlier one.
        for (const Flute& f : flutes.records)
            if (f.name == wanted || Lower(f.fullName) == Lower(wanted)) request.instruments = {&f};
        if (request.instruments.empty())
            return Fail("unknown instrument \"" + wanted + "\" (known: " +
                        Known(flutes.records, [](const Flute& f) { return f.name; }) + ", all)");
    }
    // Guards the front() below, which is undefined on an empty list.
    if (conventions.records.empty()) return Fail("the catalogue has no naming convention");
    request.convention = &conventions.records.front();
    if (!conventionName.empty()) {
        // Clears the default, so that a name without a match is reported instead of silently
        // falling back to the first convention.
        request.convention = nullptr;
        for (const auto& c : conventions.records)
            if (Lower(c.name) == Lower(conventionName)) request.convention = &c;
        if (!request.convention)
            return Fail("unknown convention \"" + conventionName + "\" (known: " +
                        Known(conventions.records, [](const auto& c) { return c.name; }) + ")");
    }

    engine::Localization localization;
    localization.Load(resources);
    std::string languageName;
    // Keeps the spelling of the loaded list, so "german" reaches SetLanguage as "German" if that
    // is how it is listed.
    for (const std::string& name : localization.languageNames())
        if (Lower(name) == Lower(language)) languageName = name;
    if (languageName.empty() || !localization.SetLanguage(languageName)) {
        std::string known;
        for (const std::string& name : localization.languageNames()) known += (known.empty() ? "" : ", ") + name;
        return Fail("unknown language \"" + language + "\" (known: " + known + ")");
    }
    request.language = languageName;
    // Captures the localization by reference; the callback is valid only while that local lives,
    // which covers the drawing below.
    request.text = [&localization](const std::string& key) { return localization.Text(key); };

    const ChartPdf pdf = WriteChartPdf(request);
    // Comes before the error check so that the fonts are released on failure too.
    ReleaseChartFonts();
    if (!pdf.error.empty()) return Fail("cannot draw the chart: " + pdf.error);
    if (const std::string error = engine::WriteFileAtomically(out, pdf.bytes); !error.empty())
        return Fail("cannot write " + out + ": " + error);
    std::cout << out << ": " << pdf.pages << " pages\n";
    return 0;
}

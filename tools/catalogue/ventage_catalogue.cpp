// ventage-catalogue: checks the instrument catalogue of a resources folder.
//
//   ventage-catalogue check [--dump] [RESOURCES_DIR]
//
// The catalogue also holds each note's ornaments (written by make_catalogue.py from the
// fingerings); the check reads their kinds and steps, and --dump lists them.
//
// Reads RESOURCES_DIR/Json/flutes_settings.json and naming_conventions.json, and compares the
// clip and photo names with RESOURCES_DIR/Sounds/*.ogg|*.wav and RESOURCES_DIR/FlutePhotos/*.png
// when those folders exist. Prints one problem per line. Exit 0 when all is well, 1 when
// something is wrong, 2 on bad usage.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "catalogue/catalogue_check.h"
#include "catalogue/catalogue_reader.h"
#include "catalogue/edata.h"
#include "engine/platform/resources_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view USAGE =
    "usage: ventage-catalogue check [--dump] [RESOURCES_DIR]\n"
    "  Checks RESOURCES_DIR/Json/flutes_settings.json and naming_conventions.json: the start-up\n"
    "  invariants, every flute's keyNote, notes in one unbroken chromatic run, midiNumber and\n"
    "  holes strings, unique names, a name for every note in every convention, the ornaments,\n"
    "  and the clips under Sounds/ and photos under FlutePhotos/ when those folders exist.\n"
    "  Prints one problem per line; exits 0 when all is well, 1 otherwise, 2 on bad usage.\n"
    "  --dump   also print every record read, one per line; a note's ornaments one per line,\n"
    "           each step as [holes note beats]\n"
    "  RESOURCES_DIR defaults to the folder the application uses (share/ventage beside it)\n";

int BadUsage(const std::string& message) {
    std::cerr << "ventage-catalogue: " << message << " (try --help)\n";
    return 2;
}

// Names (without extension) of the files of `folder` with one of `extensions`; no names at all
// when the folder is not there, so those assets are not checked.
struct Listing {
    // Absent and empty differ: absent means there is no such folder, while an empty set means the
    // folder is there without one matching file. Check's summary tells the two apart by testing
    // the optional.
    std::optional<std::set<std::string>> names;
    std::string error;
};

// The filesystem calls take an error_code, so a folder that cannot be opened ends up as a line of
// the report and not as an exception. Extensions are matched exactly, dot and case included, so
// C4.OGG is passed over. C4.ogg and C4.wav both give C4, which the set keeps once.
Listing ListNames(const fs::path& folder, const std::set<std::string>& extensions) {
    Listing listing;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return listing;
    listing.names.emplace();
    // A failed open or increment sets ec and also turns the iterator into the end, so only ec,
    // looked at after the loop, tells a broken walk from a complete one.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && extensions.contains(it->path().extension().string()))
            listing.names->insert(it->path().stem().string());
    if (ec) listing.error = "cannot list " + folder.string() + ": " + ec.message();
    return listing;
}

// Joins loading and parsing in one result: a load failure comes back as empty records with the
// loader's error text, so Check needs a single ok() per document whichever step failed. T stands
// only in the return type and must be named in the call.
template <class T, class Read>
CatalogueReadResult<T> ReadFile(const fs::path& path, Read read) {
    EData::LoadResult file = EData::Load(path.string());
    if (!file.ok()) return {{}, file.error};
    // The view borrows file.bytes, which is freed on return, so what read gives back must not
    // point into the text.
    return read(std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()),
                path.string());
}

std::string Q(const std::string& text) { return "\"" + text + "\""; }

// Each line starts with the record's kind and its path, built from zero-based positions in the
// vectors: the third note of the first flute is /0/notesList/2, and that note's first variant is
// /0/notesList/2/noteVariants/0. Nested records follow their parent.
void Dump(const std::vector<Flute>& flutes, const std::vector<NamingConventionProperty>& conventions) {
    for (std::size_t f = 0; f < flutes.size(); ++f) {
        const Flute& flute = flutes[f];
        std::string fp = "/" + std::to_string(f);
        std::cout << "flute " << fp << " " << Q(flute.name) << " " << Q(flute.fullName) << " key " << Q(flute.keyNote)
                  << ": " << flute.notes.size() << " notes\n";
        for (std::size_t n = 0; n < flute.notes.size(); ++n) {
            const Note& note = flute.notes[n];
            std::string np = fp + "/notesList/" + std::to_string(n);
            std::cout << "note " << np << " " << Q(note.name) << " midi " << Q(note.midiNumber) << " staff "
                      << Q(note.staffNoteName) << " clip " << Q(note.audioClipName) << ": "
                      << note.noteVariants.size() << " variants\n";
            // An empty reason drops its label as well, so such a line ends at the photo name.
            for (std::size_t v = 0; v < note.noteVariants.size(); ++v)
                std::cout << "variant " << np << "/noteVariants/" << v << " holes "
                          << Q(note.noteVariants[v].holesIndexes) << " photo " << Q(note.noteVariants[v].photoName)
                          << (note.noteVariants[v].reason.empty() ? "" : " reason " + Q(note.noteVariants[v].reason))
                          << "\n";
            for (std::size_t o = 0; o < note.ornaments.size(); ++o) {
                const NoteOrnament& ornament = note.ornaments[o];
                std::cout << "ornament " << np << "/ornaments/" << o << " " << Q(ornament.kind) << ":";
                for (const OrnamentStepRecord& step : ornament.steps)
                    std::cout << " [" << Q(step.holes) << " " << step.note << " " << step.length << "]";
                std::cout << "\n";
            }
        }
    }
    for (std::size_t c = 0; c < conventions.size(); ++c) {
        const NamingConventionProperty& convention = conventions[c];
        std::string cp = "/" + std::to_string(c);
        std::cout << "convention " << cp << " " << Q(convention.name) << (convention.movable ? " movable" : "") << ": "
                  << convention.notes.size() << " names\n";
        for (std::size_t i = 0; i < convention.notes.size(); ++i)
            std::cout << "name " << cp << "/notes/" << i << " " << Q(convention.notes[i].name) << " = "
                      << Q(convention.notes[i].nameByConvention) << "\n";
    }
}

// Returns the exit code: 1 when anything is reported, else 0. Both documents are read before
// either is judged, so two broken files are reported in one run.
int Check(const fs::path& resources, bool dump) {
    auto flutes = ReadFile<Flute>(resources / "Json" / "flutes_settings.json",
                                  [](std::string_view t, std::string_view d) { return ReadFlutes(t, d); });
    auto conventions =
        ReadFile<NamingConventionProperty>(resources / "Json" / "naming_conventions.json",
                                           [](std::string_view t, std::string_view d) { return ReadNamingConventions(t, d); });
    // Comes before the failure test, so the records of one document are still listed when the
    // other failed. A document that could not be loaded has no records and adds nothing.
    if (dump) Dump(flutes.records, conventions.records);
    if (!flutes.ok() || !conventions.ok()) {
        // The checks compare the two documents, so both must have been read.
        if (!flutes.ok()) std::cout << flutes.error << "\n";
        if (!conventions.ok()) std::cout << conventions.error << "\n";
        return 1;
    }

    Listing clips = ListNames(resources / "Sounds", {".ogg", ".wav"});
    Listing photos = ListNames(resources / "FlutePhotos", {".png"});
    // Gathers reader warnings, then folder errors, then catalogue problems, and they are printed
    // in that order. One entry of any kind is enough for exit code 1.
    std::vector<std::string> lines;
    // The application reads on without a member of the wrong type; a checked catalogue has none.
    for (const auto* warnings : {&flutes.warnings, &conventions.warnings})
        lines.insert(lines.end(), warnings->begin(), warnings->end());
    for (const Listing* listing : {&clips, &photos})
        if (!listing->error.empty()) lines.push_back(listing->error);
    // The summary tests clips.names and photos.names again, so they must not be moved from here.
    CatalogueAssets assets{clips.names, photos.names};
    for (const CatalogueProblem& problem :
         CheckCatalogue(flutes.records, conventions.records, assets, (resources / "Json" / "flutes_settings.json").string(),
                        (resources / "Json" / "naming_conventions.json").string()))
        lines.push_back(problem.ToString());

    for (const std::string& line : lines) std::cout << line << "\n";
    if (!lines.empty()) return 1;
    // Reached only without a problem. A missing folder is not a problem, so the summary has to say
    // whether clips and photos were compared at all.
    std::size_t notes = 0;
    for (const Flute& flute : flutes.records) notes += flute.notes.size();
    std::cout << "ok: " << flutes.records.size() << " flutes, " << notes << " notes, " << conventions.records.size()
              << " naming conventions; clips " << (clips.names ? "checked" : "not checked (no Sounds folder)")
              << ", photos " << (photos.names ? "checked" : "not checked (no FlutePhotos folder)") << "\n";
    return 0;
}

}  // namespace

// Help is looked for among all the arguments before anything else is judged, so an unknown command
// followed by --help prints the usage and exits 0, not 2. The views point into argv, which lasts
// for the whole run.
int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    for (std::string_view arg : args)
        if (arg == "--help" || arg == "-h") {
            std::cout << USAGE;
            return 0;
        }
    if (args.empty()) return BadUsage("missing command");
    if (args[0] != "check") return BadUsage("unknown command '" + std::string(args[0]) + "'");
    bool dump = false;
    // Empty doubles as "not given yet": a second folder is refused because this is already filled,
    // and the default folder is looked up when it is still empty.
    std::string resources;
    // Starts at 1, past the command. Options and the folder may come in either order; a folder
    // whose name begins with a dash has to be written as ./-name, or it is taken for an option.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--dump")
            dump = true;
        else if (args[i].starts_with("-"))
            return BadUsage("unknown option '" + std::string(args[i]) + "'");
        else if (!resources.empty())
            return BadUsage("more than one RESOURCES_DIR");
        else
            resources = args[i];
    }
    return Check(resources.empty() ? fs::path(engine::FindResourcesDir(argv[0])) : fs::path(resources), dump);
}

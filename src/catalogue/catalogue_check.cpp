/*
 * Checks loaded flutes and naming conventions and returns each problem as a document name, a path
 * to the element and a sentence. CheckStartupInvariants tests only the minimum counts;
 * CheckCatalogue tests these first and then names, pitches, note runs, assets, ornaments and
 * conventions. Both gather problems in a Problems object and go on after a fault, so one call
 * reports as much as it can. CheckCatalogue has to walk the flutes before the conventions, because
 * the note names gathered on the way are what a fixed convention must cover.
 */
#include "catalogue/catalogue_check.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <map>

#include "catalogue/pitch.h"

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The paths count from zero and build on each other: VariantPath(2, 12, 0) gives
// "/2/notesList/12/noteVariants/0". Conventions use ElementPath as well, since both documents are
// addressed as lists.
std::string ElementPath(std::size_t f) { return "/" + std::to_string(f); }
std::string NotePath(std::size_t f, std::size_t n) { return ElementPath(f) + "/notesList/" + std::to_string(n); }
std::string VariantPath(std::size_t f, std::size_t n, std::size_t v) {
    return NotePath(f, n) + "/noteVariants/" + std::to_string(v);
}

// Collects problems in the order they are found. The caller chooses the document by the method it
// calls, so the checks themselves never handle document names.
class Problems {
public:
    Problems(std::string_view flutes, std::string_view conventions) : flutes_(flutes), conventions_(conventions) {}

    void Flutes(std::string path, std::string fault) { list_.push_back({flutes_, std::move(path), std::move(fault)}); }
    void Conventions(std::string path, std::string fault) {
        list_.push_back({conventions_, std::move(path), std::move(fault)});
    }
    // Moves the list out, so it is called last, when the checks are done.
    std::vector<CatalogueProblem> Take() { return std::move(list_); }

private:
    std::string flutes_;
    std::string conventions_;
    std::vector<CatalogueProblem> list_;
};

// An empty path stands for the document as a whole. Too few flutes does not end the check: the
// flutes that are there are still tested for their notes and variants, and with no flutes at all
// the loop simply does nothing.
void AddStartupProblems(Problems& problems, const std::vector<Flute>& flutes,
                        const std::vector<NamingConventionProperty>& conventions) {
    if (flutes.size() < MIN_FLUTE_COUNT)
        problems.Flutes("", std::to_string(flutes.size()) + " flutes, at least " + std::to_string(MIN_FLUTE_COUNT) +
                                " are needed (the main scene starts on the third)");
    for (std::size_t f = 0; f < flutes.size(); ++f) {
        const Flute& flute = flutes[f];
        if (flute.notes.size() < MIN_NOTE_COUNT)
            problems.Flutes(ElementPath(f) + "/notesList",
                            "flute " + Quoted(flute.name) + " has " + std::to_string(flute.notes.size()) +
                                " notes, at least " + std::to_string(MIN_NOTE_COUNT) +
                                " are needed (a flute opens on the thirteenth)");
        for (std::size_t n = 0; n < flute.notes.size(); ++n)
            if (flute.notes[n].noteVariants.empty())
                problems.Flutes(NotePath(f, n) + "/noteVariants",
                                "note " + Quoted(flute.notes[n].name) + " has no fingering variant");
    }
    if (conventions.empty()) problems.Conventions("", "no naming convention, at least 1 is needed");
}

// Reports every name seen before, with the path of its first use.
class DuplicateNames {
public:
    // Returns an empty string for a new name, which cannot be mistaken for a path because the
    // paths passed in start with "/". emplace leaves an existing entry alone, so a third use is
    // also reported against the first one, not the second.
    std::string FirstPath(const std::string& name, const std::string& path) {
        auto [it, inserted] = seen_.emplace(name, path);
        return inserted ? std::string() : it->second;
    }

private:
    std::map<std::string, std::string> seen_;
};

// A flute's notes rise one semitone at a time: the keyboard has a key for every note and no
// gaps, and stepping up never jumps over a note the instrument plays.
void AddRunProblems(Problems& problems, const Flute& flute, std::size_t f) {
    std::int32_t previous = 0;
    bool havePrevious = false;
    for (std::size_t n = 0; n < flute.notes.size(); ++n) {
        const std::optional<int> parsed = flute.notes[n].Midi();
        if (!parsed) {
            // With no number to compare, the run starts afresh at the next readable note.
            // Otherwise 62, an unreadable note and 64 would also be reported as missing 63.
            havePrevious = false;  // reported on its own
            continue;
        }
        // An equal number counts as not rising, so a repeated pitch is a fault as well.
        const std::int32_t midi = *parsed;
        if (havePrevious && midi <= previous)
            problems.Flutes(NotePath(f, n) + "/midiNumber",
                            "flute " + Quoted(flute.name) + ": note " + Quoted(flute.notes[n].name) + " (MIDI " +
                                std::to_string(midi) + ") does not rise above the note before it (MIDI " +
                                std::to_string(previous) + ")");
        else if (havePrevious && midi > previous + 1) {
            // One problem lists the whole gap: after MIDI 62 a note at 66 is reported once, as
            // missing 63, 64 and 65. notes[n - 1] is valid below because havePrevious is true only
            // when the note just before was read.
            std::string missing;
            for (std::int32_t m = previous + 1; m < midi; ++m)
                missing += (missing.empty() ? "" : ", ") + PitchName(m) + " (MIDI " + std::to_string(m) + ")";
            problems.Flutes(NotePath(f, n) + "/midiNumber",
                            "flute " + Quoted(flute.name) + " misses " + missing + " between " +
                                Quoted(flute.notes[n - 1].name) + " and " + Quoted(flute.notes[n].name) +
                                ": its notes must form one unbroken chromatic run");
        }
        // Moves on even after a fault, so each note is judged against its direct neighbour: in 62,
        // 60, 61 only the 60 is reported, as 61 follows it correctly.
        previous = midi;
        havePrevious = true;
    }
}

}  // namespace

// Returns the first fault, or an empty string when there is none; an empty holes string is valid.
// Tokens are separated by single spaces, and only a token's first character is read as the hole
// number, so holes run from 0 to 9 at most. With holeCount 7, "0 6" passes, while "0 7" fails
// because 7 is not below 7.
std::string HolesStringFault(const std::string& holes, int holeCount) {
    if (holes.empty()) return {};
    std::size_t start = 0;
    while (true) {
        std::size_t end = holes.find(' ', start);
        // After a trailing space `start` equals the string's length. substr allows that and
        // returns an empty token, which the next test reports.
        std::string token = holes.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (token.empty()) return "empty token (two spaces in a row, or a space at either end)";
        if (!std::isdigit(static_cast<unsigned char>(token[0])))
            return token.size() == 1 ? "token " + Quoted(token) + " is not a hole number"
                                     : "token " + Quoted(token) + " does not start with a hole number";
        if (token[0] - '0' >= holeCount)
            return "hole " + std::string(1, token[0]) + " does not exist (holes 0 to " + std::to_string(holeCount - 1) +
                   ")";
        if (end == std::string::npos) return {};
        start = end + 1;
    }
}

std::vector<CatalogueProblem> CheckStartupInvariants(const std::vector<Flute>& flutes,
                                                     const std::vector<NamingConventionProperty>& conventions,
                                                     std::string_view flutesDocument,
                                                     std::string_view conventionsDocument) {
    Problems problems(flutesDocument, conventionsDocument);
    AddStartupProblems(problems, flutes, conventions);
    return problems.Take();
}

std::vector<CatalogueProblem> CheckCatalogue(const std::vector<Flute>& flutes,
                                             const std::vector<NamingConventionProperty>& conventions,
                                             const CatalogueAssets& assets, std::string_view flutesDocument,
                                             std::string_view conventionsDocument) {
    Problems problems(flutesDocument, conventionsDocument);
    AddStartupProblems(problems, flutes, conventions);

    // The sound store finds clips without regard to letter case.
    std::set<std::string> clips;
    // Without a clip list the sound test below is skipped; a list that is present but empty makes
    // every named clip a problem. The photo list is treated the same way.
    if (assets.clips)
        for (const std::string& clip : *assets.clips) clips.insert(Lower(clip));

    DuplicateNames fluteNames;
    // Filled with emplace, so a name shared by several flutes keeps the first of them for the
    // message.
    std::map<std::string, std::string> noteNames;  // every note name in use -> the first flute using it
    for (std::size_t f = 0; f < flutes.size(); ++f) {
        const Flute& flute = flutes[f];
        if (auto first = fluteNames.FirstPath(flute.name, ElementPath(f)); !first.empty())
            problems.Flutes(ElementPath(f) + "/fluteName", "flute name " + Quoted(flute.name) + " is already used at " + first);
        // A missing key note and an unreadable one are told apart, so the message says whether to
        // add a value or correct it.
        if (flute.keyNote.empty())
            problems.Flutes(ElementPath(f) + "/keyNote", "flute " + Quoted(flute.name) +
                                                             " has no keyNote (its key note as a pitch name, such as \"D5\")");
        else if (!ParsePitch(flute.keyNote))
            problems.Flutes(ElementPath(f) + "/keyNote",
                            "keyNote " + Quoted(flute.keyNote) + " of flute " + Quoted(flute.name) + " is not a pitch name");
        AddRunProblems(problems, flute, f);
        // An empty family is accepted. Otherwise the text must equal what Family() makes of it,
        // and any difference is taken as an unknown family.
        if (!flute.family.empty() && flute.Family() != flute.family) {
            std::string known;
            for (std::string_view family : FLUTE_FAMILIES) known += (known.empty() ? "" : ", ") + std::string(family);
            problems.Flutes(ElementPath(f) + "/family", "flute " + Quoted(flute.name) + ": family " + Quoted(flute.family) +
                                                            " is not one of " + known);
        }
        // Made anew for each flute: two flutes may share a note name, but within one flute it must
        // be unique.
        DuplicateNames namesInFlute;
        for (std::size_t n = 0; n < flute.notes.size(); ++n) {
            const Note& note = flute.notes[n];
            const std::string path = NotePath(f, n);
            noteNames.emplace(note.name, flute.name);
            if (auto first = namesInFlute.FirstPath(note.name, path); !first.empty())
                problems.Flutes(path + "/noteName", "note name " + Quoted(note.name) + " is already used at " + first);
            if (!note.Midi())  // the keyboard reads it so
                problems.Flutes(path + "/midiNumber", "midiNumber " + Quoted(note.midiNumber) + " is not a decimal integer");
            if (note.audioClipName.empty())
                problems.Flutes(path + "/audioClipName", "note " + Quoted(note.name) + " has no audioClipName");
            else if (assets.clips && !clips.contains(Lower(note.audioClipName)))
                problems.Flutes(path + "/audioClipName", "no sound clip " + Quoted(note.audioClipName));
            for (std::size_t v = 0; v < note.noteVariants.size(); ++v) {
                const NoteVariants& variant = note.noteVariants[v];
                if (auto fault = HolesStringFault(variant.holesIndexes); !fault.empty())
                    problems.Flutes(VariantPath(f, n, v) + "/holesIndexes",
                                    "holes string " + Quoted(variant.holesIndexes) + ": " + fault);
                // The display shows the flute's own family's picture of the fingering.
                if (const std::string photo = FamilyPhotoName(flute.Family(), variant.photoName);
                    assets.photos && !assets.photos->contains(photo))
                    problems.Flutes(VariantPath(f, n, v) + "/photoName", "no photo " + Quoted(photo));
            }
            for (std::size_t o = 0; o < note.ornaments.size(); ++o) {
                const NoteOrnament& ornament = note.ornaments[o];
                const std::string ornamentPath = path + "/ornaments/" + std::to_string(o);
                // An unknown kind does not end the check of this ornament; its steps are still
                // tested, so both faults show in one run.
                if (!ParseOrnamentKind(ornament.kind))
                    problems.Flutes(ornamentPath + "/kind", "unknown ornament " + Quoted(ornament.kind));
                // Each step is judged against the whole flute, not just the note that carries the
                // ornament.
                for (std::size_t s = 0; s < ornament.steps.size(); ++s)
                    if (auto fault = OrnamentStepFault(flute, ornament.steps[s]); !fault.empty())
                        problems.Flutes(ornamentPath + "/steps/" + std::to_string(s), fault);
            }
        }
    }

    DuplicateNames conventionNames;
    for (std::size_t c = 0; c < conventions.size(); ++c) {
        const NamingConventionProperty& convention = conventions[c];
        const std::string path = ElementPath(c);
        if (auto first = conventionNames.FirstPath(convention.name, path); !first.empty())
            problems.Conventions(path + "/namingConvention",
                                 "convention name " + Quoted(convention.name) + " is already used at " + first);
        // Names are compared exactly here, letter case included, unlike the sound clips.
        std::set<std::string> mapped;
        for (const NamingItem& item : convention.notes) mapped.insert(item.name);
        if (convention.movable) {
            // A movable convention names the twelve degrees from C4 (C4 = the key note).
            for (int degree = 0; degree < 12; ++degree)
                if (!mapped.contains(PitchName(60 + degree)))
                    problems.Conventions(path + "/notes", "movable convention " + Quoted(convention.name) +
                                                              " has no name for degree " + Quoted(PitchName(60 + degree)));
            // Note names are not tested for a movable convention, because it names degrees of the
            // key and not the notes themselves. Its twelve degrees are the pitch names of MIDI 60
            // to 71.
            continue;
        }
        // The map holds each note name once, so a name missing from the convention gives one
        // problem however many flutes use it.
        for (const auto& [noteName, fluteName] : noteNames)
            if (!mapped.contains(noteName))
                problems.Conventions(path + "/notes", "convention " + Quoted(convention.name) + " has no name for note " +
                                                          Quoted(noteName) + " (flute " + Quoted(fluteName) + ")");
    }
    return problems.Take();
}

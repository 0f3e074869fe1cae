/*
 * A small faultless catalogue is built in memory, spoilt, and passed to the checks, whose problems
 * are compared as whole strings, so wording, path and number of problems are all pinned. The names
 * of packaged clips and photos are handed in as two optional sets, and std::nullopt for one of
 * them leaves that comparison out. The last tests load the packaged JSON documents through EData
 * and the readers, then hold them to the same check and to the rules that tie a note's MIDI number
 * to its names, clip and photos.
 */
#include "catalogue/catalogue_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "catalogue/edata.h"
#include "catalogue/note_naming.h"
#include "catalogue/pitch.h"

namespace {

// A small catalogue that passes every check: flutes "A", "B", "C" in C of 13 notes N0..N12
// each (MIDI 60 … 72), one convention naming them all.
struct Catalogue {
    // Positions here are what the problem paths count, from zero: /1/notesList/5 is the sixth note
    // of flute "B".
    std::vector<Flute> flutes;
    std::vector<NamingConventionProperty> conventions;

    // Three flutes of 13 notes are exactly the minimum the checks accept, so removing a single
    // flute or note is enough to cause a problem. The family is left empty, and the key note C4 is
    // MIDI 60, the number of N0.
    Catalogue() {
        NamingConventionProperty naming{"English", {}};
        for (const char* fluteName : {"A", "B", "C"}) {
            Flute flute{fluteName, std::string("Flute ") + fluteName, {}, "C4"};
            for (int n = 0; n < 13; ++n) {
                std::string name = "N" + std::to_string(n);
                // Clip names carry the flute ("A_N0", "B_N0") while photo names depend on the note
                // alone ("PhotoN0"), so the catalogue has 39 distinct clips but only 13 distinct
                // photos. The numbers rise by one per note, which keeps each flute an unbroken
                // chromatic run.
                flute.notes.push_back({name, name, {{"Photo" + name, "0 1 5h"}}, std::string(fluteName) + "_" + name,
                                       std::to_string(60 + n)});
            }
            flutes.push_back(flute);
        }
        // One entry per note name serves all three flutes, since they use the same 13 names.
        for (int n = 0; n < 13; ++n) naming.notes.push_back({"N" + std::to_string(n), "name"});
        conventions.push_back(naming);
    }

    // The clip names the catalogue refers to, used by the tests as the set of packaged clips.
    std::set<std::string> Clips() const {
        std::set<std::string> clips;
        for (auto& f : flutes)
            for (auto& n : f.notes) clips.insert(n.audioClipName);
        return clips;
    }
    // Only the first variant of each note is read, so every note must still have one: calling this
    // after a test has cleared a noteVariants list would index an empty vector.
    std::set<std::string> Photos() const {
        std::set<std::string> photos;
        for (auto& f : flutes)
            for (auto& n : f.notes) photos.insert(n.noteVariants[0].photoName);
        return photos;
    }
};

// Turning problems into strings lets a failed comparison print the full messages of both lists.
std::vector<std::string> Texts(const std::vector<CatalogueProblem>& problems) {
    std::vector<std::string> texts;
    for (const CatalogueProblem& p : problems) texts.push_back(p.ToString());
    return texts;
}

// The baseline for the fault cases: if the unspoilt catalogue had a problem of its own, it would
// turn up beside the expected one in each of them.
TEST(CatalogueCheck, TheSmallCatalogueIsClean) {
    Catalogue c;
    EXPECT_EQ(Texts(CheckCatalogue(c.flutes, c.conventions, {c.Clips(), c.Photos()})), std::vector<std::string>{});
}

// One row of the fault table: what labels the row in a failure trace, spoil damages a fresh
// catalogue in place, and problem is the single message expected afterwards.
struct FaultCase {
    const char* what;
    std::function<void(Catalogue&)> spoil;
    std::string problem;
};

// Each row also shows that a fault brings no follow-on problems, because the whole list of
// messages must equal the one given.
TEST(CatalogueCheck, EachFaultIsReportedOnceWithDocumentPathAndFault) {
    // The space at the end separates the document from the path. Problems of a whole document have
    // no path and put the colon straight after its name, so those rows spell the name out instead
    // of using these prefixes.
    const std::string F = "Json/flutes_settings ";
    const std::string N = "Json/naming_conventions ";
    // Several rows pin a choice that is easy to lose. A bad midiNumber is not reported a second
    // time as a gap in the run. A note name missing from a convention is reported once, for the
    // first flute that uses it ("A"), although all three flutes have an N7. 2147483648 is one more
    // than a signed 32-bit integer can hold and gets the same message as letters do. A repeated
    // name is reported at its second use and points back to the first.
    const FaultCase cases[] = {
        {"two flutes", [](Catalogue& c) { c.flutes.pop_back(); },
         "Json/flutes_settings: 2 flutes, at least 3 are needed (the main scene starts on the third)"},
        {"twelve notes", [](Catalogue& c) { c.flutes[1].notes.pop_back(); },
         F + "/1/notesList: flute \"B\" has 12 notes, at least 13 are needed (a flute opens on the thirteenth)"},
        {"no variant", [](Catalogue& c) { c.flutes[0].notes[4].noteVariants.clear(); },
         F + "/0/notesList/4/noteVariants: note \"N4\" has no fingering variant"},
        {"no convention", [](Catalogue& c) { c.conventions.clear(); },
         "Json/naming_conventions: no naming convention, at least 1 is needed"},
        {"midi letters", [](Catalogue& c) { c.flutes[2].notes[0].midiNumber = "7a"; },
         F + "/2/notesList/0/midiNumber: midiNumber \"7a\" is not a decimal integer"},
        {"midi empty", [](Catalogue& c) { c.flutes[2].notes[0].midiNumber = ""; },
         F + "/2/notesList/0/midiNumber: midiNumber \"\" is not a decimal integer"},
        {"midi space", [](Catalogue& c) { c.flutes[2].notes[0].midiNumber = " 74"; },
         F + "/2/notesList/0/midiNumber: midiNumber \" 74\" is not a decimal integer"},
        {"midi plus", [](Catalogue& c) { c.flutes[2].notes[0].midiNumber = "+74"; },
         F + "/2/notesList/0/midiNumber: midiNumber \"+74\" is not a decimal integer"},
        {"midi beyond 32 bits", [](Catalogue& c) { c.flutes[2].notes[0].midiNumber = "2147483648"; },
         F + "/2/notesList/0/midiNumber: midiNumber \"2147483648\" is not a decimal integer"},
        {"double space", [](Catalogue& c) { c.flutes[0].notes[1].noteVariants[0].holesIndexes = "0  1"; },
         F + "/0/notesList/1/noteVariants/0/holesIndexes: holes string \"0  1\": empty token (two spaces in a row, "
             "or a space at either end)"},
        {"leading space", [](Catalogue& c) { c.flutes[0].notes[1].noteVariants[0].holesIndexes = " 0"; },
         F + "/0/notesList/1/noteVariants/0/holesIndexes: holes string \" 0\": empty token (two spaces in a row, "
             "or a space at either end)"},
        {"trailing space", [](Catalogue& c) { c.flutes[0].notes[1].noteVariants[0].holesIndexes = "0 "; },
         F + "/0/notesList/1/noteVariants/0/holesIndexes: holes string \"0 \": empty token (two spaces in a row, "
             "or a space at either end)"},
        {"letter", [](Catalogue& c) { c.flutes[0].notes[1].noteVariants[0].holesIndexes = "0 x"; },
         F + "/0/notesList/1/noteVariants/0/holesIndexes: holes string \"0 x\": token \"x\" is not a hole number"},
        {"half hole backwards", [](Catalogue& c) { c.flutes[0].notes[1].noteVariants[0].holesIndexes = "h5"; },
         F + "/0/notesList/1/noteVariants/0/holesIndexes: holes string \"h5\": token \"h5\" does not start with a "
             "hole number"},
        {"seventh hole", [](Catalogue& c) { c.flutes[0].notes[1].noteVariants[0].holesIndexes = "0 1 6"; },
         F + "/0/notesList/1/noteVariants/0/holesIndexes: holes string \"0 1 6\": hole 6 does not exist (holes 0 to 5)"},
        {"seventh half hole", [](Catalogue& c) { c.flutes[0].notes[1].noteVariants[0].holesIndexes = "9h"; },
         F + "/0/notesList/1/noteVariants/0/holesIndexes: holes string \"9h\": hole 9 does not exist (holes 0 to 5)"},
        {"flute name twice", [](Catalogue& c) { c.flutes[2].name = "A"; },
         F + "/2/fluteName: flute name \"A\" is already used at /0"},
        {"note name twice", [](Catalogue& c) { c.flutes[1].notes[5].name = "N3"; },
         F + "/1/notesList/5/noteName: note name \"N3\" is already used at /1/notesList/3"},
        {"convention twice", [](Catalogue& c) { c.conventions.push_back(c.conventions[0]); },
         N + "/1/namingConvention: convention name \"English\" is already used at /0"},
        {"unnamed note", [](Catalogue& c) { c.conventions[0].notes.erase(c.conventions[0].notes.begin() + 7); },
         N + "/0/notes: convention \"English\" has no name for note \"N7\" (flute \"A\")"},
        {"name of another case", [](Catalogue& c) { c.conventions[0].notes[7].name = "n7"; },
         N + "/0/notes: convention \"English\" has no name for note \"N7\" (flute \"A\")"},
        {"no clip name", [](Catalogue& c) { c.flutes[1].notes[2].audioClipName = ""; },
         F + "/1/notesList/2/audioClipName: note \"N2\" has no audioClipName"},
        {"clip not packaged", [](Catalogue& c) { c.flutes[1].notes[2].audioClipName = "B_Missing"; },
         F + "/1/notesList/2/audioClipName: no sound clip \"B_Missing\""},
        {"no key note", [](Catalogue& c) { c.flutes[1].keyNote.clear(); },
         F + "/1/keyNote: flute \"B\" has no keyNote (its key note as a pitch name, such as \"D5\")"},
        {"key note no pitch", [](Catalogue& c) { c.flutes[1].keyNote = "H4"; },
         F + "/1/keyNote: keyNote \"H4\" of flute \"B\" is not a pitch name"},
        {"a hole in the run",
         [](Catalogue& c) {
             // N5 stays at 65 while N6 to N12 move up by one to 67 to 73, so 66 is the only number
             // missing and the later steps are still single semitones. Changing N6 alone would
             // leave N6 and N7 both at 67 and cause another problem.
             for (int n = 6; n < 13; ++n) c.flutes[0].notes[n].midiNumber = std::to_string(61 + n);
         },
         F + "/0/notesList/6/midiNumber: flute \"A\" misses F#4 (MIDI 66) between \"N5\" and \"N6\": its notes "
             "must form one unbroken chromatic run"},
        {"two missing", [](Catalogue& c) { c.flutes[2].notes[12].midiNumber = "75"; },
         F + "/2/notesList/12/midiNumber: flute \"C\" misses C5 (MIDI 72), C#5 (MIDI 73), D5 (MIDI 74) between "
             "\"N11\" and \"N12\": its notes must form one unbroken chromatic run"},
        {"a falling note", [](Catalogue& c) { c.flutes[2].notes[12].midiNumber = "70"; },
         F + "/2/notesList/12/midiNumber: flute \"C\": note \"N12\" (MIDI 70) does not rise above the note before it "
             "(MIDI 71)"},
        {"photo not packaged", [](Catalogue& c) { c.flutes[1].notes[2].noteVariants[0].photoName = "photoN2"; },
         F + "/1/notesList/2/noteVariants/0/photoName: no photo \"photoN2\""},
        {"unknown family", [](Catalogue& c) { c.flutes[1].family = "bagpipe"; },
         F + "/1/family: flute \"B\": family \"bagpipe\" is not one of tinWhistle, lowWhistle, woodenFlute"},
    };
    // Both catalogues are built anew for each row, so no damage carries over from one row to the
    // next.
    for (const FaultCase& fault : cases) {
        SCOPED_TRACE(fault.what);
        // The packaged names come from this unspoilt copy. Taken from the spoilt one, a renamed
        // clip or photo would count as packaged and go unnoticed, and Photos() would read past the
        // end of a cleared variant list.
        Catalogue good;
        Catalogue c;
        fault.spoil(c);
        EXPECT_EQ(Texts(CheckCatalogue(c.flutes, c.conventions, {good.Clips(), good.Photos()})),
                  std::vector<std::string>{fault.problem});
    }
}

// A family's name and an underscore are put before the photo name when the photo is looked up; the
// catalogue's own photoName stays plain. Only flute "B" changes family, so exactly its 13 photos
// go missing while "A" and "C" still find theirs.
TEST(CatalogueCheck, AFamilysFlutesNeedTheFamilysOwnPhotos) {
    Catalogue c;
    std::set<std::string> photos = c.Photos();
    c.flutes[1].family = "lowWhistle";
    // Clips are left out with std::nullopt so that the count below is of photo problems alone.
    const auto problems = Texts(CheckCatalogue(c.flutes, c.conventions, {std::nullopt, photos}));
    ASSERT_EQ(problems.size(), 13u);
    EXPECT_EQ(problems[0], "Json/flutes_settings /1/notesList/0/noteVariants/0/photoName: no photo \"lowWhistle_PhotoN0\"");
    // The prefixed names are added to the plain ones, not put in their place, because the other
    // two flutes still look up the plain names.
    for (const Note& n : c.flutes[1].notes) photos.insert("lowWhistle_" + n.noteVariants[0].photoName);
    EXPECT_TRUE(CheckCatalogue(c.flutes, c.conventions, {std::nullopt, photos}).empty());
    // The tin whistle's pictures keep their plain names, with or without the member.
    c.flutes[1].family = "tinWhistle";
    // Photos() collects the photoName fields, which a change of family does not touch, so this set
    // holds plain names only and would fail if tinWhistle were given a prefix.
    EXPECT_TRUE(CheckCatalogue(c.flutes, c.conventions, {std::nullopt, c.Photos()}).empty());
}

// HolesStringFault returns an empty string when the text is well formed. The accepted list shows
// that an empty text is allowed, that holes may come in any order, and that the same hole may be
// repeated.
TEST(CatalogueCheck, HolesStringGrammar) {
    for (const char* good : {"", "0", "5h", "1 2 5h 0", "0 1 2 3 4 5", "0 0 0h"}) EXPECT_EQ(HolesStringFault(good), "") << good;
    EXPECT_EQ(HolesStringFault("6"), "hole 6 does not exist (holes 0 to 5)");
    // The second argument is the number of holes: with 8 the highest index is 7, which the default
    // range of 0 to 5 would refuse.
    EXPECT_EQ(HolesStringFault("7", 8), "");
}

// Each half supplies only one of the two sets, so that a problem can come from one kind of name
// alone.
TEST(CatalogueCheck, ClipsMatchIgnoringCasePhotosExactly) {
    Catalogue c;
    std::set<std::string> clips;
    for (const std::string& clip : c.Clips()) {
        std::string lower = clip;
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF, and plain char may be signed.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        clips.insert(lower);
    }
    EXPECT_TRUE(CheckCatalogue(c.flutes, c.conventions, {clips, std::nullopt}).empty());
    // "photon0" differs from "PhotoN0" only in case and must not match. Problems are counted per
    // use, not per distinct name, hence 39 for 13 photo names.
    auto problems = CheckCatalogue(c.flutes, c.conventions, {std::nullopt, std::set<std::string>{"photon0"}});
    EXPECT_EQ(problems.size(), 13u * 3u);  // every variant's photo, none matching by case
    // Present but empty: nothing is packaged, so every name is missing.
    EXPECT_EQ(CheckCatalogue(c.flutes, c.conventions, {std::set<std::string>{}, std::nullopt}).size(), 13u * 3u);
}

// The first half plants faults that the full check reports, a bad MIDI number, a repeated flute
// name and a convention without notes, and requires the startup check to pass over them. The
// second half breaks all four startup rules at once.
TEST(CatalogueCheck, StartupInvariantsAreOnlyTheFourTheApplicationNeeds) {
    Catalogue c;
    c.flutes[0].notes[0].midiNumber = "x";
    c.flutes[1].name = "A";
    c.conventions[0].notes.clear();
    EXPECT_TRUE(CheckStartupInvariants(c.flutes, c.conventions).empty());

    c.flutes.pop_back();
    // This flute was renamed above, so its message calls it "A" although it was built as "B"; the
    // path /1 tells it from the first.
    c.flutes[1].notes.resize(12);
    c.flutes[0].notes[3].noteVariants.clear();
    c.conventions.clear();
    // Problems come in document order: the flute count, then flute 0 before flute 1, then the
    // conventions. The two last arguments replace the document names that start each message.
    EXPECT_EQ(Texts(CheckStartupInvariants(c.flutes, c.conventions, "flutes.json", "naming.json")),
              (std::vector<std::string>{
                  "flutes.json: 2 flutes, at least 3 are needed (the main scene starts on the third)",
                  "flutes.json /0/notesList/3/noteVariants: note \"N3\" has no fingering variant",
                  "flutes.json /1/notesList: flute \"A\" has 12 notes, at least 13 are needed (a flute opens on the "
                  "thirteenth)",
                  "naming.json: no naming convention, at least 1 is needed",
              }));
}

// The packaged catalogue, read from the resources folder CTest names.
class ShippedCatalogue : public ::testing::Test {
protected:
    // A fatal assertion here ends SetUp, and GoogleTest then skips the test body, so the tests
    // never run on half-loaded records.
    void SetUp() override {
        const char* env = std::getenv("VENTAGE_RESOURCES");
        // An environment variable that is set but empty counts as unset and falls back to the path
        // compiled in.
        std::string resources = env && *env ? env : VENTAGE_DEFAULT_RESOURCES;
        auto flutesFile = EData::Load(resources + "/Json/flutes_settings.json");
        auto namingFile = EData::Load(resources + "/Json/naming_conventions.json");
        ASSERT_TRUE(flutesFile.ok()) << flutesFile.error;
        ASSERT_TRUE(namingFile.ok()) << namingFile.error;
        // Building the string from a pair of iterators keeps the file's exact length, even if it
        // held a zero byte.
        auto f = ReadFlutes(std::string(flutesFile.bytes.begin(), flutesFile.bytes.end()));
        auto n = ReadNamingConventions(std::string(namingFile.bytes.begin(), namingFile.bytes.end()));
        ASSERT_TRUE(f.ok()) << f.error;
        ASSERT_TRUE(n.ok()) << n.error;
        flutes_ = f.records;
        conventions_ = n.records;
    }

    // Filled only once both documents have been read without error.
    std::vector<Flute> flutes_;
    std::vector<NamingConventionProperty> conventions_;
};

TEST_F(ShippedCatalogue, PassesEveryCheck) {
    EXPECT_EQ(Texts(CheckCatalogue(flutes_, conventions_)), std::vector<std::string>{});
    // Fatal, unlike the checks around it, because the next lines index the third flute.
    ASSERT_GE(flutes_.size(), 7u);
    // The main scene starts on the third flute and a flute opens on its thirteenth note, so these
    // two lines pin what is first shown: WhistleD on D6. Reordering the documents would change
    // that.
    EXPECT_EQ(flutes_[2].name, "WhistleD");
    EXPECT_EQ(flutes_[2].notes[12].name, "D6");
    EXPECT_EQ(conventions_[0].name, "English");
}

TEST_F(ShippedCatalogue, NotesRiseAndAgreeWithTheirNamesClipsStaffAndPhotos) {
    // Declared outside the loop over flutes, so a hole pattern must keep the same photo name
    // across the whole catalogue, not just within one flute.
    std::map<std::string, std::string> photoOfHoles;
    for (const Flute& flute : flutes_) {
        SCOPED_TRACE(flute.name);
        // A key note that does not parse gives no value, and the assertion must come before key is
        // dereferenced.
        const auto key = ParsePitch(flute.keyNote);
        ASSERT_TRUE(key);
        ASSERT_FALSE(flute.notes.empty());
        EXPECT_EQ(std::stoi(flute.notes[0].midiNumber), key->midi) << "the key note is the lowest, all holes closed";
        for (const Note& note : flute.notes) {
            SCOPED_TRACE(note.name);
            const int midi = std::stoi(note.midiNumber);
            EXPECT_EQ(note.name, PitchName(midi));
            // Written an octave below the sound (whistles) or at pitch, spelled by the key.
            const int transposition = WrittenTransposition(note);
            EXPECT_TRUE(transposition == 0 || transposition == 12) << transposition;
            // For a sounding D5, MIDI 74, written an octave lower, the staff name is that of 74 -
            // 12 = 62, D4. The key's spelling applies to the staff name only; the sounding name
            // above is made without it.
            EXPECT_EQ(note.staffNoteName, PitchName(midi - transposition, KeySpelling(*key)));
            EXPECT_EQ(note.audioClipName, flute.name + "_" + note.name);
            for (const NoteVariants& variant : note.noteVariants) {
                // One picture per hole pattern, wherever it is used.
                auto [it, inserted] = photoOfHoles.emplace(variant.holesIndexes, variant.photoName);
                // emplace leaves an existing entry alone, so the first photo seen for a pattern
                // stays and later ones are compared with it. Patterns are compared as text: "0 1"
                // and "1 0" would count as two.
                EXPECT_EQ(it->second, variant.photoName) << variant.holesIndexes;
            }
        }
    }
    // A literal, where the loop computes its expectation through KeySpelling, so a wrong spelling
    // rule cannot agree with equally wrong data here.
    EXPECT_EQ(flutes_[1].notes[0].staffNoteName, "Bb3") << "the B♭ whistle's key note, spelled with a flat";
}

}  // namespace

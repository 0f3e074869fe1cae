// What a player reads for a note: jianpu counted from the instrument's key note with its octave
// dots, spelling by key, written or sounding pitch; on the shipped catalogue and on small
// records for the faults. And the optional members behind it, as the reader takes them.
#include "catalogue/note_naming.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "catalogue/catalogue_reader.h"
#include "catalogue/edata.h"
#include "catalogue/pitch.h"
#include "engine/platform/log.h"

namespace {

// The music signs used in displayed names. Note names in the catalogue are spelled with the ASCII
// '#' and 'b' instead, so the two forms never compare equal.
const std::string kSharp = "\u266f", kFlat = "\u266d";

// Reads both shipped documents afresh for each test, so the expectations below hold for the real
// catalogue and change with it.
class ShippedNames : public ::testing::Test {
protected:
    void SetUp() override {
        const char* env = std::getenv("VENTAGE_RESOURCES");
        // An empty variable counts as unset: both fall back to the default folder built into the
        // test.
        const std::string resources = env && *env ? env : VENTAGE_DEFAULT_RESOURCES;
        auto read = [&resources](const std::string& file) {
            auto bytes = EData::Load(resources + "/Json/" + file);
            return std::string(bytes.bytes.begin(), bytes.bytes.end());
        };
        auto f = ReadFlutes(read("flutes_settings.json"));
        auto n = ReadNamingConventions(read("naming_conventions.json"));
        ASSERT_TRUE(f.ok() && n.ok()) << f.error << n.error;
        flutes_ = f.records;
        conventions_ = n.records;
    }
    // The reference points into flutes_. An unknown name fails the test but still returns the
    // first flute, because a function with a result cannot use ASSERT; the test then runs on.
    const Flute& FluteNamed(const std::string& name) const {
        for (const Flute& f : flutes_)
            if (f.name == name) return f;
        ADD_FAILURE() << "no flute " << name;
        return flutes_.front();
    }
    const NamingConventionProperty& Convention(const std::string& name) const {
        for (const NamingConventionProperty& c : conventions_)
            if (c.name == name) return c;
        ADD_FAILURE() << "no convention " << name;
        return conventions_.front();
    }
    std::vector<Flute> flutes_;
    std::vector<NamingConventionProperty> conventions_;
};

TEST_F(ShippedNames, JianpuCountsFromTheKeyNoteWithOctaveDots) {
    struct Case {
        const char* flute;
        // A NoteLabel is the text and the number of octave dots, so {"6", 1} is a 6 with one dot
        // above.
        NoteLabel lowest, top;
    };
    // Three keys, two octaves: 1 is the key note; the top note (the second-octave 6) has a dot.
    const Case cases[] = {
        {"WhistleD", {"1", 0}, {"6", 1}},
        {"WhistleBb", {"1", 0}, {"6", 1}},
        {"WhistleG", {"1", 0}, {"6", 1}},
        {"FluteD", {"1", 0}, {"6", 1}},
    };
    const NamingConventionProperty& jianpu = Convention("Jianpu");
    ASSERT_TRUE(jianpu.movable);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flute);
        const Flute& flute = FluteNamed(c.flute);
        // The written setting must not change a keyed instrument's numbers: the D whistle is
        // written an octave below its sound, yet its lowest note stays an undotted 1.
        for (bool written : {false, true}) {
            EXPECT_EQ(NameNote(jianpu, &flute, flute.notes.front(), written), c.lowest);
            EXPECT_EQ(NameNote(jianpu, &flute, flute.notes.back(), written), c.top);
        }
    }
    // The degrees between, on the D whistle: C natural is ♭7, G♯ ♯4, the second-octave D a dotted 1.
    const Flute& d = FluteNamed("WhistleD");
    // The notes run upwards in semitones, so an index is the distance from the lowest note. From
    // D5, 10 is C6, 6 is G#5 and 12 is D6, one full octave and therefore the first dotted 1.
    EXPECT_EQ(NameNote(jianpu, &d, d.notes[10], false), (NoteLabel{kFlat + "7", 0}));
    EXPECT_EQ(NameNote(jianpu, &d, d.notes[6], false), (NoteLabel{kSharp + "4", 0}));
    EXPECT_EQ(NameNote(jianpu, &d, d.notes[12], false), (NoteLabel{"1", 1}));
}

TEST_F(ShippedNames, FlatInstrumentsSpellWithFlatsAndTheOthersWithSharps) {
    const Flute& bb = FluteNamed("WhistleBb");
    const Flute& d = FluteNamed("WhistleD");
    const NamingConventionProperty& english = Convention("English");
    // A convention holds both spellings of such a note in one text, as in the last check of this
    // test; the instrument's key decides which of them is shown.
    EXPECT_EQ(NameNote(english, &bb, bb.notes[0], false).text, "B" + kFlat + "4") << "its key note, not A♯4";
    EXPECT_EQ(bb.notes[0].staffNoteName, "Bb3") << "and on the staff";
    // Three semitones above B♭4.
    EXPECT_EQ(NameNote(english, &bb, bb.notes[3], false).text, "D" + kFlat + "5");
    // German calls B flat "B"; B natural would be "H".
    EXPECT_EQ(NameNote(Convention("German"), &bb, bb.notes[0], false).text, "B");
    EXPECT_EQ(NameNote(Convention("Solfege"), &bb, bb.notes[0], false).text, "Si" + kFlat);
    EXPECT_EQ(NameNote(english, &d, d.notes[11], false).text, "C" + kSharp + "6");
    // The key name F has no accidental, but F major has one flat, so the note five semitones up is
    // B♭ and not A♯.
    EXPECT_EQ(NameNote(english, &FluteNamed("WhistleF"), FluteNamed("WhistleF").notes[5], false).text, "B" + kFlat + "5");
    // No instrument (no key): both spellings, as the convention has them.
    EXPECT_EQ(NameNote(english, nullptr, d.notes[11], false).text, "C" + kSharp + "6 / D" + kFlat + "6");
}

TEST_F(ShippedNames, WrittenOrSoundingNamesFollowTheSetting) {
    const Flute& d = FluteNamed("WhistleD");
    const Flute& flute = FluteNamed("FluteD");
    // Each instrument's first note is named twice: from its sounding pitch, then from the pitch on
    // its staff.
    struct Case {
        const char* convention;
        const Flute* instrument;
        const char* sounding;
        const char* written;
    };
    const Case cases[] = {
        {"English", &d, "D5", "D4"},
        {"ABC", &d, "d", "D"},  // the whistle player's "D"
        {"English", &flute, "D4", "D4"},  // the flute is written at pitch
        {"ABC", &flute, "D", "D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.convention) + " " + c.instrument->name);
        EXPECT_EQ(NameNote(Convention(c.convention), c.instrument, c.instrument->notes[0], false).text, c.sounding);
        EXPECT_EQ(NameNote(Convention(c.convention), c.instrument, c.instrument->notes[0], true).text, c.written);
    }
    // Sounding pitch minus written pitch in semitones: D5 is 74 and D4 is 62, so the whistle gives
    // 12. The flute's two pitches are the same.
    EXPECT_EQ(WrittenTransposition(d.notes[0]), 12);
    EXPECT_EQ(WrittenTransposition(flute.notes[0]), 0);
    // The B♭ whistle's lowest is written B♭3, below the naming range's old floor.
    const Flute& bb = FluteNamed("WhistleBb");
    EXPECT_EQ(NameNote(Convention("English"), &bb, bb.notes[0], true).text, "B" + kFlat + "3");
}

TEST(NoteNaming, AMissingOrBadKeyNoteKeepsFixedNamesAndGivesJianpuItsFixedForm) {
    // Lives for the whole test, so the check near the end that no error was logged covers all the
    // naming calls before it.
    engine::CapturingSink log;
    const NamingConventionProperty english{"English", {{"D5", "D5"}, {"C#5", "C" + kSharp + "5 / D" + kFlat + "5"}}};
    NamingConventionProperty jianpu{"Jianpu", {}};
    jianpu.movable = true;
    // The text is made before the element is added, so C4 gets "0" and D4 gets "2".
    for (const char* degree : {"C4", "C#4", "D4", "D#4", "E4", "F4", "F#4", "G4", "G#4", "A4", "A#4", "B4"})
        jianpu.notes.push_back({degree, std::to_string(jianpu.notes.size())});  // "0" … "11": the offset from C
    // Sounding name first, then staff name, an octave apart; the last member is the sounding
    // pitch, 74 for D5.
    const Note d5{"D5", "D4", {{"P", ""}}, "c", "74"};
    const Note cs5{"C#5", "C#4", {{"P", ""}}, "c", "73"};
    // An absent key, a letter that is no note, and two names without an octave. None parses as a
    // pitch, so the instrument is treated as having no key.
    for (const char* key : {"", "H5", "D", "D#"}) {
        SCOPED_TRACE(key);
        const Flute flute{"F", "F", {d5, cs5}, key};
        EXPECT_EQ(NameNote(english, &flute, d5, false).text, "D5");
        EXPECT_EQ(NameNote(english, &flute, cs5, false).text, "C" + kSharp + "5 / D" + kFlat + "5") << "both spellings";
        // D5 is 74 and C4 is 60, a distance of 14: one octave, hence one dot, and degree 2.
        // Written as D4 the distance is 2, with no dot.
        EXPECT_EQ(NameNote(jianpu, &flute, d5, false), (NoteLabel{"2", 1})) << "1 = C, counted from C4";
        EXPECT_EQ(NameNote(jianpu, &flute, d5, true), (NoteLabel{"2", 0})) << "written D4";
    }
    const Flute keyed{"F", "F", {d5}, "D5"};
    // A valid key moves the zero point: D5 counted from D5 is 0, so the text mapped to C4 is
    // taken.
    EXPECT_EQ(NameNote(jianpu, &keyed, d5, false), (NoteLabel{"0", 0}));
    // A note name that is no pitch name is looked up as it is; one without a mapping logs.
    const NamingConventionProperty plain{"Plain", {{"N0", "zero"}}};
    // Neither N0 nor S0 can be parsed, so asking for the written name makes no difference here.
    EXPECT_EQ(NameNote(plain, &keyed, Note{"N0", "S0", {}, "", "60"}, true).text, "zero");
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "There is no any name for the note"));
    EXPECT_EQ(NameNote(plain, &keyed, d5, false).text, "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "There is no any name for the note"));
}

TEST(Pitch, NamesAndSpellings) {
    struct Case {
        const char* name;
        int midi;
    };
    // The octave number belongs to the letter, before the accidental is applied: B#3 is 59 + 1 =
    // 60 and Cb4 is 60 - 1 = 59. G9 is 127, the highest MIDI note.
    for (const Case& c : {Case{"C4", 60}, Case{"C#4", 61}, Case{"Db4", 61}, Case{"Bb3", 58}, Case{"B#3", 60},
                          Case{"Cb4", 59}, Case{"A0", 21}, Case{"G9", 127}}) {
        const auto p = ParsePitch(c.name);
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p->midi, c.midi) << c.name;
    }
    // A pitch name needs a capital letter from A to G, at most one ASCII accidental and a single
    // octave digit. A missing, two-digit or negative octave is refused, and so is the music sign
    // ♭.
    for (const char* bad : {"", "H4", "C", "C#", "Cx4", "C44", "c4", "C#-1", "D♭4"}) EXPECT_FALSE(ParsePitch(bad)) << bad;
    EXPECT_EQ(PitchName(70), "A#4");
    EXPECT_EQ(PitchName(70, Spelling::Flats), "Bb4");
    // 59 is a natural, so asking for flats does not turn it into Cb4.
    EXPECT_EQ(PitchName(59, Spelling::Flats), "B3");
    for (const char* flat : {"F5", "Bb4", "Eb5", "Ab4", "Db5", "Gb4"})
        EXPECT_EQ(KeySpelling(*ParsePitch(flat)), Spelling::Flats) << flat;
    // F#4 and Gb4 are the same MIDI note, 66, but get different spellings, as do C#5 and Db5.
    // KeySpelling therefore depends on the name that was parsed, not on the number alone.
    for (const char* sharp : {"C5", "D5", "G5", "A4", "E5", "B4", "F#4", "C#5"})
        EXPECT_EQ(KeySpelling(*ParsePitch(sharp)), Spelling::Sharps) << sharp;
}

// A mistyped optional member costs only itself: the value stays empty, a warning names its place,
// and the record around it is kept.
TEST(CatalogueReader, TheLaterOptionalMembersReadWriteAndWarnWhenMistyped) {
    auto flutes = ReadFlutes(R"([
        {"fluteName": "A", "keyNote": "Bb4", "notesList": [{"noteName": "Bb4", "noteVariants": [
            {"photoName": "P", "holesIndexes": "", "reason": "ReasonLazyD"},
            {"photoName": "Q", "holesIndexes": "0", "reason": 7}]}]},
        {"fluteName": "B", "keyNote": ["D5"], "family": ["lowWhistle"]}])");
    ASSERT_TRUE(flutes.ok()) << flutes.error;
    ASSERT_EQ(flutes.records.size(), 2u);
    EXPECT_EQ(flutes.records[0].keyNote, "Bb4");
    EXPECT_EQ(flutes.records[0].notes[0].noteVariants[0].reason, "ReasonLazyD");
    EXPECT_EQ(flutes.records[0].notes[0].noteVariants[1].reason, "") << "ignored";
    EXPECT_EQ(flutes.records[1].keyNote, "");
    EXPECT_EQ(flutes.records[1].family, "");
    // Warnings come in document order. Each starts with the path of the member, whose indexes
    // count from 0, as does the variant number in the text.
    EXPECT_EQ(flutes.warnings,
              (std::vector<std::string>{
                  "Json/flutes_settings /0/notesList/0/noteVariants/1/reason: reason of note \"Bb4\" variant 1 is not "
                  "text (found number 7); it is ignored",
                  "Json/flutes_settings /1/keyNote: keyNote of flute \"B\" is not text (found array); it is ignored",
                  "Json/flutes_settings /1/family: family of flute \"B\" is not text (found array); it is ignored"}));
    // Written back only when set, so documents without them stay as they were.
    const std::string text = WriteFlutes(flutes.records);
    EXPECT_NE(text.find("\"keyNote\": \"Bb4\""), std::string::npos);
    EXPECT_EQ(text.find("\"keyNote\": null"), std::string::npos);
    EXPECT_EQ(text.find("\"reason\": null"), std::string::npos);
    // The ignored values were dropped on the first read, so the second read gives equal records.
    EXPECT_EQ(ReadFlutes(text).records, flutes.records);

    auto conventions = ReadNamingConventions(
        R"([{"namingConvention": "Jianpu", "movable": true}, {"namingConvention": "X", "movable": "yes"}])");
    ASSERT_TRUE(conventions.ok());
    EXPECT_TRUE(conventions.records[0].movable);
    // "yes" is text and not a JSON boolean, so movable keeps its default of false and gives the
    // one warning.
    EXPECT_FALSE(conventions.records[1].movable);
    ASSERT_EQ(conventions.warnings.size(), 1u);
    EXPECT_EQ(ReadNamingConventions(WriteNamingConventions(conventions.records)).records, conventions.records);
}

}  // namespace

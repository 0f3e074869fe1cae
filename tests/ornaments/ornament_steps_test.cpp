// The ornament steps read from the catalogue: the packaged D whistle's cuts, taps, rolls, crann
// and trills as players finger them; what a note cannot take it lacks; bad steps, empty
// ornaments and unknown kinds are left out with a warning that names them; the optional member
// reads and writes without touching documents that lack it.
#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "catalogue/catalogue_reader.h"
#include "ornaments/ornament_steps.h"
#include "support/engine_fixture.h"

namespace {
using testing_support::EngineTest;

const Flute& DWhistle() {
    static const std::vector<Flute> flutes = [] {
        const char* dir = std::getenv("VENTAGE_RESOURCES");
        std::ifstream in(std::string(dir ? dir : "resources") + "/Json/flutes_settings.json");
        std::stringstream text;
        text << in.rdbuf();
        return ReadFlutes(text.str()).records;
    }();
    static const Flute none;
    for (const Flute& f : flutes)
        if (f.name == "WhistleD") return f;
    ADD_FAILURE() << "no WhistleD in the packaged catalogue";
    return none;
}

std::size_t NoteIndex(const Flute& flute, const std::string& name) {
    for (std::size_t i = 0; i < flute.notes.size(); ++i)
        if (flute.notes[i].name == name) return i;
    ADD_FAILURE() << "no note " << name;
    return flute.notes.size();
}

struct Expected {
    std::string holes, note;
    double twelfths;  // the length in twelfths of a beat
};

struct Case {
    std::string note;
    OrnamentKind kind;
    std::vector<Expected> steps;
};

// G = "0 1 2", E = "0 1 2 3 4": cut with the top hand's third finger (hole 2), tap G with
// hole 3 and E with hole 5; graces of 1/12 beat; the long roll fills 1 1/2 beats, the short 1.
const std::vector<Case> kCases = {
    {"G5", OrnamentKind::Cut, {{"0 1", "A5", 1}, {"0 1 2", "G5", 11}}},
    {"G5", OrnamentKind::Tap, {{"0 1 2 3", "F#5", 1}, {"0 1 2", "G5", 11}}},
    {"G5", OrnamentKind::LongRoll,
     {{"0 1 2", "G5", 6}, {"0 1", "A5", 1}, {"0 1 2", "G5", 5}, {"0 1 2 3", "F#5", 1}, {"0 1 2", "G5", 5}}},
    {"G5", OrnamentKind::ShortRoll, {{"0 1", "A5", 1}, {"0 1 2", "G5", 5}, {"0 1 2 3", "F#5", 1}, {"0 1 2", "G5", 5}}},
    {"E5", OrnamentKind::Cut, {{"0 1 3 4", "A5", 1}, {"0 1 2 3 4", "E5", 11}}},
    {"E5", OrnamentKind::Tap, {{"0 1 2 3 4 5", "D5", 1}, {"0 1 2 3 4", "E5", 11}}},
    {"E5", OrnamentKind::LongRoll,
     {{"0 1 2 3 4", "E5", 6}, {"0 1 3 4", "A5", 1}, {"0 1 2 3 4", "E5", 5}, {"0 1 2 3 4 5", "D5", 1}, {"0 1 2 3 4", "E5", 5}}},
    {"E5", OrnamentKind::ShortRoll,
     {{"0 1 3 4", "A5", 1}, {"0 1 2 3 4", "E5", 5}, {"0 1 2 3 4 5", "D5", 1}, {"0 1 2 3 4", "E5", 5}}},
    // The bottom D's crann: the 1 1/2 beats broken into four by three cuts, each another finger.
    {"D5", OrnamentKind::Crann,
     {{"0 1 2 3 4 5", "D5", 4.5}, {"0 1 3 4 5", "A5", 1}, {"0 1 2 3 4 5", "D5", 3.5}, {"0 1 2 4 5", "G5", 1},
      {"0 1 2 3 4 5", "D5", 3.5}, {"0 1 2 3 5", "F#5", 1}, {"0 1 2 3 4 5", "D5", 3.5}}},
};

TEST(OrnamentStepsTest, TheDWhistlesCutsTapsRollsAndCrannAreFingeredAsPlayersDo) {
    const Flute& flute = DWhistle();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.note + " " + std::string(OrnamentKindName(c.kind)));
        const auto steps = OrnamentSteps(flute, NoteIndex(flute, c.note), c.kind);
        ASSERT_EQ(steps.size(), c.steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].holes, c.steps[i].holes) << "step " << i;
            EXPECT_EQ(steps[i].note, c.steps[i].note) << "step " << i;
            EXPECT_NEAR(steps[i].length, c.steps[i].twelfths / 12, 1e-6) << "step " << i;
        }
    }
}

TEST(OrnamentStepsTest, ANoteLacksWhatItCannotTake) {
    const Flute& flute = DWhistle();
    using testing::Contains;
    using testing::Not;
    const auto cNatural = NoteOrnamentKinds(flute, NoteIndex(flute, "C6"));
    EXPECT_THAT(cNatural, Not(Contains(OrnamentKind::Cut)));
    const auto bottomD = NoteOrnamentKinds(flute, NoteIndex(flute, "D5"));
    EXPECT_THAT(bottomD, Not(Contains(OrnamentKind::Tap)));
    EXPECT_THAT(bottomD, Not(Contains(OrnamentKind::LongRoll)));  // no tap, so no roll: the crann instead
    EXPECT_THAT(bottomD, Contains(OrnamentKind::Crann));
    // The crann is for the bottom D and E only.
    EXPECT_THAT(NoteOrnamentKinds(flute, NoteIndex(flute, "G5")), Not(Contains(OrnamentKind::Crann)));
    EXPECT_TRUE(OrnamentSteps(flute, NoteIndex(flute, "D5"), OrnamentKind::Tap).empty());
    // No slide up onto D from C#.
    EXPECT_THAT(NoteOrnamentKinds(flute, NoteIndex(flute, "D6")), Not(Contains(OrnamentKind::SlideUp)));
}

TEST(OrnamentStepsTest, ATrillMovesOneHoleToTheScaleNoteAboveUsingAnotherFingeringWhenTheMainOneCannot) {
    const Flute& flute = DWhistle();
    struct Trill {
        std::string note, home, upper, upperNote;
        int hole;
    };
    const Trill trills[] = {
        {"G5", "0 1 2", "0 1", "A5", 2},
        {"D5", "0 1 2 3 4 5", "0 1 2 3 4", "E5", 5},
        {"B5", "0", "", "C#6", 0},
        // The vented high D needs two fingers to E; the all-closed one needs one.
        {"D6", "0 1 2 3 4 5", "0 1 2 3 4", "E6", 5},
        // C natural's cross-fingering cannot; its half-holed alternative can.
        {"C6", "0h", "", "C#6", 0},
    };
    for (const Trill& t : trills) {
        SCOPED_TRACE(t.note);
        const auto steps = OrnamentSteps(flute, NoteIndex(flute, t.note), OrnamentKind::Trill);
        ASSERT_GE(steps.size(), 3u);
        EXPECT_EQ(steps.front().holes, t.home);
        EXPECT_EQ(steps.back().holes, t.home);
        int uppers = 0;
        for (const OrnamentStep& s : steps) {
            if (s.holes == t.home) {
                EXPECT_TRUE(s.movingHoles.empty());
                continue;
            }
            ++uppers;
            EXPECT_EQ(s.holes, t.upper);
            EXPECT_EQ(s.note, t.upperNote);
            EXPECT_EQ(s.movingHoles, std::vector<int>{t.hole});
        }
        EXPECT_GE(uppers, 2);
        EXPECT_NEAR(OrnamentBeats(steps), 1.0, 1e-6);
    }
    // C# to D: no fingering of either moves one finger, so no trill.
    using testing::Contains;
    EXPECT_THAT(NoteOrnamentKinds(flute, NoteIndex(flute, "C#6")), testing::Not(Contains(OrnamentKind::Trill)));
}

TEST(OrnamentStepsTest, TheMovingFingerIsWhereAStepDiffersFromTheOrnamentsOwnNote) {
    const Flute& flute = DWhistle();
    const auto crann = OrnamentSteps(flute, NoteIndex(flute, "D5"), OrnamentKind::Crann);
    ASSERT_EQ(crann.size(), 7u);
    const std::vector<std::vector<int>> moving = {{}, {2}, {}, {3}, {}, {4}, {}};
    for (std::size_t i = 0; i < crann.size(); ++i) EXPECT_EQ(crann[i].movingHoles, moving[i]) << "step " << i;
    const auto slide = OrnamentSteps(flute, NoteIndex(flute, "E5"), OrnamentKind::SlideUp);
    ASSERT_EQ(slide.size(), 3u);
    EXPECT_EQ(slide[1].holes, "0 1 2 3 4 5h");  // the finger slides off hole 5
    EXPECT_EQ(slide[0].movingHoles, std::vector<int>{5});
    EXPECT_EQ(slide[1].movingHoles, std::vector<int>{5});
}

// A fixture instrument of two notes whose ornaments are partly bad.
constexpr const char* kBadOrnaments = R"([{"fluteName": "F", "notesList": [
  {"noteName": "A5", "noteVariants": [{"holesIndexes": "0 1"}]},
  {"noteName": "G5", "noteVariants": [{"holesIndexes": "0 1 2"}], "futureMember": 1, "ornaments": [
    {"kind": "cut", "steps": [{"holes": "0 1 9", "note": "A5", "length": 0.1}, {"holes": "0 1", "note": "A5", "length": 0.1},
                              {"holes": "0 1", "note": "B5", "length": 0.1}, {"holes": "0 1", "note": "A5", "length": 0},
                              {"holes": "0 1 2", "note": "G5", "length": 0.9, "comment": "ignored"}]},
    {"kind": "wobble", "steps": [{"holes": "0 1", "note": "A5", "length": 1}]},
    {"kind": "tap", "steps": [{"holes": "0  1", "note": "A5", "length": 1}]},
    {"kind": "trill"}
  ]}]}])";

class OrnamentReadingTest : public EngineTest {};

TEST_F(OrnamentReadingTest, BadStepsAreSkippedEmptyOrnamentsLeftOutAndUnknownKindsIgnoredEachNamed) {
    auto read = ReadFlutes(kBadOrnaments);
    ASSERT_TRUE(read.ok()) << read.error;
    const Flute& flute = read.records[0];
    EXPECT_EQ(NoteOrnamentKinds(flute, 1), std::vector<OrnamentKind>{OrnamentKind::Cut});
    const auto cut = OrnamentSteps(flute, 1, OrnamentKind::Cut);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].holes, "0 1");
    EXPECT_EQ(cut[1].holes, "0 1 2");
    for (const char* expected : {"Ornament 'cut' of F G5, step 0: holes string \"0 1 9\"",
                                 "Ornament 'cut' of F G5, step 2: no note \"B5\"", "Ornament 'cut' of F G5, step 3: length",
                                 "Ornament 'wobble' of F G5 is not an ornament", "Ornament 'tap' of F G5, step 0:",
                                 "Ornament 'tap' of F G5 has no playable step", "Ornament 'trill' of F G5 has no playable step"})
        EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, expected)) << expected;
    // A note without the member has none; an index past the notes has none, with a warning.
    EXPECT_TRUE(NoteOrnamentKinds(flute, 0).empty());
    EXPECT_TRUE(OrnamentSteps(flute, 7, OrnamentKind::Cut).empty());
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "F has no note 7"));
}

TEST(OrnamentRecordTest, TheOptionalMemberRoundTripsAndANoteWithoutItIsWrittenAsBefore) {
    auto read = ReadFlutes(kBadOrnaments);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.records[0].notes[1].ornaments.size(), 4u);
    const std::string text = WriteFlutes(read.records);
    auto again = ReadFlutes(text);
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_EQ(again.records, read.records);
    // Only the note that has ornaments carries the member.
    std::size_t count = 0;
    for (std::size_t at = text.find("\"ornaments\""); at != std::string::npos; at = text.find("\"ornaments\"", at + 1)) ++count;
    EXPECT_EQ(count, 1u);
    // A wrong type is an error naming its place, as for every member.
    auto bad = ReadFlutes(R"([{"notesList": [{"ornaments": [{"kind": "cut", "steps": [{"length": "long"}]}]}]}])");
    EXPECT_FALSE(bad.ok());
    EXPECT_THAT(bad.error, testing::HasSubstr("/0/notesList/0/ornaments/0/steps/0/length"));
    // A length beyond a float could not be written back: an error too.
    auto huge = ReadFlutes(R"([{"notesList": [{"ornaments": [{"steps": [{"length": 1e300}]}]}]}])");
    EXPECT_FALSE(huge.ok());
    EXPECT_THAT(huge.error, testing::HasSubstr("out of range"));
}

}  // namespace

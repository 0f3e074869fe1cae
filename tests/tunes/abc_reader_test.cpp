// The ABC reader: small tunes compared with abc2midi, the shipped tune book, and bad input.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "tunes/abc_oracle.h"
#include "tunes/abc_reader.h"

namespace {
using namespace tunes;
using testing_support::TempDir;

// The stream is a temporary, closed before the path is returned, so another program can read the
// whole text at once. A name used twice is overwritten.
std::string Write(const TempDir& dir, const std::string& name, const std::string& text) {
    const std::string file = (dir.path() / name).string();
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

// Reads the played list, where repeats are written out, grace notes have entries of their own and
// tied notes count once.
std::vector<int> Pitches(const Tune& t) {
    std::vector<int> p;
    for (auto& n : t.played) p.push_back(n.midi);
    return p;
}

// The text may hold more than one tune. The pitches then run on from tune to tune: the triplet
// case has eight for X:1 followed by eight for X:2.
struct SmallTune {
    const char* name;
    const char* abc;  // after the header X:1 T:name
    std::vector<int> pitches;  // as played, grace notes included
};

// Each is checked against its pitches here and against abc2midi for pitches and timing.
const SmallTune kSmallTunes[] = {
    {"accidentals carry through the bar, in every octave", "M:4/4\nL:1/8\nK:G\n^c2 c2 C2 =c2|c2 f2 _B2 B2|]\n",
     {73, 73, 61, 72, 72, 78, 70, 70}},
    {"ties join notes across the bar and keep the accidental", "M:2/4\nK:C\n^c4-|c4 c4|d2-d2 e4|]\n", {73, 72, 74, 76}},
    {"triplets in simple and compound time", "M:4/4\nL:1/8\nK:D\n(3abc d2 (3d/e/f/ g3|]\n\nX:2\nT:b\nM:6/8\nL:1/8\nK:Edor\n(3ABc d2 e|(2fg a2|]\n",
     {81, 83, 73, 74, 74, 76, 78, 79, 69, 71, 73, 74, 76, 78, 79, 81}},
    {"broken rhythm both ways and doubled", "M:4/4\nL:1/8\nK:D\nd>e f<g a>>b c'<<d'|]\n", {74, 76, 78, 79, 81, 83, 85, 86}},
    {"repeats with first and second endings", "M:4/4\nL:1/4\nK:C\n|:C D E F|1 G4:|2 A4||B4|]\n",
     {60, 62, 64, 65, 67, 60, 62, 64, 65, 69, 71}},
    {"a pick-up and a repeated second part", "M:6/8\nL:1/8\nK:G\nD|G2A B2c|d3 d2:|\n|:e|f2g a2b|g3 g2:|\n",
     {62, 67, 69, 71, 72, 74, 74, 62, 67, 69, 71, 72, 74, 74, 76, 78, 79, 81, 83, 79, 79, 76, 78, 79, 81, 83, 79, 79}},
    {"modal keys: Dorian, Mixolydian, minor, explicit accidentals", "M:4/4\nL:1/8\nK:Ador\nfgFG [K:Dmix] cfCF [K:Bm] cgAG [K:D ^g] g8|]\n",
     {78, 79, 66, 67, 72, 78, 60, 66, 73, 79, 69, 67, 80}},
    {"lengths: multipliers, fractions and the slash shorthand", "M:4/4\nL:1/8\nK:C\nC3/2D/ E/F/G/A/ B// c// d/ e2 f4|g8|]\n",
     {60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77, 79}},
    {"rests, grace notes, rolls and chord names", "M:4/4\nL:1/8\nQ:1/4=100\nK:D\n\"D\"z2 {g}A2 ~B2 {ag}f2|\"G\"g4 z4|]\n",
     {79, 69, 71, 81, 79, 78, 79}},
};

// GoogleTest makes a new fixture object for every test, so no test sees files left by another.
class AbcReaderTest : public ::testing::Test {
protected:
    TempDir dir_;
};

// The reader gets the text directly, while the file is there for abc2midi, which reads from disk.
TEST_F(AbcReaderTest, SmallTunesGiveTheirPitchesAndMatchAbc2midi) {
    const bool oracle = testing_support::HaveAbc2Midi();
    for (const SmallTune& c : kSmallTunes) {
        SCOPED_TRACE(c.name);
        const std::string text = std::string("X:1\nT:") + c.name + "\n" + c.abc;
        const std::string file = Write(dir_, "small.abc", text);
        const AbcBook book = ReadAbc(text, "small.abc");
        EXPECT_THAT(book.errors, testing::IsEmpty()) << (book.errors.empty() ? "" : book.errors[0].ToString());
        EXPECT_THAT(book.warnings, testing::IsEmpty()) << (book.warnings.empty() ? "" : book.warnings[0].ToString());
        ASSERT_FALSE(book.tunes.empty());
        std::vector<int> all;
        for (const Tune& t : book.tunes) {
            auto p = Pitches(t);
            all.insert(all.end(), p.begin(), p.end());
            // The fatal checks inside this helper return from the helper alone, so the loop still
            // goes on to the next tune.
            if (oracle) testing_support::ExpectSameAsAbc2Midi(t, file, dir_);
        }
        // In the first case ^c2 c2 C2 =c2 gives 73, 73, 61, 72: the sharp also reaches the C an
        // octave lower, until the natural sign cancels it.
        EXPECT_EQ(all, c.pitches);
    }
    // Skipping comes last, when the pitches have been checked. A failure recorded before it still
    // counts, as GoogleTest reports a test as skipped only if nothing failed.
    if (!oracle) GTEST_SKIP() << "abc2midi (Debian package abcmidi) is not installed: pitches checked, timing not compared";
}

TEST_F(AbcReaderTest, TimingOfTheHeader) {
    // Default unit length: 1/16 below 3/4, 1/8 from there; a grace note takes a quarter of the
    // unit from the note after it; Q counts its beat.
    const AbcBook book = ReadAbc("X:1\nT:a\nM:2/4\nK:C\nC4 {d}E4|]\n\nX:2\nT:b\nM:6/8\nQ:3/8=120\nK:C\nC3 D3|]\n", "t.abc");
    ASSERT_EQ(book.tunes.size(), 2u);
    const Tune& a = book.tunes[0];
    EXPECT_EQ(a.unitLength, Rational(1, 16));
    ASSERT_EQ(a.played.size(), 3u);
    // Four units of 1/16.
    EXPECT_EQ(a.played[0].length, Rational(1, 4));
    EXPECT_TRUE(a.played[1].grace);
    EXPECT_EQ(a.played[1].length, Rational(1, 64));
    // The grace note starts where E was due, at 1/4, and pushes E to 17/64. E is shortened to
    // 15/64, so it still ends at 1/2.
    EXPECT_EQ(a.played[2].start, Rational(1, 4) + Rational(1, 64));
    EXPECT_EQ(a.played[2].length, Rational(1, 4) - Rational(1, 64));
    const Tune& b = book.tunes[1];
    EXPECT_EQ(b.unitLength, Rational(1, 8));
    // 120 beats of 3/8 a minute are 45 whole notes a minute, so one lasts 60/45, about 1.33 s.
    EXPECT_DOUBLE_EQ(b.SecondsPerWholeNote(), 60.0 / (120 * 3.0 / 8));
    // 6/8 is counted in two dotted quarters, not in six eighths.
    EXPECT_EQ(b.meter.beatsPerBar(), 2);
}

TEST_F(AbcReaderTest, BarsAreNumberedFromTheFirstFullBarAndARepeatWithoutItsStartGoesBackToTheTop) {
    const AbcBook book = ReadAbc("X:1\nT:a\nM:3/4\nL:1/4\nK:C\nC|D E F|1 G3:|2 A3|]\n", "t.abc");
    ASSERT_EQ(book.tunes.size(), 1u);
    const Tune& t = book.tunes[0];
    EXPECT_EQ(t.written[0].bar, 0);
    EXPECT_EQ(t.written[0].barPosition, Rational(2, 4));  // the pick-up ends its bar
    EXPECT_EQ(t.written[1].bar, 1);
    std::vector<int> bars;
    for (auto& b : t.playedBars) bars.push_back(b.bar);
    // The first ending is bar 2 and the second is bar 3. With no start sign, the repeat goes back
    // to the pick-up, bar 0, and the second pass jumps from bar 1 to bar 3.
    EXPECT_EQ(bars, (std::vector<int>{0, 1, 2, 0, 1, 3}));
    // Each pass is a quarter note and two bars of 3/4, so 7/4; two passes make 7/2 whole notes.
    EXPECT_EQ(t.playedLength, (Rational(1, 4) + Rational(3, 4) * Rational(2)) * Rational(2));
}

TEST_F(AbcReaderTest, EveryShippedTuneReadsWithoutAWarningAndMatchesAbc2midi) {
    const std::filesystem::path folder = std::filesystem::path(VENTAGE_DEFAULT_RESOURCES) / "Tunes";
    std::vector<std::string> rhythms;
    std::set<std::string> keys;
    int tunes = 0;
    const bool oracle = testing_support::HaveAbc2Midi();
    // The directory order is unspecified, so rhythms and keys are gathered here and judged after
    // the loop.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".abc") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const AbcBook book = ReadAbcFile(entry.path().string());
        // One failure per message, none of them fatal, so a single run lists everything wrong with
        // a file.
        for (auto& e : book.errors) ADD_FAILURE() << e.ToString();
        for (auto& w : book.warnings) ADD_FAILURE() << w.ToString();
        // Guards the access to tunes[0] below; a file with another number of tunes ends the whole
        // test.
        ASSERT_EQ(book.tunes.size(), 1u) << "one tune a file";
        const Tune& t = book.tunes[0];
        EXPECT_FALSE(t.title.empty());
        EXPECT_FALSE(t.rhythm.empty());
        EXPECT_FALSE(t.origin.empty()) << "where the tune comes from";
        rhythms.push_back(t.rhythm);
        // Keeps just the first letter, so a key "Dmix" would count as "D".
        keys.insert(t.key.substr(0, 1));
        ++tunes;
        if (oracle) testing_support::ExpectSameAsAbc2Midi(t, entry.path().string(), dir_);
    }
    // A lower bound leaves room for new tunes and also fails on an empty folder, where the loop
    // would check nothing.
    EXPECT_GE(tunes, 20);
    for (const char* kind : {"reel", "jig", "polka", "air"})
        EXPECT_THAT(rhythms, testing::Contains(testing::HasSubstr(kind))) << kind;
    for (const char* key : {"D", "G", "A"}) EXPECT_TRUE(keys.count(key)) << "tunes in " << key;
    if (!oracle) GTEST_SKIP() << "abc2midi (Debian package abcmidi) is not installed: the book was read, timing not compared";
}

// The text is a std::string because one case holds a zero byte. Lines and columns count from 1,
// and the last field is a piece of the expected message, not the whole.
struct BadInput {
    const char* name;
    std::string text;
    int line, column;
    const char* says;
};

TEST_F(AbcReaderTest, BadInputNamesFileLineColumnAndWhatWasExpected) {
    const BadInput cases[] = {
        {"not text", std::string("X:1\nT:a\nK:D\nAB\0\x01\xff", 17), 4, 3, "not text"},
        {"empty", "  \n\n", 1, 1, "empty"},
        {"no tune", "% just a comment\nT:lonely title\n", 1, 1, "has none"},
        {"no key", "X:1\nT:a\nM:4/4\n", 3, 1, "K:"},
        {"a stray character", "X:1\nT:a\nK:D\nAB cd|e#f|]\n", 4, 8, "found '#'"},
        {"an unclosed chord name", "X:1\nT:a\nK:D\nAB \"Am cd|\n", 4, 4, "closing \""},
        {"a bad meter", "X:1\nT:a\nM:4/x\nK:D\nAB|\n", 3, 3, "meter"},
        {"a bad key", "X:1\nT:a\nK:Q\nAB|\n", 3, 3, "key"},
        {"a length without a note", "X:1\nT:a\nK:D\nAB 3|\n", 4, 4, "before the length"},
        {"an unfinished tuplet", "X:1\nT:a\nK:D\nAB (3cd\n", 4, 1, "tuplet"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        const AbcBook book = ReadAbc(c.text, "bad.abc");
        EXPECT_TRUE(book.tunes.empty());
        // One fault must give one message, with no follow-up errors after it.
        ASSERT_EQ(book.errors.size(), 1u);
        const AbcMessage& e = book.errors[0];
        EXPECT_EQ(e.file, "bad.abc");
        EXPECT_EQ(e.line, c.line);
        EXPECT_EQ(e.column, c.column);
        EXPECT_THAT(e.text, testing::HasSubstr(c.says));
        EXPECT_THAT(e.ToString(), testing::StartsWith("bad.abc:" + std::to_string(c.line) + ":"));
    }
}

TEST_F(AbcReaderTest, AFolderOrAMissingFileIsNoAbcFile) {
    // Both paths must give an error that names the path as passed in, not an empty book without a
    // message.
    for (const std::string& path : {dir_.str(), dir_.str() + "/missing.abc"}) {
        const AbcBook book = ReadAbcFile(path);
        EXPECT_TRUE(book.tunes.empty());
        ASSERT_EQ(book.errors.size(), 1u) << path;
        EXPECT_EQ(book.errors[0].file, path);
        EXPECT_THAT(book.errors[0].ToString(), testing::HasSubstr("no file"));
    }
}

TEST_F(AbcReaderTest, ABadTuneIsLeftOutWholeAndTheOthersStay) {
    const AbcBook book = ReadAbc("X:1\nT:good\nK:D\nABcd|]\n\nX:2\nT:bad\nK:D\nABcd|e$f|]\n\nX:3\nT:also good\nK:G\nGABc|]\n", "book.abc");
    ASSERT_EQ(book.tunes.size(), 2u);
    EXPECT_EQ(book.tunes[0].title, "good");
    EXPECT_EQ(book.tunes[1].title, "also good");
    ASSERT_EQ(book.errors.size(), 1u);
    EXPECT_EQ(book.errors[0].line, 9);
}

TEST_F(AbcReaderTest, UnknownFieldsAndDecorationsAreIgnoredWithAWarning) {
    const AbcBook book = ReadAbc("X:1\nT:a\nV:1\nK:D\n%%MIDI program 1\nA!wobble!B !trill!c2|]\n", "w.abc");
    ASSERT_EQ(book.tunes.size(), 1u);
    EXPECT_EQ(Pitches(book.tunes[0]), (std::vector<int>{69, 71, 73}));
    // Exactly three, in the order of the text: !trill! is accepted silently, while !wobble! is
    // reported at column 2, right after the A.
    ASSERT_EQ(book.warnings.size(), 3u);
    EXPECT_THAT(book.warnings[0].text, testing::HasSubstr("V:"));
    EXPECT_THAT(book.warnings[1].text, testing::HasSubstr("%%MIDI"));
    EXPECT_THAT(book.warnings[2].text, testing::HasSubstr("!wobble!"));
    EXPECT_EQ(book.warnings[2].column, 2);
}

TEST_F(AbcReaderTest, TheRollSignAndChordNamesAreKept) {
    const AbcBook book = ReadAbc("X:1\nT:a\nM:6/8\nK:G\n\"G\"~B3 \"D7\"A3|]\n", "r.abc");
    ASSERT_EQ(book.tunes.size(), 1u);
    const Tune& t = book.tunes[0];
    // The roll sign is kept as a mark on the written note and also on the played one. A chord name
    // belongs to the note that follows it.
    EXPECT_TRUE(t.written[0].roll);
    EXPECT_EQ(t.written[0].chord, "G");
    EXPECT_EQ(t.written[1].chord, "D7");
    EXPECT_TRUE(t.played[0].roll);
}

}  // namespace

// ventage-abc and the MIDI files it writes.
#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "catalogue/edata.h"
#include "support/engine_fixture.h"
#include "tunes/abc_reader.h"
#include "tunes/midi_file.h"
#include "tunes/midi_reader.h"

namespace {
using testing_support::TempDir;

// The status stays -1 when the tool could not be started or did not exit normally, so it cannot be
// mistaken for one of the tool's own exit codes.
struct ToolRun {
    int status = -1;
    std::string out;
};

// The arguments pass through a shell, so callers put file names in single quotes. Stderr is joined
// to stdout, which lets a test look for messages and printed notes in the same string.
ToolRun Tool(const std::string& arguments) {
    ToolRun r;
    const std::string cmd = std::string("'") + VENTAGE_ABC_TOOL + "' " + arguments + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    // The pipe is read to its end first; pclose then waits for the tool and gives a wait status,
    // from which the exit code has to be unpacked.
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class VentageAbcTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        const std::string file = (dir_.path() / name).string();
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    TempDir dir_;
};

const char* kTwoTunes =
    "X:1\nT:One\nM:6/8\nL:1/8\nQ:3/8=100\nK:D\nd2e f2g|a3 A3|]\n\n"
    "X:2\nT:Two\nM:4/4\nL:1/8\nQ:1/4=120\nK:G\nG2A2 B2c2|d8|]\n";

TEST_F(VentageAbcTest, PrintsBarBeatNameMidiAndLengthAndTheTabForAnInstrument) {
    const std::string file = Write("two.abc", kTwoTunes);
    ToolRun r = Tool("'" + file + "' --tune 2");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, testing::HasSubstr("X:2 Two"));
    // The line breaks at both ends tie the pattern to one whole line, so a tab or other text after
    // the length would fail it.
    EXPECT_THAT(r.out, testing::ContainsRegex("\n1 +1 +G4 +67 +1 *\n"));
    EXPECT_THAT(r.out, testing::ContainsRegex("\n1 +4 +C5 +72 +1 *\n"));
    EXPECT_THAT(r.out, testing::ContainsRegex("\n2 +1 +D5 +74 +4 *\n"));
    // In 6/8 a beat is a dotted quarter: an eighth is a third of it.
    r = Tool("'" + file + "' --instrument WhistleD");
    // Without --tune the first tune is taken. Its d2 lasts 2/8, which is 2/3 of a 3/8 beat, so the
    // e after it starts at beat 1 2/3. The D whistle raises the tune by 12: written d, 74, prints
    // as 86.
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, testing::ContainsRegex("\n1 +1 +D6 +86 +2/3 +OXX XXX \\+\n"));
    EXPECT_THAT(r.out, testing::ContainsRegex("\n1 +1 2/3 +E6 +88 +1/3 +XXX XXO \\+\n"));
    EXPECT_THAT(r.out, testing::ContainsRegex("\n2 +2 +A5 +81 +1 +XXO OOO\n"));
}

TEST_F(VentageAbcTest, WritesTheTuneAsAMidiFileWithItsTempo) {
    const std::string file = Write("two.abc", kTwoTunes);
    const std::string midi = (dir_.path() / "one.mid").string();
    const ToolRun r = Tool("'" + file + "' --midi '" + midi + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto bytes = EData::Load(midi);
    ASSERT_TRUE(bytes.ok());
    const auto song = testing_support::ReadMidi(bytes.bytes);
    ASSERT_TRUE(song);
    EXPECT_EQ(song->division, 480);
    EXPECT_EQ(song->usPerQuarter, 400000);  // 3/8 = 100: a quarter lasts 0.4 s
    const tunes::AbcBook book = tunes::ReadAbc(kTwoTunes, "two.abc");
    ASSERT_EQ(song->notes.size(), book.tunes[0].played.size());
    // Starts and lengths are fractions of a whole note, and 480 ticks a quarter make 1920 a whole:
    // an eighth is 240 ticks. Matching by index relies on ReadMidi returning the notes in order of
    // start.
    for (std::size_t i = 0; i < song->notes.size(); ++i) {
        const tunes::PlayedNote& n = book.tunes[0].played[i];
        EXPECT_EQ(song->notes[i].pitch, n.midi);
        EXPECT_EQ(song->notes[i].start, std::llround(n.start.ToDouble() * 1920));
        EXPECT_EQ(song->notes[i].length, std::llround(n.length.ToDouble() * 1920));
    }
}

// Status 1 stands for a file or tune that could not be read, 2 for a wrong command line. An
// unknown instrument counts as the latter, and its message lists the catalogue, hence the search
// for WhistleD.
TEST_F(VentageAbcTest, SaysWhatIsWrongWithTheFileOrTheCommandLine) {
    ToolRun r = Tool("'" + Write("bad.abc", "X:1\nT:Bad\nK:D\nAB|c?d|\n") + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.out, testing::HasSubstr("bad.abc:4:5: expected"));
    r = Tool("'" + Write("two.abc", kTwoTunes) + "' --tune 9");
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.out, testing::HasSubstr("no tune X:9"));
    r = Tool("'" + Write("two.abc", kTwoTunes) + "' --instrument Bagpipe");
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.out, testing::HasSubstr("WhistleD"));
    EXPECT_EQ(Tool("").status, 2);
}

}  // namespace

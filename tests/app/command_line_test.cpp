// The command line: good options are read, bad ones get one line of error — in the parser and
// in the real program (exit status 2).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/command_line.h"
#include "support/engine_fixture.h"

namespace {
using app::ParseCommandLine;

// Checks command-line handling at two levels. The first tests call ParseCommandLine directly and
// compare its options or its error text. The later ones start the built program through the shell
// by way of RunProgram, which gives it a temporary data directory and collects exit status, stdout
// and stderr. Status 2 stands for options that are refused, 1 for a script that fails while
// running, and 0 for a completed run.
TEST(CommandLineTest, ReadsEveryOption) {
    // Both spellings of a value are mixed in one call: "--size 600x800" takes the next argument,
    // "--language=Russian" carries its own.
    const auto parsed = ParseCommandLine({"--3d", "--size", "600x800", "--language=Russian", "--headless", "--frames", "10",
                                          "--screenshot", "shot.png", "--script", "run.txt", "--dump-tree", "--resources", "res",
                                          "--microphone", "tone.wav", "--tune", "reels.abc"});
    // The options mean little after an error, so the test stops here instead of reporting every
    // field.
    ASSERT_EQ(parsed.error, "");
    const app::CommandLine& o = parsed.options;
    EXPECT_TRUE(o.edition3d);
    EXPECT_EQ(o.size, glm::ivec2(600, 800));
    EXPECT_EQ(o.language, "Russian");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 10);
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_EQ(o.script, "run.txt");
    EXPECT_TRUE(o.dumpTree);
    EXPECT_EQ(o.resources, "res");
    EXPECT_EQ(o.microphone, "tone.wav");
    EXPECT_EQ(o.tune, "reels.abc");
    // The one switch left out of the call must keep its default.
    EXPECT_FALSE(o.help);
}

TEST(CommandLineTest, BadOptionsGetOneLineNamingTheFault) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // A value is taken even when it starts with a dash, so "-3" is reported as a bad number and
    // not as an unknown option. An empty value after the equals sign, as in "--script=", counts as
    // missing.
    const Case cases[] = {
        {{"--fly"}, "unknown option --fly"},
        {{"extra"}, "unexpected argument extra"},
        {{"--frames"}, "--frames needs a number of frames"},
        {{"--frames", "ten"}, "--frames needs a whole number of frames, not 'ten'"},
        {{"--frames", "-3"}, "--frames needs a whole number of frames, not '-3'"},
        {{"--frames=2.5"}, "--frames needs a whole number of frames, not '2.5'"},
        {{"--size", "540"}, "--size needs a size such as 540x960, not '540'"},
        {{"--size", "0x960"}, "--size needs a size such as 540x960, not '0x960'"},
        {{"--size", "540x960x2"}, "--size needs a size such as 540x960, not '540x960x2'"},
        {{"--screenshot"}, "--screenshot needs a file name"},
        {{"--script="}, "--script needs a file name"},
        {{"--headless=yes"}, "--headless takes no value"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseCommandLine(c.args);
        // Labelling by the first argument needs every case to have at least one.
        EXPECT_EQ(parsed.error, c.error) << c.args[0];
    }
}

TEST(CommandLineTest, UsageExplainsEveryOption) {
    const std::string usage = app::UsageText();
    // Finds only that each name occurs somewhere in the text. The list is kept by hand, so a new
    // option is covered once it is added here.
    for (const char* option : {"--3d", "--size", "--language", "--headless", "--frames", "--screenshot", "--script",
                               "--dump-tree", "--microphone", "--resources", "--tune", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

/// Runs the real program; returns its exit status and what it wrote to stderr.
struct ProgramRun {
    // Stays -1 when the program did not exit by itself, for instance when a signal ended it, so it
    // can match no expected status.
    int status = -1;
    std::string out, err;
};
// Waits for the program to end, then reads both output files. The arguments go into the shell
// command as they are, so callers must put quotes around paths. Runs that share a directory
// overwrite each other's output, which keeps the results of one run from leaking into the next.
ProgramRun RunProgram(const std::string& args, const testing_support::TempDir& dir) {
    const std::string errFile = (dir.path() / "stderr.txt").string();
    const std::string outFile = (dir.path() / "stdout.txt").string();
    // VENTAGE_APP is a string literal joined to its neighbours by the compiler. The variable set
    // in front of the program applies to this one command and leaves the test's own environment
    // alone.
    const std::string command =
        "VENTAGE_DATA_DIR='" + dir.str() + "' '" VENTAGE_APP "' " + args + " >'" + outFile + "' 2>'" + errFile + "'";
    const int raw = std::system(command.c_str());
    ProgramRun run;
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 comes back as
    // 512, and WEXITSTATUS turns it into 2 again.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errFile);
    run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::ifstream outIn(outFile);
    run.out.assign(std::istreambuf_iterator<char>(outIn), std::istreambuf_iterator<char>());
    return run;
}

TEST(ProgramTest, MalformedOptionsExitWithStatusTwoAndOneLine) {
    testing_support::TempDir dir;
    for (const char* args : {"--frames x", "--bogus", "--size 12"}) {
        const ProgramRun run = RunProgram(args, dir);
        EXPECT_EQ(run.status, 2) << args;
        // Counting line ends catches both a silent failure (0) and extra output such as a usage
        // text (more than 1).
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << args << ": " << run.err;
    }
}

TEST(ProgramTest, AMicrophoneFileThatCannotBeHeardExitsWithStatusTwoNamingIt) {
    testing_support::TempDir dir;
    const auto text = dir.path() / "notes.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // program opens the file.
    std::ofstream(text) << "not a sound";
    struct Case {
        std::string args, says;
    };
    // The last case uses the same unreadable file without --headless, and the complaint expected
    // is about the missing option, not about the file.
    const Case cases[] = {
        {"--headless --microphone '" + (dir.path() / "none.wav").string() + "'", "cannot open"},
        {"--headless --microphone '" + text.string() + "'", "notes.txt: not a sound that can be read"},
        {"--microphone '" + text.string() + "'", "--microphone is for --headless runs"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunProgram(c.args, dir);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST(ProgramTest, AFailingScriptLineStopsTheHeadlessRunWithStatusOne) {
    testing_support::TempDir dir;
    const auto script = dir.path() / "taps.txt";
    std::ofstream(script) << "# wait for the chart, tap play, then something that is not there\n"
                             "wait 2.5\n"
                             "tap btnPlay\n"
                             "tap Nothing Here\n";
    const ProgramRun run = RunProgram("--headless --script '" + script.string() + "'", dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("taps.txt:4: no active object is named 'Nothing Here'"), std::string::npos) << run.err;
}

TEST(ProgramTest, HeadlessRunWritesTheScreenshot) {
    testing_support::TempDir dir;
    const auto shot = dir.path() / "shot.png";
    const ProgramRun run = RunProgram("--headless --frames 3 --size 270x480 --screenshot '" + shot.string() + "'", dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST(ProgramTest, HeadlessRunWithoutAFrameCountEndsOnTheMainScreen) {
    testing_support::TempDir dir;
    // With no --frames the program has to end by itself; if it did not, std::system would block
    // and this test would hang.
    const ProgramRun run = RunProgram("--headless --size 270x480 --dump-tree", dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("MainSceneController"), std::string::npos);
    // The main screen's controller alone is not enough: the start screen's object must also be
    // gone from the dump.
    EXPECT_EQ(run.out.find("Initializer"), std::string::npos);
}

}  // namespace

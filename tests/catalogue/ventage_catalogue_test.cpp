// Runs the built ventage-catalogue tool as a user would.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "catalogue/edata.h"
#include "scratch_folder.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

using ToolRun = ProgramRun;

// The tool's path is quoted here, but the arguments go to the command line as they are, so callers
// quote their own paths, as Dir does.
ToolRun RunTool(const std::string& arguments) {
    return RunProgram(std::string("'") + VENTAGE_CATALOGUE_TOOL + "' " + arguments);
}

// Enough of a long problem list to see what is wrong.
std::string FirstLines(const std::string& text, int count = 5) {
    // Steps from one line end to the next. With count 2, "a\nb\nc\n" stops at index 3 and gives
    // the first two lines and "...". A text that runs out of line ends first is returned whole.
    std::size_t end = 0;
    for (int i = 0; i < count && end != std::string::npos; ++i) end = text.find('\n', end + 1);
    return end == std::string::npos ? text : text.substr(0, end + 1) + "...\n";
}

std::string Resources() {
    const char* env = std::getenv("VENTAGE_RESOURCES");
    // An empty variable counts as unset.
    return env && *env ? env : VENTAGE_DEFAULT_RESOURCES;
}

// A resources folder holding a copy of the shipped catalogue and nothing else.
class CatalogueCopy : public ::testing::Test {
protected:
    // The tests overwrite documents and add folders, so they work on this copy and leave the
    // shipped files as they are.
    void SetUp() override {
        ASSERT_FALSE(folder_.Path().empty());
        fs::create_directories(folder_.Path() / "Json");
        for (const char* name : {"flutes_settings.json", "naming_conventions.json"})
            fs::copy_file(fs::path(Resources()) / "Json" / name, folder_.Path() / "Json" / name);
    }
    std::string Dir() const { return "'" + folder_.Path().string() + "'"; }

    ScratchFolder folder_;
};

// Also holds the sounds and photos, when those folders are there, to every name of the catalogue.
TEST(VentageCatalogueTool, ShippedResourcesPass) {
    // The other tests' expected indexes and names rest on this same catalogue, so a change to its
    // data can fail them too.
    ToolRun run = RunTool("check '" + Resources() + "'");
    EXPECT_EQ(run.exitCode, 0) << FirstLines(run.output);
    EXPECT_TRUE(run.output.starts_with("ok: ")) << FirstLines(run.output);
}

TEST_F(CatalogueCopy, ChecksClipsOnlyWhenTheSoundsFolderExists) {
    // Without a Sounds folder the check passes but must say that it skipped the clips.
    ToolRun unchecked = RunTool("check " + Dir());
    EXPECT_EQ(unchecked.exitCode, 0) << unchecked.output;
    EXPECT_NE(unchecked.output.find("clips not checked"), std::string::npos) << unchecked.output;

    fs::create_directories(folder_.Path() / "Sounds");
    // Once the folder exists, every clip the catalogue names is looked for in it. This one file
    // satisfies WhistleD_D5.
    std::ofstream(folder_.Path() / "Sounds" / "whistled_d5.ogg") << "x";  // letter case does not matter
    std::ofstream(folder_.Path() / "Sounds" / "WhistleD_E5.txt") << "x";  // not a sound
    ToolRun checked = RunTool("check " + Dir());
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_EQ(checked.output.find("\"WhistleD_D5\""), std::string::npos) << checked.output;
    // Flute /2 is WhistleD and its note 1 is the second, D#5, for which no file was made.
    EXPECT_NE(checked.output.find("flutes_settings.json /2/notesList/1/audioClipName: no sound clip \"WhistleD_D#5\""),
              std::string::npos);
    // WhistleD_E5.txt has the right name but not a sound's extension, so the clip still counts as
    // missing.
    EXPECT_NE(checked.output.find("no sound clip \"WhistleD_E5\""), std::string::npos);
    // The copy has no photos folder either, and that is not reported as a problem.
    EXPECT_EQ(checked.output.find("photo"), std::string::npos);
}

TEST_F(CatalogueCopy, UnreadableDocumentIsOneProblemLine) {
    std::ofstream(folder_.Path() / "Json" / "naming_conventions.json") << "[{\"namingConvention\": 1}]";
    ToolRun run = RunTool("check " + Dir());
    EXPECT_EQ(run.exitCode, 1);
    // Compared whole, so a second line, such as a follow-on problem from the other document, would
    // fail the test.
    EXPECT_EQ(run.output, (folder_.Path() / "Json" / "naming_conventions.json").string() +
                              " /0/namingConvention: expected a string, found number 1\n");
}

TEST_F(CatalogueCopy, DumpPrintsOneLinePerRecord) {
    ToolRun run = RunTool("check --dump " + Dir());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("flute /2 \"WhistleD\" \"Tin whistle in D\" key \"D5\": 22 notes\n"), std::string::npos);
    // The path in each line is the record's place in its document, with indexes from 0: variant 1
    // is the second fingering of the thirteenth note.
    EXPECT_NE(run.output.find("variant /2/notesList/12/noteVariants/1 holes \"0 1 2 3 4 5\" photo "
                              "\"Fingering_0_1_2_3_4_5\" reason \"ReasonLazyD\"\n"),
              std::string::npos);
    EXPECT_NE(run.output.find("name /0/notes/13 \"C#4\" = \"C\u266f4 / D\u266d4\"\n"), std::string::npos);
    // A movable convention needs only 12 names, one for each semitone above the key note.
    EXPECT_NE(run.output.find("convention /4 \"Jianpu\" movable: 12 names\n"), std::string::npos);
}

// The members the catalogue gained later, broken in a copy: the tool names the flute or the
// note and variant, and the member.
TEST_F(CatalogueCopy, KeyNoteAndReasonFaultsNameTheirPlace) {
    const auto path = folder_.Path() / "Json" / "flutes_settings.json";
    auto file = EData::Load(path.string());
    ASSERT_TRUE(file.ok());
    std::string text(file.bytes.begin(), file.bytes.end());
    // Changes the first match only, so the text must be spelled as in the shipped document, spaces
    // included. A failed ASSERT leaves the lambda, not the test, and text stays unchanged.
    auto replace = [&text](const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("\"keyNote\": \"C5\"", "\"keyNote\": \"Do\"");       // flute 0, not a pitch name
    replace("\"keyNote\": \"Bb4\",", "");                         // flute 1, missing
    replace("\"reason\": \"ReasonLazyD\"", "\"reason\": 2");       // flute 0's "lazy" C6, variant 1
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the tool reads it.
    std::ofstream(path, std::ios::trunc) << text;
    ToolRun run = RunTool("check " + Dir());
    EXPECT_EQ(run.exitCode, 1);
    const std::string f = path.string();
    // The reader only warns of a mistyped reason and goes on, but the tool counts it as a problem,
    // hence exit code 1 above.
    EXPECT_NE(run.output.find(f + " /0/notesList/12/noteVariants/1/reason: reason of note \"C6\" variant 1 is not text "
                                  "(found number 2); it is ignored\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(f + " /0/keyNote: keyNote \"Do\" of flute \"WhistleC\" is not a pitch name\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(f + " /1/keyNote: flute \"WhistleBb\" has no keyNote"), std::string::npos) << run.output;
}

TEST(VentageCatalogueTool, BadUsageIsOneLineAndExitTwo) {
    // No command, an unknown command, an unknown option, and one folder too many.
    for (const char* arguments : {"", "list", "check --nope", "check a b"}) {
        SCOPED_TRACE(arguments);
        ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
    // Asking for help is not bad usage, so it exits with 0.
    ToolRun help = RunTool("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.output.starts_with("usage: ventage-catalogue check")) << help.output;
}

}  // namespace

// Faults around the application, injected before the real program starts headless: a corrupt
// settings file, a data folder it cannot write, a usage-event database that is corrupt or
// locked by another program, sounds and pictures that do not decode, no resource folder at
// all. Each time the program starts (first scene, then the main scene), runs to the end with
// status 0, says in its log what is wrong — on screen too where the chart cannot be shown —
// and the settings saved before the fault are still there afterwards.
#include <gmock/gmock.h>

#include <fcntl.h>
#include <csignal>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <linux/capability.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace {
namespace fs = std::filesystem;
using testing::HasSubstr;
using testing_support::TempDir;

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// What the user had saved before the fault: a language, a launch count the rating prompt keeps,
// and a key of a later version that this one must carry along untouched.
const char* const kSavedSettings = R"({
  "RateBox launchCount": 4,
  "fromALaterVersion": "kept",
  "language": "German"
}
)";

void ExpectSavedSettingsKept(const fs::path& file) {
    const auto doc = nlohmann::json::parse(Contents(file), nullptr, false);
    ASSERT_TRUE(doc.is_object()) << file << ": " << Contents(file);
    EXPECT_EQ(doc.value("language", ""), "German");
    EXPECT_EQ(doc.value("fromALaterVersion", ""), "kept");
    EXPECT_GE(doc.value("RateBox launchCount", 0), 4);
}

struct ProgramRun {
    int status = -1;
    std::string log;   ///< stderr: the log
    std::string tree;  ///< stdout: --dump-tree, "name  active|inactive  rectangle" per object
    /// Whether the first object of that name in the dumped tree is active.
    bool Active(const std::string& name) const {
        const std::size_t at = tree.find("  " + name + "  ");
        return at != std::string::npos && tree.compare(at + name.size() + 4, 6, "active") == 0;
    }
};

struct Launch {
    fs::path dataDir;
    fs::path resources = VENTAGE_RESOURCES_DIR;
    std::vector<std::string> args;
    bool withoutFileOverride = false;  ///< root loses its power to ignore file permissions
    long fileSizeLimit = 0;            ///< bytes a file may grow to (a full disk, as a write sees it)
};

/// Runs the program headless for 300 frames (5 s: past the switch to the main scene), with
/// these folders, and dumps its scene tree at the end.
ProgramRun Start(const Launch& launch, const TempDir& scratch) {
    const fs::path out = scratch.path() / "stdout.txt", err = scratch.path() / "stderr.txt";
    std::vector<std::string> args{VENTAGE_APP, "--headless", "--frames", "300", "--dump-tree"};
    args.insert(args.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(o, 1);
        ::dup2(e, 2);
        ::setenv("VENTAGE_DATA_DIR", launch.dataDir.c_str(), 1);
        ::setenv("VENTAGE_RESOURCES", launch.resources.c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (launch.fileSizeLimit > 0) {
            ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing
            const rlimit limit{static_cast<rlim_t>(launch.fileSizeLimit), static_cast<rlim_t>(launch.fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (launch.withoutFileOverride)
            for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
                if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) ::_exit(125);
        ::execv(argv[0], argv.data());
        ::_exit(126);
    }
    int raw = 0;
    ::waitpid(child, &raw, 0);
    ProgramRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.log = Contents(err);
    run.tree = Contents(out);
    return run;
}

/// The chart is up: the main scene was reached and its catalogue shown.
void ExpectChartShown(const ProgramRun& run) {
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_TRUE(run.Active("Chart")) << run.log;
    EXPECT_FALSE(run.Active("CatalogueError"));
}

class StartupFaultTest : public testing::Test {
protected:
    StartupFaultTest() { Write(data_.path() / "settings.json", kSavedSettings); }
    fs::path Data(const char* file) const { return data_.path() / file; }
    TempDir data_, scratch_;
};

TEST_F(StartupFaultTest, ACorruptSettingsFileIsSetAsideAndNamed) {
    const std::string corrupt = std::string(kSavedSettings).substr(0, 40);  // cut off mid-document
    Write(Data("settings.json"), corrupt);
    const ProgramRun run = Start({data_.path()}, scratch_);
    ExpectChartShown(run);
    EXPECT_THAT(run.log, HasSubstr("Settings file " + Data("settings.json").string() + " is unusable"));
    EXPECT_EQ(Contents(Data("settings.json.corrupt")), corrupt) << "the damaged file is kept as it was";
    EXPECT_TRUE(nlohmann::json::accept(Contents(Data("settings.json")))) << "a good file took its place";
}

TEST_F(StartupFaultTest, AnUnwritableDataFolderKeepsTheSavedSettings) {
    fs::permissions(data_.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const ProgramRun run = Start({data_.path(), VENTAGE_RESOURCES_DIR, {}, ::geteuid() == 0}, scratch_);
    fs::permissions(data_.path(), fs::perms::owner_all);
    if (run.status == 125) GTEST_SKIP() << "root cannot give up its file permissions here";
    ExpectChartShown(run);
    EXPECT_THAT(run.log, HasSubstr("Settings could not be saved to " + Data("settings.json").string()));
    EXPECT_THAT(run.log, HasSubstr("A usage event could not be stored in " + Data("events.db").string()));
    EXPECT_EQ(Contents(Data("settings.json")), kSavedSettings);
}

TEST_F(StartupFaultTest, ADataFolderThatIsAFileIsNamed) {
    const fs::path notAFolder = scratch_.path() / "data";
    Write(notAFolder, "a file where the data folder should be");
    const ProgramRun run = Start({notAFolder}, scratch_);
    ExpectChartShown(run);
    EXPECT_THAT(run.log, HasSubstr("Settings could not be saved to " + (notAFolder / "settings.json").string()));
    EXPECT_EQ(Contents(notAFolder), "a file where the data folder should be");
}

TEST_F(StartupFaultTest, ACorruptEventDatabaseIsLeftAsItIsAndEventsAreDropped) {
    std::string garbage(4096, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 131 + 7) % 251);
    Write(Data("events.db"), garbage);
    const ProgramRun run = Start({data_.path()}, scratch_);
    ExpectChartShown(run);
    EXPECT_THAT(run.log, HasSubstr("A usage event could not be stored in " + Data("events.db").string()));
    EXPECT_EQ(Contents(Data("events.db")), garbage);
    ExpectSavedSettingsKept(Data("settings.json"));
}

TEST_F(StartupFaultTest, AnEventDatabaseLockedByAnotherProgramDropsEventsAndTheProgramGoesOn) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Data("events.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE held (x); BEGIN EXCLUSIVE; INSERT INTO held VALUES (1);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    const ProgramRun run = Start({data_.path()}, scratch_);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ExpectChartShown(run);
    EXPECT_THAT(run.log, HasSubstr("A usage event could not be stored in " + Data("events.db").string()));
    EXPECT_THAT(run.log, HasSubstr("locked"));
    ExpectSavedSettingsKept(Data("settings.json"));
}

/// A copy of the packaged resources (links to the files, so that a few can be replaced).
fs::path LinkedResources(const TempDir& scratch) {
    const fs::path copy = scratch.path() / "resources";
    for (const auto& entry : fs::recursive_directory_iterator(VENTAGE_RESOURCES_DIR)) {
        const fs::path target = copy / fs::relative(entry.path(), VENTAGE_RESOURCES_DIR);
        if (entry.is_directory())
            fs::create_directories(target);
        else
            fs::create_symlink(entry.path(), target);
    }
    return copy;
}

void Replace(const fs::path& file, const std::string& bytes) {
    fs::remove(file);
    Write(file, bytes);
}

TEST_F(StartupFaultTest, ASoundAndPicturesThatDoNotDecodeAreNamedAndLeftOut) {
    const fs::path res = LinkedResources(scratch_);
    // The sound and the fingering picture of the note shown first, and an interface picture.
    const std::string png = Contents(res / "FlutePhotos" / "Fingering_1_2_3_4_5.png");
    Replace(res / "Sounds" / "WhistleD_D6.ogg", "OggS but nothing of a sound");
    Replace(res / "FlutePhotos" / "Fingering_1_2_3_4_5.png", png.substr(0, png.size() / 3));
    Replace(res / "UI" / "Play.png", std::string(300, 'x'));
    const fs::path script = scratch_.path() / "play.txt";
    Write(script, "wait 2.5\ntap btnPlay\nframes 10\n");  // play the note whose sound is broken
    const ProgramRun run = Start({data_.path(), res, {"--script", script.string()}}, scratch_);
    ExpectChartShown(run);
    EXPECT_THAT(run.log, HasSubstr("Audio clip 'WhistleD_D6' cannot be decoded"));
    EXPECT_THAT(run.log, HasSubstr("Fingering_1_2_3_4_5"));
    EXPECT_THAT(run.log, HasSubstr("UI/Play"));
    EXPECT_THAT(run.log, testing::Not(HasSubstr("not found"))) << "every other resource is read";
    ExpectSavedSettingsKept(Data("settings.json"));
}

TEST_F(StartupFaultTest, WithoutItsResourceFolderTheProgramSaysSoOnScreenAndInTheLog) {
    const fs::path missing = scratch_.path() / "no-such-folder";
    const ProgramRun run = Start({data_.path(), missing}, scratch_);
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_THAT(run.log, HasSubstr("The resource folder " + missing.string() + " is missing"));
    EXPECT_THAT(run.log, HasSubstr("Json/flutes_settings: the document is missing"));
    EXPECT_TRUE(run.Active("CatalogueError")) << "the chart cannot be shown, the reason is";
    EXPECT_FALSE(run.Active("Chart"));
    ExpectSavedSettingsKept(Data("settings.json"));
}

// A screenshot that cannot be written is a failure: said, a non-zero status, and no file
// (an empty or cut PNG) left where it should be.
TEST_F(StartupFaultTest, AScreenshotThatCannotBeWrittenFailsAndLeavesNoFile) {
    const fs::path shot = scratch_.path() / "shot.png";
    struct Case {
        const char* what;
        std::string file;
        long fileSizeLimit;
    };
    const Case cases[] = {
        {"a device that is always full", "/dev/full", 0},
        {"a disk that fills up while it is written", shot.string(), 4096},  // the PNG is larger
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch launch{data_.path(), VENTAGE_RESOURCES_DIR, {"--screenshot", c.file}};
        launch.fileSizeLimit = c.fileSizeLimit;
        const ProgramRun run = Start(launch, scratch_);
        EXPECT_NE(run.status, 0) << run.log;
        EXPECT_THAT(run.log, HasSubstr("the screenshot " + c.file + " could not be written"));
        EXPECT_THAT(run.log, testing::Not(HasSubstr("Screenshot saved")));
    }
    EXPECT_FALSE(fs::exists(shot));
    EXPECT_FALSE(fs::exists(scratch_.path() / "shot.png.tmp"));
}

TEST_F(StartupFaultTest, AScriptThatIsAFolderStopsTheProgramWithItsReason) {
    const fs::path folder = scratch_.path() / "scripts";
    fs::create_directory(folder);
    const ProgramRun run = Start({data_.path(), VENTAGE_RESOURCES_DIR, {"--script", folder.string()}}, scratch_);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.log, HasSubstr(folder.string() + ": the script cannot be read (it is a folder, not a file)"));
}

// Where a picture or a sound is expected, something that is no file: each is named, the rest
// is read, and the chart is shown.
TEST_F(StartupFaultTest, PicturesAndSoundsThatAreNoFilesAreNamed) {
    const fs::path res = LinkedResources(scratch_);
    fs::remove(res / "FlutePhotos" / "Fingering_0.png");
    fs::create_directory(res / "FlutePhotos" / "Fingering_0.png");
    fs::remove(res / "FlutePhotos" / "Fingering_0_1.png");
    ::mkfifo((res / "FlutePhotos" / "Fingering_0_1.png").c_str(), 0600);
    fs::remove(res / "Sounds" / "WhistleD_D6.ogg");
    fs::create_symlink(res / "Sounds" / "loop.ogg", res / "Sounds" / "WhistleD_D6.ogg");
    fs::create_symlink(res / "Sounds" / "WhistleD_D6.ogg", res / "Sounds" / "loop.ogg");
    const ProgramRun run = Start({data_.path(), res}, scratch_);
    ExpectChartShown(run);
    for (const char* named : {"FlutePhotos/Fingering_0.png is not a file", "FlutePhotos/Fingering_0_1.png is not a file",
                              "Sounds/WhistleD_D6.ogg is not a file"})
        EXPECT_THAT(run.log, HasSubstr(named));

    // The whole picture folder replaced by a file.
    const TempDir again;
    const fs::path res2 = LinkedResources(again);
    fs::remove_all(res2 / "FlutePhotos");
    Write(res2 / "FlutePhotos", "not a folder");
    const ProgramRun run2 = Start({data_.path(), res2}, scratch_);
    ExpectChartShown(run2);
    EXPECT_THAT(run2.log, HasSubstr("FlutePhotos is not a folder"));
}

TEST_F(StartupFaultTest, ALaunchCountAtItsLargestStaysThere) {
    Write(Data("settings.json"), R"({"RateBox launchCount": 2147483647})");
    ExpectChartShown(Start({data_.path()}, scratch_));
    EXPECT_EQ(nlohmann::json::parse(Contents(Data("settings.json"))).value("RateBox launchCount", 0), 2147483647);
}

}  // namespace

// The installed application: `cmake --install` into a scratch prefix, the programs run from
// another folder with nothing pointing them at the source tree, the menu entry and AppStream
// file checked by their validators, and the Debian package installed by dpkg into a scratch root.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "catalogue/scratch_folder.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

// Installs the application in two ways, by cmake and as a Debian package, into scratch folders and
// runs the programs from there. Both ways are held to one list of files and one routine that
// starts the installed programs, so they cannot drift apart. The cmake installation is made once
// and shared by the tests of its fixture; the package test builds, installs and runs its own.
constexpr const char* kAppId = "org.ventage.Ventage";

// What a user's shell has: no VENTAGE_RESOURCES, a folder that is neither the build nor the source.
std::string FromFolder(const fs::path& folder, const std::string& command) {
    // The command is passed to the shell as it is, so callers quote the paths inside it. The dummy
    // audio driver lets the programs run on a machine without a sound device.
    return "cd " + Quoted(folder.string()) + " && env -u VENTAGE_RESOURCES SDL_AUDIODRIVER=dummy " + command;
}

// The files every installation must hold, relative to the prefix.
const std::vector<std::string> kInstalledFiles = {
    "bin/ventage",
    "bin/ventage-chart",
    "bin/ventage-catalogue",
    "bin/ventage-listen",
    "bin/ventage-abc",
    "share/doc/ventage/LICENSE",
    "share/ventage/Json/flutes_settings.json",
    "share/ventage/Localization/Chinese.json",
    "share/ventage/Sounds/WhistleD_D5.ogg",
    std::string("share/applications/") + kAppId + ".desktop",
    std::string("share/metainfo/") + kAppId + ".metainfo.xml",
    std::string("share/icons/hicolor/48x48/apps/") + kAppId + ".png",
    std::string("share/icons/hicolor/256x256/apps/") + kAppId + ".png",
    std::string("share/icons/hicolor/scalable/apps/") + kAppId + ".svg",
    "share/doc/ventage/NOTICE",
};

// Runs the installed programs under `prefix` headless from `elsewhere`.
void ExpectInstalledProgramsRun(const fs::path& prefix, const fs::path& elsewhere) {
    const fs::path shot = elsewhere / "main.png";
    const ProgramRun app = RunProgram(FromFolder(elsewhere, Quoted((prefix / "bin/ventage").string()) +
                                                                " --headless --frames 400 --size 270x480 --screenshot " +
                                                                Quoted(shot.string())));
    EXPECT_EQ(app.exitCode, 0) << app.output;
    // The exit code alone is not enough: a resource that was not found may just be logged, so the
    // output is searched as well.
    EXPECT_EQ(app.output.find("is missing"), std::string::npos) << app.output;
    EXPECT_EQ(app.output.find("[error]"), std::string::npos) << app.output;
    // A missing screenshot counts as 0 bytes, because file_size would throw. The lower bound also
    // rules out an empty file.
    EXPECT_GT(fs::exists(shot) ? fs::file_size(shot) : 0, 1000u);

    const fs::path pdf = elsewhere / "chart.pdf";
    const ProgramRun chart = RunProgram(FromFolder(elsewhere, Quoted((prefix / "bin/ventage-chart").string()) +
                                                                  " --pdf " + Quoted(pdf.string()) + " --language French"));
    EXPECT_EQ(chart.exitCode, 0) << chart.output;
    // The "-" makes pdftotext write to standard output. Finding the French title shows that the
    // chart was written and that the installed language files were read.
    EXPECT_NE(RunProgram("pdftotext " + Quoted(pdf.string()) + " -").output.find("Tablature de doigtés"), std::string::npos);

    const ProgramRun check = RunProgram(FromFolder(elsewhere, Quoted((prefix / "bin/ventage-catalogue").string()) + " check"));
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

// The tests share one installation, so they must leave the prefix as it is; a test that needs a
// changed one works on a copy.
class Installation : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Comes first, since Prefix() and Elsewhere() are derived from this folder.
        folder_ = new ScratchFolder;
        const ProgramRun install = RunProgram(Quoted(VENTAGE_CMAKE) + " --install " + Quoted(VENTAGE_BUILD_DIR) +
                                              " --prefix " + Quoted(Prefix().string()));
        // A failure is only recorded here, and SetUp() then fails each test with it. The output is
        // printed once, at this point.
        installed_ = install.exitCode == 0;
        if (!installed_) std::cerr << install.output;
        fs::create_directories(folder_->Path() / "elsewhere");
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // half-made installation.
    void SetUp() override { ASSERT_TRUE(installed_); }
    static fs::path Prefix() { return folder_->Path() / "prefix"; }
    static fs::path Elsewhere() { return folder_->Path() / "elsewhere"; }

    static inline ScratchFolder* folder_ = nullptr;
    static inline bool installed_ = false;
};

TEST_F(Installation, PutsProgramsAndResourcesUnderThePrefixInTheFhsLayout) {
    for (const std::string& file : kInstalledFiles) EXPECT_TRUE(fs::is_regular_file(Prefix() / file)) << file;
    // Needed beside the file checks, because is_regular_file follows links and would accept a
    // linked folder too.
    EXPECT_FALSE(fs::is_symlink(Prefix() / "share/ventage")) << "the resources are copied, not linked to the source";
}

TEST_F(Installation, InstalledProgramsRunFromAnotherFolderWithTheirOwnResources) {
    ExpectInstalledProgramsRun(Prefix(), Elsewhere());
}

// A moved installation still finds its resources: they are looked up beside the program.
TEST_F(Installation, AMovedPrefixStillFindsItsResources) {
    const fs::path moved = folder_->Path() / "moved";
    // Copied instead of renamed, because the other tests still need the prefix. The copy keeps
    // file permissions, so the programs stay executable.
    fs::copy(Prefix(), moved, fs::copy_options::recursive);
    const ProgramRun run = RunProgram(FromFolder(Elsewhere(), Quoted((moved / "bin/ventage-catalogue").string()) + " check"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(Installation, MenuEntryAndAppStreamFilePassTheirValidators) {
    const ProgramRun desktop = RunProgram("desktop-file-validate " +
                                          Quoted((Prefix() / "share/applications" / (std::string(kAppId) + ".desktop")).string()));
    EXPECT_EQ(desktop.exitCode, 0) << desktop.output;
    EXPECT_EQ(desktop.output.find("error"), std::string::npos) << desktop.output;  // it exits 0 on some errors
    EXPECT_EQ(desktop.output.find("warning"), std::string::npos) << desktop.output;

    const fs::path metainfo = Prefix() / "share/metainfo" / (std::string(kAppId) + ".metainfo.xml");
    // Without --no-net the validator would try to reach the links in the file, and the result
    // would depend on the network.
    const ProgramRun appstream = RunProgram("appstreamcli validate --no-net " + Quoted(metainfo.string()));
    EXPECT_EQ(appstream.exitCode, 0) << appstream.output;
    std::ifstream in(metainfo);
    const std::string xml{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(xml.find("<project_license>GPL-3.0-or-later</project_license>"), std::string::npos);
    // This is the placeholder that CMake replaces when it configures the file; finding it would
    // mean that the template was installed unprocessed.
    EXPECT_EQ(xml.find("@PROJECT_VERSION@"), std::string::npos) << "the version is filled in";
}

// cpack builds the .deb; dpkg installs it into a scratch root with its own database (its
// library dependencies are those of this machine, which the scratch root lacks: forced).
TEST(DebianPackage, InstallsWithDpkgIntoAScratchRootAndRuns) {
    ScratchFolder folder;
    const fs::path out = folder.Path() / "package";
    // Run from the build folder, because cpack reads its configuration from the current directory
    // by default. The -B option keeps the package out of the build tree.
    const ProgramRun pack = RunProgram("cd " + Quoted(VENTAGE_BUILD_DIR) + " && " + Quoted(VENTAGE_CPACK) +
                                       " -G DEB -B " + Quoted(out.string()));
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    fs::path deb;
    // cpack leaves its working folder next to the package, so the package is picked by extension.
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".deb") deb = entry.path();
    // Stops here if no package was made; the dpkg commands below would otherwise run on an empty
    // path.
    ASSERT_FALSE(deb.empty()) << pack.output;

    // Asked for more than one field, dpkg-deb puts the field name before each value, which is why
    // "Package: ventage" can be matched.
    const ProgramRun fields = RunProgram("dpkg-deb -f " + Quoted(deb.string()) + " Package Depends");
    EXPECT_NE(fields.output.find("Package: ventage"), std::string::npos) << fields.output;
    EXPECT_NE(fields.output.find("fonts-wqy-microhei"), std::string::npos) << fields.output;
    EXPECT_NE(fields.output.find("libsdl2"), std::string::npos) << "library dependencies found: " << fields.output;

    const fs::path root = folder.Path() / "root";
    fs::create_directories(root / "var/lib/dpkg/info");
    fs::create_directories(root / "var/lib/dpkg/updates");
    // Opening and closing the stream creates an empty file, which dpkg reads as a database with
    // nothing installed. Together with the two folders above this is what dpkg needs to start.
    std::ofstream(root / "var/lib/dpkg/status").close();
    // Two of these options let an ordinary user install: --force-not-root lifts the demand for
    // root, and --force-script-chrootless runs package scripts without chroot. The log goes to
    // /dev/null instead of the system's log file.
    const ProgramRun install = RunProgram("dpkg --root=" + Quoted(root.string()) +
                                          " --force-depends --force-not-root --force-script-chrootless --log=/dev/null -i " +
                                          Quoted(deb.string()));
    ASSERT_EQ(install.exitCode, 0) << install.output;

    const ProgramRun listed = RunProgram("dpkg --root=" + Quoted(root.string()) + " -L ventage");
    ASSERT_EQ(listed.exitCode, 0) << listed.output;
    for (const std::string& file : kInstalledFiles) {
        // The line break ends the match, so "/usr/bin/ventage" is not taken as found because
        // "/usr/bin/ventage-chart" is listed.
        EXPECT_NE(listed.output.find("/usr/" + file + "\n"), std::string::npos) << file << " not listed";
        EXPECT_TRUE(fs::is_regular_file(root / "usr" / file)) << file;
    }
    fs::create_directories(folder.Path() / "elsewhere");
    // The package is made for /usr but lies under the scratch root here, so the programs have to
    // find their resources relative to themselves.
    ExpectInstalledProgramsRun(root / "usr", folder.Path() / "elsewhere");
}

}  // namespace

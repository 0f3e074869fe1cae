// Packaged resources: by path without extension, listing order, paths kept inside the folder;
// links: only https and files of the application.
#include <gmock/gmock.h>

#include <fstream>

#include "engine/platform/application.h"
#include "engine/platform/resources.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;
using testing_support::TempDir;

// Builds small folders on disk and checks how resources are found in them by relative path and
// listed by extension, also when a file is a symbolic link. The later tests check which links may
// be opened, first through the rule itself and then through Application::OpenURL, where the
// fixture's platform records what was passed on.
TEST(ResourcesTest, LoadsByPathWithoutExtensionAndListsInPathOrder) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "Json");
    std::filesystem::create_directories(dir.path() / "Pics");
    std::ofstream(dir.path() / "Json" / "doc.json") << "[1]";
    for (const char* f : {"b.png", "a.png", "C.png", "skip.txt"}) std::ofstream(dir.path() / "Pics" / f) << "x";
    Resources r;
    r.SetRoot(dir.str());
    EXPECT_EQ(r.LoadText("Json/doc"), "[1]");
    CapturingSink log;
    EXPECT_EQ(r.LoadText("Json/missing"), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Json/missing"));
    EXPECT_EQ(r.LoadText("../etc/passwd"), std::nullopt);
    std::vector<std::string> names;
    for (auto& e : r.List("Pics", {".png"})) names.push_back(e.name);
    // Names are compared by character code, so upper-case C (67) comes before a (97) and b (98).
    // The extension filter drops skip.txt.
    EXPECT_THAT(names, ::testing::ElementsAre("C", "a", "b"));
    EXPECT_TRUE(r.List("Nowhere", {".png"}).empty());
}

TEST(ResourcesTest, ALinkedFileIsListedAndLoadedUnderItsOwnPath) {
    TempDir elsewhere, dir;
    std::ofstream(elsewhere.path() / "tone.wav") << "bytes";
    std::filesystem::create_directories(dir.path() / "Sounds");
    // Link and target have different names on purpose: the entry below takes its name and path
    // from the link, while the bytes come from the target.
    std::filesystem::create_symlink(elsewhere.path() / "tone.wav", dir.path() / "Sounds" / "Tone_C5.wav");
    Resources r;
    r.SetRoot(dir.str());
    const auto entries = r.List("Sounds", {".wav"});
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Tone_C5");
    EXPECT_EQ(entries[0].path, "Sounds/Tone_C5.wav");
    const auto bytes = r.LoadBytes("Sounds/Tone_C5", {".wav"});
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "bytes");
}

TEST(LinksTest, OnlyHttpsAndApplicationFilesMayOpen) {
    TempDir dir;
    std::ofstream(dir.path() / "help.html") << "x";
    const std::string root = dir.str();
    struct Case {
        std::string url;
        bool allowed;
    };
    // The scheme is matched without regard to case, but it is not enough alone: a bare https: and
    // an address with a line break are refused. The file path with /../ begins with the root and
    // still leads out of it, so comparing prefixes would not do.
    for (const Case& c : {Case{"https://www.youtube.com/playlist?list=PL1", true}, Case{"HTTPS://example.org", true},
                          Case{"http://example.org", false}, Case{"javascript:alert(1)", false},
                          Case{"file://" + root + "/help.html", true}, Case{"file://" + root + "/../x", false},
                          Case{"file:///etc/passwd", false}, Case{"https://a.org/\nrm -rf", false}, Case{"", false},
                          Case{"https:", false}, Case{"mailto:a@b.c", false}, Case{"/usr/bin/xterm", false}}) {
        EXPECT_EQ(IsAllowedLink(c.url, root), c.allowed) << c.url;
    }
}

TEST_F(EngineTest, OpenURLRefusesWithAWarningAndPassesAllowedLinksOn) {
    EXPECT_TRUE(Application::OpenURL("https://example.org/help"));
    EXPECT_FALSE(Application::OpenURL("ftp://example.org"));
    // Two calls leave one entry, because the refused ftp link must not reach the platform.
    EXPECT_THAT(platform_.openedUrls, ::testing::ElementsAre("https://example.org/help"));
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "ftp://example.org"));
}

}  // namespace

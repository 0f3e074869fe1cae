// Stored settings: round trip, atomic save, corrupt-file recovery, failed save keeps the old file.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <fstream>
#include <functional>

#include "engine/platform/settings.h"
#include "support/engine_fixture.h"
#include "support/unprivileged.h"

namespace {
using namespace engine;
using testing_support::TempDir;

// Runs the settings store against real files in temporary folders: values are set and saved, then
// read back through a new Settings object, or a prepared file is placed where the constructor will
// load it. The tests look at the values, the log and the files left behind, which ReadFile returns
// as raw text. Loading happens in the constructor, so a prepared file must be in place before the
// object is made.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    // A file that cannot be opened gives an empty string, the same as an empty file.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SettingsTest, ValuesSurviveASaveAndAReload) {
    TempDir dir;
    {
        Settings s(dir.str());
        EXPECT_FALSE(s.HasKey("activateButtonClicked"));
        s.SetInt("activateButtonClicked", 1);
        s.SetFloat("volume", 0.25f);
        s.SetString("language", "Русский");
        s.SetInt("zero", 0);
        EXPECT_TRUE(s.Save());
    }
    // The first object is gone by now, so what this one returns can only come from the disk.
    Settings s(dir.str());
    EXPECT_TRUE(s.HasKey("activateButtonClicked"));
    EXPECT_EQ(s.GetInt("activateButtonClicked"), 1);
    EXPECT_FLOAT_EQ(s.GetFloat("volume"), 0.25f);
    EXPECT_EQ(s.GetString("language"), "Русский");
    EXPECT_TRUE(s.HasKey("zero"));
    EXPECT_EQ(s.GetInt("language", 9), 9) << "a value of another type reads as the fallback";
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "settings.json.tmp"));
}

TEST(SettingsTest, ANumberBeyondAStoredNumberIsIgnoredAndTheRestKept) {
    TempDir dir;
    // A float ends near 3.4e38, so 1e39 does not fit. -1e-50 is too small for a float and becomes
    // zero, which still counts as stored: the fallback 9 is not used. 3000000000 is beyond an int
    // but well within a float.
    std::ofstream(dir.path() / "settings.json") << R"({"huge": 1e39, "small": -1e-50, "volume": 0.5, "big": 3000000000})";
    CapturingSink log;
    Settings s(dir.str());
    EXPECT_FALSE(s.HasKey("huge"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'huge' is ignored"));
    EXPECT_FLOAT_EQ(s.GetFloat("small", 9), 0.0f);
    EXPECT_FLOAT_EQ(s.GetFloat("volume"), 0.5f);
    EXPECT_FLOAT_EQ(s.GetFloat("big"), 3e9f);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "settings.json.corrupt")) << "one bad value spoils no file";
}

TEST(SettingsTest, CorruptFileIsMovedAsideAndSettingsStartEmpty) {
    // In turn: an object cut short, valid JSON that is not an object, bytes that are not UTF-8,
    // and an empty file. The first already holds a readable value for a, yet nothing of it may be
    // kept.
    for (const char* content : {"{\"a\": 1", "[1, 2]", "\xff\xfe garbage", ""}) {
        TempDir dir;
        std::ofstream(dir.path() / "settings.json") << content;
        CapturingSink log;
        Settings s(dir.str());
        EXPECT_FALSE(s.HasKey("a"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, (dir.path() / "settings.json").string())) << content;
        EXPECT_EQ(ReadFile(dir.path() / "settings.json.corrupt"), content);
        s.SetInt("a", 2);
        EXPECT_TRUE(s.Save());
        EXPECT_EQ(Settings(dir.str()).GetInt("a"), 2);
    }
}

TEST(SettingsTest, FailedSaveIsLoggedAndKeepsThePreviousFile) {
    // Root writes into read-only folders: the save runs as an ordinary user.
    const int result = testing_support::RunUnprivileged([] {
        TempDir dir;
        Settings s(dir.str());
        s.SetInt("kept", 1);
        if (!s.Save()) return 2;
        const std::string before = ReadFile(dir.path() / "settings.json");
        ::chmod(dir.str().c_str(), 0500);
        // Mode 0500 lets the folder be read and entered but takes no new or renamed entries. A
        // save that goes through a temporary file therefore stops before settings.json is touched.
        s.SetInt("kept", 2);
        CapturingSink log;
        // The result is held until the folder is writable again; returning at once would leave it
        // at 0500 when dir is destroyed.
        const bool saved = s.Save();
        ::chmod(dir.str().c_str(), 0700);
        if (saved) return 3;
        if (!log.Contains(LogLevel::Error, "could not be saved")) return 4;
        return ReadFile(dir.path() / "settings.json") == before ? 0 : 5;
    });
    EXPECT_EQ(result, 0) << "2: first save failed, 3: the refused save reported success, 4: not logged, "
                            "5: the previous file changed";
}

TEST(SettingsTest, SaveIntoAFolderThatIsAFileFailsWithoutTouchingAnything) {
    // Works for root too: a path under a regular file can never be created.
    TempDir dir;
    std::ofstream(dir.path() / "blocker") << "x";
    Settings s((dir.path() / "blocker").string());
    s.SetInt("a", 1);
    CapturingSink log;
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be saved"));
    EXPECT_EQ(ReadFile(dir.path() / "blocker"), "x");
}

// A file at the settings' place that is not settings: a pipe (would block the start for
// ever), a link to an endless device, a file of megabytes. Each is refused at once, named,
// set aside, and the settings start empty.
TEST(SettingsTest, WhatIsNoSettingsFileIsRefusedWithoutBlockingOrReadingItAll) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* named;
    };
    // Each case makes its obstacle at the settings' path and gives the words the warning must
    // contain. The two-megabyte file is well-formed JSON with a key a, so its size is the sole
    // ground for refusing it.
    const Case cases[] = {
        {"a pipe", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0600); }, "a pipe"},
        {"a link to /dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "a device"},
        {"two megabytes", [](const std::filesystem::path& p) { std::ofstream(p) << "{\"a\": \"" << std::string(2u << 20, 'x') << "\"}"; },
         "bytes, more than"},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.make(dir.path() / "settings.json");
        // In a child, so that a start that blocks fails the test instead of hanging it.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The alarm's signal ends a blocked child, which WIFEXITED below then reports as no normal
        // exit. The child leaves through _exit, which runs no destructors, so the folder stays for
        // the parent to remove, and its verdict travels in the exit status because a failed
        // expectation there would not reach the parent.
        if (child == 0) {
            ::alarm(10);
            CapturingSink log;
            Settings settings(dir.str());
            ::_exit(!settings.HasKey("a") && log.Contains(LogLevel::Warning, c.named) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the settings did not load (blocked, or crashed)";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "not refused, or not named in the log";
    }
}

TEST(SettingsTest, AWholeNumberBeyondAnIntIsNeverReadAsAnotherOne) {
    TempDir dir;
    // The first number is 2^64 - 1, which a plain conversion to int would turn into -1; the second
    // is one below the smallest int and would wrap to 2147483647. Both must give the fallback 7,
    // while the largest int itself is read as it is.
    std::ofstream(dir.path() / "settings.json") << R"({"count": 18446744073709551615, "low": -2147483649, "ok": 2147483647})";
    Settings s(dir.str());
    EXPECT_EQ(s.GetInt("count", 7), 7);
    EXPECT_EQ(s.GetInt("low", 7), 7);
    EXPECT_EQ(s.GetInt("ok"), 2147483647);
}

TEST(SettingsTest, ALinkAtTheTemporaryNameIsNotWrittenThrough) {
    TempDir dir;
    std::ofstream(dir.path() / "victim") << "precious";
    // Opening this name for writing would follow the link and empty the victim. Renaming the link
    // into place would leave settings.json as a link, which is checked too.
    std::filesystem::create_symlink(dir.path() / "victim", dir.path() / "settings.json.tmp");
    Settings s(dir.str());
    s.SetInt("a", 1);
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(ReadFile(dir.path() / "victim"), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.path() / "settings.json"));
    EXPECT_EQ(Settings(dir.str()).GetInt("a"), 1);
}

TEST(SettingsTest, EveryDamagedFileSetAsideIsKept) {
    TempDir dir;
    for (const char* damage : {"first {", "second {", "third {"}) {
        std::ofstream(dir.path() / "settings.json") << damage;
        // Constructing the object is enough to move the damaged file aside; no save is involved.
        // With a single fixed name each round would overwrite the last, and just the third text
        // would be left.
        Settings s(dir.str());
    }
    EXPECT_EQ(ReadFile(dir.path() / "settings.json.corrupt"), "first {");
    EXPECT_EQ(ReadFile(dir.path() / "settings.json.corrupt.2"), "second {");
    EXPECT_EQ(ReadFile(dir.path() / "settings.json.corrupt.3"), "third {");
}

}  // namespace

// Stored settings: round trip, atomic save, corrupt-file recovery, failed save keeps the old file.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/platform/settings.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::TempDir;

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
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
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    Settings s(dir.str());
    s.SetInt("kept", 1);
    ASSERT_TRUE(s.Save());
    const std::string before = ReadFile(dir.path() / "settings.json");
    ::chmod(dir.str().c_str(), 0500);
    s.SetInt("kept", 2);
    CapturingSink log;
    EXPECT_FALSE(s.Save());
    ::chmod(dir.str().c_str(), 0700);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be saved"));
    EXPECT_EQ(ReadFile(dir.path() / "settings.json"), before);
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

}  // namespace

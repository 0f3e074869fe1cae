// Saving the settings while the process is killed at random moments, many times over: the file
// on disk is always one whole document, the one saved before or the one being saved, never a
// mix of the two and never empty.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "engine/platform/settings.h"
#include "support/engine_fixture.h"

namespace {
using testing_support::TempDir;

// A save big enough to take a while: every version writes its own letter 40000 times, so a
// file made of two versions shows two letters or the wrong length.
constexpr std::size_t kPadding = 40000;
char Letter(int version) { return static_cast<char>('a' + version % 26); }

void Fill(engine::Settings& settings, int version) {
    settings.SetInt("version", version);
    settings.SetString("padding", std::string(kPadding, Letter(version)));
    settings.SetFloat("volume", 0.5f);
}

[[noreturn]] void SaveForEver(const std::string& dir, int toParent) {
    engine::Log::AddSink([](engine::LogLevel, std::string_view) {});
    engine::Settings settings(dir);
    for (int version = settings.GetInt("version") + 1;; ++version) {
        Fill(settings, version);
        settings.Save();
        if (toParent >= 0) {  // one whole save is done: from now on the kill may come
            (void)::write(toParent, "s", 1);
            ::close(toParent);
            toParent = -1;
        }
    }
}

TEST(SettingsKillTest, AKillInTheMiddleOfASaveLeavesTheOldOrTheNewDocument) {
    TempDir dir;
    const auto file = dir.path() / "settings.json";
    {
        engine::Settings first(dir.str());
        Fill(first, 0);
        ASSERT_TRUE(first.Save());
    }
    std::mt19937 random(50);
    constexpr int kKills = 50;
    int lastVersion = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            SaveForEver(dir.str(), pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        char saved = 0;
        ASSERT_EQ(::read(pipeEnds[0], &saved, 1), 1);
        ::close(pipeEnds[0]);
        ::usleep(std::uniform_int_distribution<unsigned>(0, 4000)(random));  // somewhere in a later save
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto doc = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << "kill " << kill << ": " << text.size() << " bytes that are no document";
        const int version = doc.value("version", -1);
        EXPECT_GE(version, lastVersion + 1) << "kill " << kill << ": the file went back, or no save was kept";
        EXPECT_EQ(doc.value("padding", ""), std::string(kPadding, Letter(version))) << "kill " << kill;
        lastVersion = version;
    }
    EXPECT_GE(lastVersion, kKills);
    engine::CapturingSink log;
    engine::Settings after(dir.str());
    EXPECT_EQ(after.GetInt("version"), lastVersion);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "settings.json.corrupt"));
}

}  // namespace

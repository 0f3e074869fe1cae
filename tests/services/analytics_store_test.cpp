// The local store of usage events: what a row holds, events kept across reopening and across a
// process that dies without closing, the switch that turns collection off, and files that
// cannot be used (no folder, a folder in the way, a corrupt file, a lock held by another
// program) which drop the event with one warning and never reach the sender.
#include <gmock/gmock.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "services/analytics_manager.h"
#include "services/analytics_store.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Writes usage events to an SQLite file, either straight through an AnalyticsStore or through
// AnalyticsManager::LogEvent, then reads them back with the static ReadAll and compares rows and
// warnings. ReadAll takes only a path, so a row that shows up has really reached the file. The
// manager holds a plain pointer to its service and the stores are locals, so that pointer must be
// cleared or replaced before the next event is logged. Each test works on the fixture's data
// folder and log.
class AnalyticsStoreTest : public testing_support::EngineTest {
protected:
    ~AnalyticsStoreTest() override { AnalyticsManager::SetService(nullptr); }
    std::string File() const { return AnalyticsStore::FileIn(data_.str()); }
    // Joins the two fields with a space so one expected string checks both: "first" without
    // parameters becomes "first {}". Ids and times are left out because they differ from run to
    // run.
    static std::vector<std::string> Names(const std::vector<StoredEvent>& events) {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.name + " " + e.parameters);
        return out;
    }
    // Adds up comparisons, each 1 or 0. It counts every warning since the last Clear, whatever its
    // source, so an expected 0 also rules out unrelated ones.
    int Warnings() const {
        int n = 0;
        for (auto& m : log_.Messages()) n += m.level == LogLevel::Warning;
        return n;
    }
};

TEST_F(AnalyticsStoreTest, EachEventIsOneRowWithNameParametersAndTime) {
    EXPECT_EQ(File(), (data_.path() / "events.db").string());
    AnalyticsStore store(File());
    AnalyticsManager::SetService(&store);
    // With an empty message there is no key to file the value under, so "ignored" must not appear
    // in the row: it reads "Flip_click {}".
    AnalyticsManager::LogEvent(AnalyticsEvents::Flip_click, "", "ignored");
    AnalyticsManager::LogEvent(AnalyticsEvents::Fingering_click, "closed [TopPanel click]");
    AnalyticsManager::LogEvent(AnalyticsEvents::NamingSwithced, "Solfège \"fixed\" do");
    // The quote and semicolon would end the statement if the text were pasted into the SQL. The
    // row must hold it unchanged, as a key.
    AnalyticsManager::LogEvent(AnalyticsEvents::FluteSwitched, "x'); DROP TABLE events; --", "v");

    const std::vector<StoredEvent> events = AnalyticsStore::ReadAll(File());
    EXPECT_THAT(Names(events), ElementsAre("Flip_click {}", "Fingering_click {\"closed [TopPanel click]\":\"\"}",
                                           "NamingSwithced {\"Solfège \\\"fixed\\\" do\":\"\"}",
                                           "FluteSwitched {\"x'); DROP TABLE events; --\":\"v\"}"));
    // Every field has a fixed width and the largest unit comes first, so comparing two times as
    // strings, as done below, also compares them as times.
    const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_TRUE(std::regex_match(events[i].time, utc)) << events[i].time;
        if (i == 0) continue;
        // Ids must rise strictly, but times may be equal, since two events can fall within one
        // millisecond.
        EXPECT_GT(events[i].id, events[i - 1].id);
        EXPECT_GE(events[i].time, events[i - 1].time);
    }
    EXPECT_EQ(nlohmann::json::parse(events[2].parameters), nlohmann::json({{"Solfège \"fixed\" do", ""}}));
    EXPECT_EQ(Warnings(), 0);
}

// EXPECT_EXIT runs its block in a child process, and std::_Exit skips destructors and exit
// handlers there. Code 3 shows that the child got past both sends and did not fail earlier.
TEST_F(AnalyticsStoreTest, EventsSurviveAProcessThatDiesWithoutClosingAndReopening) {
    // A child process stores two events and dies at once: no destructor, no checkpoint.
    EXPECT_EXIT(
        {
            static AnalyticsStore* leaked = new AnalyticsStore(File());
            leaked->SendCustomEvent("first");
            leaked->SendCustomEvent("second", {{"k", "v"}});
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_THAT(Names(AnalyticsStore::ReadAll(File())), ElementsAre("first {}", "second {\"k\":\"v\"}"));
    {
        // The inner scope destroys this store before the next one opens the file, so "third"
        // covers a normal close and "fourth" an append to existing rows.
        AnalyticsStore store(File());
        store.SendCustomEvent("third");
    }
    {
        AnalyticsStore store(File());
        store.SendCustomEvent("fourth");
        EXPECT_THAT(Names(AnalyticsStore::ReadAll(File())),
                    ElementsAre("first {}", "second {\"k\":\"v\"}", "third {}", "fourth {}"))
            << "read while the application writes";
    }
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(AnalyticsStoreTest, TheSettingTurnsCollectionOffAtOnce) {
    AnalyticsStore store(File());
    // The store already exists when the setting changes, so the switch has to be looked up at each
    // send. The missing file below also shows that construction alone creates nothing.
    engine().settings().SetInt(AnalyticsStore::enabledKey, 0);
    store.SendCustomEvent("off");
    store.SendCustomEvent("off", {{"k", ""}});
    EXPECT_FALSE(fs::exists(File())) << "nothing is made while collection is off";
    EXPECT_TRUE(AnalyticsStore::ReadAll(File()).empty());
    engine().settings().SetInt(AnalyticsStore::enabledKey, 1);
    store.SendCustomEvent("on");
    EXPECT_THAT(Names(AnalyticsStore::ReadAll(File())), ElementsAre("on {}"));
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(AnalyticsStoreTest, TheUploadAddressIsIgnoredAndSaidSo) {
    engine().settings().SetString(AnalyticsStore::uploadUrlKey, "https://example.org/collect");
    AnalyticsStore store(File());
    store.SendCustomEvent("kept");
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "analyticsUploadUrl is ignored"));
    EXPECT_THAT(Names(AnalyticsStore::ReadAll(File())), ElementsAre("kept {}"));
}

TEST_F(AnalyticsStoreTest, AFileThatCannotBeOpenedDropsEventsWithOneWarning) {
    fs::create_directories(data_.path() / "a folder");
    std::ofstream(data_.path() / "blocker") << "a file where the data folder should be";
    // Three different failures: a parent that is a regular file, a path that is itself a folder,
    // and an empty path.
    const std::string cases[] = {
        (data_.path() / "blocker" / "events.db").string(),
        (data_.path() / "a folder").string(),
        "",  // no data folder at all
    };
    for (const std::string& file : cases) {
        log_.Clear();
        AnalyticsStore store(file);
        AnalyticsManager::SetService(&store);
        EXPECT_NO_THROW(AnalyticsManager::LogEvent(AnalyticsEvents::Piano_click));
        EXPECT_NO_THROW(AnalyticsManager::LogEvent(AnalyticsEvents::Help_click, "English language"));
        // Two events fail but only the first is reported. The log was cleared for this case, so
        // the count belongs to this store alone.
        EXPECT_EQ(Warnings(), 1) << file;
        EXPECT_TRUE(log_.Contains(LogLevel::Warning, "A usage event could not be stored in " + file)) << file;
        EXPECT_TRUE(AnalyticsStore::ReadAll(file).empty());
        // The store dies at the closing brace, so the manager must let go of it first.
        AnalyticsManager::SetService(nullptr);
    }
}

TEST_F(AnalyticsStoreTest, AMissingDataFolderIsMadeOnTheFirstEvent) {
    // Two folder levels are missing, so both have to be created, not just the last.
    const std::string file = (data_.path() / "new" / "folder" / "events.db").string();
    AnalyticsStore store(file);
    AnalyticsManager::SetService(&store);
    AnalyticsManager::LogEvent(AnalyticsEvents::Piano_click);
    AnalyticsManager::SetService(nullptr);
    ASSERT_EQ(AnalyticsStore::ReadAll(file).size(), 1u);
    EXPECT_EQ(AnalyticsStore::ReadAll(file)[0].name, "Piano_click");
}

TEST_F(AnalyticsStoreTest, ACorruptFileIsLeftAsItIsAndEventsAreDropped) {
    const std::string garbage(4096, 'x');
    std::ofstream(File(), std::ios::binary) << garbage;
    {
        AnalyticsStore store(File());
        AnalyticsManager::SetService(&store);
        EXPECT_NO_THROW(AnalyticsManager::LogEvent(AnalyticsEvents::Piano_click));
        EXPECT_NO_THROW(AnalyticsManager::LogEvent(AnalyticsEvents::Piano_click));
        AnalyticsManager::SetService(nullptr);
    }
    // Counted before ReadAll runs, because reading the corrupt file logs a warning of its own.
    EXPECT_EQ(Warnings(), 1);
    std::ifstream in(File(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
    log_.Clear();
    EXPECT_TRUE(AnalyticsStore::ReadAll(File()).empty());
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "The usage events in " + File() + " cannot be read"));
}

TEST_F(AnalyticsStoreTest, ALockHeldElsewhereDropsTheEventAndTheNextOneIsStored) {
    AnalyticsStore store(File());
    store.SendCustomEvent("before");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the lock at once; a plain BEGIN would wait until the first read or write and
    // leave the store free to insert.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SendCustomEvent("while locked");
    store.SendCustomEvent("while locked");
    EXPECT_EQ(Warnings(), 1);
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "locked"));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The same store object recovers without being reopened. Events refused during the lock are
    // not queued, so only "before" and "after" are in the file.
    store.SendCustomEvent("after");
    EXPECT_THAT(Names(AnalyticsStore::ReadAll(File())), ElementsAre("before {}", "after {}"));

    // A fault after a stored event is reported again.
    log_.Clear();
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SendCustomEvent("locked again");
    EXPECT_EQ(Warnings(), 1);
    sqlite3_close(other);
}

}  // namespace

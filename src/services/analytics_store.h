#pragma once
// AnalyticsStore: the analytics service of this build. Usage events stay on this machine, one
// row per event in a SQLite database in the user's data folder ("events.db").
//
//   AnalyticsStore(file)   the store of that database file, opened (and made) at the first event
//   FileIn(dataDir)        <dataDir>/events.db; "" when there is no data folder
//   SendCustomEvent        one row: the event's name, its parameters as a JSON object, UTC time
//   ReadAll(file)          every stored event, oldest first (what `ventage --events` prints)
//
// Stored settings, read from the current engine:
//   "analyticsEnabled"    int, default 1; 0 turns collection off (read at each event, so the
//                         change counts at once; nothing is opened or made while it is 0)
//   "analyticsUploadUrl"  reserved for sending the events to a server. This build sends
//                         nothing anywhere: when the address is set, the store says once, at
//                         creation, that it is ignored.
// Crash safety: write-ahead log with synchronous=FULL, each event in its own transaction, so a
// stored event survives a crash or a power cut, and a crash mid-write leaves no half row.
// Failures (no data folder, a file that cannot be opened, a database locked by another program
// or corrupt) never reach the caller: the event is dropped and one warning is logged; the next
// event tries again, and warns again only after an event was stored in between.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "services/analytics_manager.h"

struct sqlite3;
struct sqlite3_stmt;

/// One stored usage event.
struct StoredEvent {
    std::int64_t id = 0;     ///< row number, increasing in the order the events were stored
    std::string name;        ///< the event's name, e.g. "Fingering_click"
    std::string parameters;  ///< a JSON object of text values; "{}" without parameters
    std::string time;        ///< UTC, ISO 8601 with milliseconds: "2025-03-01T09:30:00.125Z"
};

class AnalyticsStore : public AnalyticsService {
public:
    static constexpr const char* fileName = "events.db";
    static constexpr const char* enabledKey = "analyticsEnabled";
    static constexpr const char* uploadUrlKey = "analyticsUploadUrl";

    explicit AnalyticsStore(std::string dbFile);
    ~AnalyticsStore() override;
    AnalyticsStore(const AnalyticsStore&) = delete;
    AnalyticsStore& operator=(const AnalyticsStore&) = delete;

    static std::string FileIn(const std::string& dataDir);

    void SendCustomEvent(const std::string& name) override;
    void SendCustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override;

    /// Every event of the database, oldest first. A missing file gives none; a file that
    /// cannot be read gives what could be read, with a warning naming the file.
    static std::vector<StoredEvent> ReadAll(const std::string& dbFile);

    const std::string& file() const { return file_; }

private:
    static bool Enabled();
    void Store(const std::string& name, const std::string& parameters);
    bool Open();
    void Close();
    /// Drops the event: one warning per run of failures, the connection closed for a new try.
    void Fail(const std::string& reason);

    std::string file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    bool warned_ = false;
};

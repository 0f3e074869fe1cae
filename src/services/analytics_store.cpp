/*
 * Keeps usage events in a local SQLite table, one transaction for each event. Both SendCustomEvent
 * forms end in Store, which opens the database when first needed and keeps the connection and the
 * prepared insert for later events. A failure on that path goes through Fail, which drops the
 * event and closes the connection, so the next event starts afresh with Open. ReadAll stands apart
 * and reads over its own read-only connection.
 */
#include "services/analytics_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/platform/log.h"

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " name TEXT NOT NULL,"
    " parameters TEXT NOT NULL,"
    " time TEXT NOT NULL)";
// SQLite stamps the time itself, in UTC, with seconds to three decimals.
constexpr const char* kInsert =
    "INSERT INTO events (name, parameters, time) VALUES (?1, ?2, strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))";
// AUTOINCREMENT ids grow and are not reused, so this is the order of storing.
constexpr const char* kSelect = "SELECT id, name, parameters, time FROM events ORDER BY id";
// Long enough to wait out a reader's short lock, short enough not to stall a frame noticeably.
constexpr int kBusyMilliseconds = 50;

std::string Column(sqlite3_stmt* s, int i) {
    const unsigned char* text = sqlite3_column_text(s, i);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}
}  // namespace

AnalyticsStore::AnalyticsStore(std::string dbFile) : file_(std::move(dbFile)) {
    if (engine::Engine* e = engine::Engine::TryCurrent(); e && !e->settings().GetString(uploadUrlKey).empty())
        engine::Log::Info(std::string("The setting ") + uploadUrlKey +
                          " is ignored: this build keeps usage events on this machine only, in " + file_);
}

AnalyticsStore::~AnalyticsStore() { Close(); }

std::string AnalyticsStore::FileIn(const std::string& dataDir) {
    // An empty folder gives an empty name, which Open refuses, instead of a file in the working
    // directory.
    return dataDir.empty() ? std::string() : (std::filesystem::path(dataDir) / fileName).string();
}

bool AnalyticsStore::Enabled() {
    engine::Engine* e = engine::Engine::TryCurrent();
    // A missing setting counts as 1, so events are kept unless 0 is stored; they are also kept
    // when no engine is running.
    return !e || e->settings().GetInt(enabledKey, 1) != 0;
}

void AnalyticsStore::SendCustomEvent(const std::string& name) {
    if (Enabled()) Store(name, "{}");
}

void AnalyticsStore::SendCustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    if (!Enabled()) return;
    // Made an object explicitly, so an empty map is written as "{}" and not as "null".
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : parameters) object[key] = value;
    // Texts that are not UTF-8 are kept with replacement characters rather than refused.
    Store(name, object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AnalyticsStore::Store(const std::string& name, const std::string& parameters) {
    if (!Open()) return;
    // IMMEDIATE takes the write lock here, so a database still busy after the timeout fails before
    // anything is inserted.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return Fail(sqlite3_errmsg(db_));
    sqlite3_reset(insert_);
    sqlite3_bind_text(insert_, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 2, parameters.c_str(), static_cast<int>(parameters.size()), SQLITE_TRANSIENT);
    const bool inserted = sqlite3_step(insert_) == SQLITE_DONE;
    // Copied at once, because the reset and the ROLLBACK below can replace the connection's last
    // message.
    const std::string error = inserted ? std::string() : sqlite3_errmsg(db_);
    sqlite3_reset(insert_);
    if (!inserted) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return Fail(error);
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string commitError = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return Fail(commitError);
    }
    // A stored event arms the warning again, so each run of failures is logged once.
    warned_ = false;
}

bool AnalyticsStore::Open() {
    // An open handle means the setup below was completed, since each failure there closes it
    // through Fail.
    if (db_) return true;
    if (file_.empty()) {
        Fail("there is none");
        return false;
    }
    {
        // The data folder is made on first use (settings make it on their first save).
        std::error_code ec;
        // A folder that cannot be made is not reported here; the open below then fails and gives
        // the reason.
        const auto folder = std::filesystem::path(file_).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    }
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails; it carries the message, and
        // Fail closes it.
        Fail(db_ ? sqlite3_errmsg(db_) : "out of memory");
        return false;
    }
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    // The journal mode answers with a row; anything but "wal" means the file is not usable.
    std::string mode;
    const auto keepMode = [](void* out, int, char** values, char**) {
        if (values && values[0]) *static_cast<std::string*>(out) = values[0];
        return 0;
    };
    // The order matters: the insert can be prepared only once its table exists. The chain stops at
    // the first failure, so the message read below belongs to that step.
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL", keepMode, &mode, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kInsert, -1, &insert_, nullptr) != SQLITE_OK) {
        Fail(sqlite3_errmsg(db_));
        return false;
    }
    if (mode != "wal") {
        Fail("the database cannot keep a write-ahead log (journal mode '" + mode + "')");
        return false;
    }
    return true;
}

void AnalyticsStore::Close() {
    // The statement is finalized before its connection closes. Both calls accept null, so Close
    // works after a half-finished Open and when repeated.
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void AnalyticsStore::Fail(const std::string& reason) {
    if (!warned_)
        engine::Log::Warning("A usage event could not be stored in " + (file_.empty() ? "the user's data folder" : file_) +
                             " and was dropped: " + reason);
    warned_ = true;
    // Closing last keeps the connection alive while the reason is logged, and makes the next event
    // try a full Open.
    Close();
}

std::vector<StoredEvent> AnalyticsStore::ReadAll(const std::string& dbFile) {
    std::vector<StoredEvent> events;
    std::error_code ec;
    // Leaving early keeps a file that does not exist yet from being reported as unreadable.
    if (dbFile.empty() || !std::filesystem::exists(dbFile, ec)) return events;  // nothing stored yet
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    const auto warn = [&](const char* reason) {
        engine::Log::Warning("The usage events in " + dbFile + " cannot be read: " + reason);
    };
    if (sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        warn(db ? sqlite3_errmsg(db) : "out of memory");
    } else if (sqlite3_busy_timeout(db, 1000); sqlite3_prepare_v2(db, kSelect, -1, &select, nullptr) != SQLITE_OK) {
        warn(sqlite3_errmsg(db));
    } else {
        int rc;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW)
            events.push_back({sqlite3_column_int64(select, 0), Column(select, 1), Column(select, 2), Column(select, 3)});
        // The loop also ends on an error. The rows read up to then are still returned, with a
        // warning.
        if (rc != SQLITE_DONE) warn(sqlite3_errmsg(db));
    }
    // Reached on every path past the open, since a handle must be closed even after a failed open;
    // a null statement is ignored.
    sqlite3_finalize(select);
    sqlite3_close_v2(db);
    return events;
}

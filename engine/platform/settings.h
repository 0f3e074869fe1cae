#pragma once
// Settings: the stored settings, one JSON file ("settings.json") in the user's data folder.
//
//   HasKey / GetInt / GetFloat / GetString / SetInt / SetFloat / SetString / DeleteKey
//   Save   writes atomically (WriteFileAtomically: a temporary file created exclusively, never
//          through a link, flushed and synced, renamed over the old one, then the folder
//          synced). A failed save is logged, returns false, and leaves the previous file as it
//          was.
// A corrupt or unreadable file (damaged JSON, not a regular file, more than kMaxFileBytes) is
// moved aside under a name of its own (".corrupt", then ".corrupt.2"…) with a warning naming
// it, and the settings start empty. Values of another type read as the default; whole
// numbers outside an int's range are kept as numbers.

#include <cstddef>
#include <map>
#include <string>
#include <variant>

namespace engine {

class Settings {
public:
    /// A settings file of megabytes is damage, not settings.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    /// Reads `dataDir`/settings.json when it exists. An empty folder keeps the settings in memory.
    explicit Settings(std::string dataDir);

    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int value) { values_[key] = value; }
    void SetFloat(const std::string& key, float value) { values_[key] = value; }
    void SetString(const std::string& key, std::string value) { values_[key] = std::move(value); }
    void DeleteKey(const std::string& key) { values_.erase(key); }
    bool Save();

    const std::string& file() const { return file_; }
    const std::string& dataDir() const { return dataDir_; }

private:
    using Value = std::variant<int, float, std::string>;
    void Load();

    std::string dataDir_;
    std::string file_;
    std::map<std::string, Value> values_;
};

}  // namespace engine

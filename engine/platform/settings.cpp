/*
 * Keeps typed values in memory, filled from a JSON file on construction and written back when Save
 * is called. Setters change memory alone, so changes not saved are lost with the object. Each
 * value remembers whether it is an int, a float or text, and a getter answers only for its own
 * type. A file that cannot be read or parsed is renamed out of the way, so a later Save does not
 * replace it.
 */
#include "engine/platform/settings.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/file_io.h"
#include "engine/platform/log.h"

namespace engine {
namespace fs = std::filesystem;

Settings::Settings(std::string dataDir) : dataDir_(std::move(dataDir)) {
    // With no folder, file_ stays empty, which Save takes as the sign to write nothing and report
    // success.
    if (dataDir_.empty()) return;
    file_ = (fs::path(dataDir_) / "settings.json").string();
    Load();
}

int Settings::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

// Ints are not converted: a file holding 2 gives an int, and GetFloat returns the fallback for it,
// while 2.0 is read as a float.
float Settings::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

void Settings::Load() {
    FileRead read = ReadFileLimited(file_, kMaxFileBytes);
    // No file yet is the normal first start, so there is no warning and nothing to move.
    if (read.missing) return;
    std::string problem = read.problem;
    if (read.bytes) {
        try {
            auto doc = nlohmann::json::parse(*read.bytes);
            if (!doc.is_object()) throw std::runtime_error("the document is not a JSON object");
            for (auto& [key, v] : doc.items()) {
                // Whole numbers within an int's range are ints, others numbers (2^64 − 1 is
                // compared unsigned, so it cannot pass for −1).
                const bool intRange = v.is_number_integer() &&
                                      (v.is_number_unsigned() ? v.get<std::uint64_t>() <= INT32_MAX
                                                              : v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX);
                // The order of the branches matters: 2147483647 is stored as an int, 2147483648
                // fails the range test and goes on to be stored as a float, and 1e39 is ignored
                // with a warning.
                if (intRange)
                    values_[key] = v.get<int>();
                else if (v.is_number() && std::abs(v.get<double>()) > std::numeric_limits<float>::max())
                    // Converting it would be undefined, and the infinity it gives is saved as null.
                    Log::Warning("Settings " + file_ + ": the value of '" + key + "' is ignored (too large a number)");
                else if (v.is_number())
                    values_[key] = static_cast<float>(v.get<double>());
                else if (v.is_string())
                    values_[key] = v.get<std::string>();
                else
                    Log::Warning("Settings " + file_ + ": the value of '" + key + "' is ignored (not a number or text)");
            }
        } catch (const std::exception& ex) {
            // Drops whatever was stored before the exception, so the settings are not left half
            // read.
            values_.clear();
            problem = ex.what();
        }
    }
    if (problem.empty()) return;
    // Each damaged file gets a name of its own, so an earlier one set aside is never lost.
    const std::string aside = SetAsideName(file_, ".corrupt");
    std::error_code ec;
    fs::rename(file_, aside, ec);
    Log::Warning("Settings file " + file_ + " is unusable (" + problem + "); it was moved to " + aside +
                 (ec ? " (the move failed: " + ec.message() + ")" : "") + " and the settings start empty");
}

bool Settings::Save() {
    if (file_.empty()) return true;
    nlohmann::json doc = nlohmann::json::object();
    // Writing each value in its stored type lets it come back as the same type: a float 2 is
    // written as 2.0, not 2.
    for (auto& [key, v] : values_) std::visit([&doc, &key = key](auto& x) { doc[key] = x; }, v);
    const std::string text = doc.dump(2) + "\n";

    std::error_code ec;
    // The error code is not looked at, since a folder that could not be made shows up as the
    // problem of the write below.
    fs::create_directories(dataDir_, ec);
    // Mode 0600 lets only the file's owner read and write it.
    const std::string problem = WriteFileAtomically(file_, text, 0600);
    if (problem.empty()) return true;
    Log::Error("Settings could not be saved to " + file_ + ": " + problem + "; the previous file is kept");
    return false;
}

}  // namespace engine

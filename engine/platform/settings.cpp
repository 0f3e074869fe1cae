#include "engine/platform/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/log.h"

namespace engine {
namespace fs = std::filesystem;

Settings::Settings(std::string dataDir) : dataDir_(std::move(dataDir)) {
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
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    std::string problem;
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        problem = "it cannot be read";
    } else {
        std::stringstream text;
        text << in.rdbuf();
        try {
            auto doc = nlohmann::json::parse(text.str());
            if (!doc.is_object()) throw std::runtime_error("the document is not a JSON object");
            for (auto& [key, v] : doc.items()) {
                if (v.is_number_integer() && v.get<long long>() >= INT32_MIN && v.get<long long>() <= INT32_MAX)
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
            values_.clear();
            problem = ex.what();
        }
    }
    if (problem.empty()) return;
    const std::string aside = file_ + ".corrupt";
    fs::rename(file_, aside, ec);
    Log::Warning("Settings file " + file_ + " is unusable (" + problem + "); it was moved to " + aside +
                 (ec ? " (the move failed: " + ec.message() + ")" : "") + " and the settings start empty");
}

bool Settings::Save() {
    if (file_.empty()) return true;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, v] : values_) std::visit([&doc, &key = key](auto& x) { doc[key] = x; }, v);
    const std::string text = doc.dump(2) + "\n";

    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    const std::string tmp = file_ + ".tmp";
    auto fail = [&](const std::string& what) {
        Log::Error("Settings could not be saved to " + file_ + ": " + what + "; the previous file is kept");
        ::unlink(tmp.c_str());
        return false;
    };
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail(std::strerror(errno));
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return fail(std::strerror(err));
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        return fail(std::strerror(err));
    }
    if (::close(fd) != 0) return fail(std::strerror(errno));
    if (::rename(tmp.c_str(), file_.c_str()) != 0) return fail(std::strerror(errno));
    if (int dir = ::open(dataDir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace engine

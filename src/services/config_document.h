#pragma once
// ConfigDocument: a JSON object among the packaged resources ("Config/ads", "Config/courses",
// "Config/rate_box"), read and checked where it enters.
//
//   Load        the document's object; std::nullopt, with an error naming the file and the
//               fault, when it is missing, malformed or not an object
//   Text        a member that must be a text; the fallback, with an error naming the file and
//               the member, when it is missing or of another type

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class ConfigDocument {
public:
    static std::optional<ConfigDocument> Load(const std::string& path);

    const std::string& path() const { return path_; }
    const nlohmann::json& json() const { return json_; }
    std::string Text(const std::string& member, const std::string& fallback = "") const;
    /// Logs "<path>: <fault>" as an error.
    void Report(const std::string& fault) const;

private:
    ConfigDocument(std::string path, nlohmann::json json) : path_(std::move(path)), json_(std::move(json)) {}
    std::string path_;
    nlohmann::json json_;
};

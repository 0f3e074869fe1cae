/*
 * Parses a packaged resource into a JSON object and hands out its members. Each failure in Load
 * ends in std::nullopt, so a ConfigDocument that exists holds an object that can be searched by
 * member name. A fault in one member goes through Report and leaves the rest of the document
 * usable.
 */
#include "services/config_document.h"

#include "engine/core/engine.h"
#include "engine/platform/log.h"

std::optional<ConfigDocument> ConfigDocument::Load(const std::string& path) {
    const auto text = engine::Engine::Current().resources().LoadText(path);
    if (!text) return std::nullopt;  // the resources have said it is missing
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& ex) {
        // The library's text starts with its own tag in brackets; the rest names line and column.
        std::string what = ex.what();
        // Skips the bracket and the space after it; a text without "] " is logged whole.
        if (const auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
        engine::Log::Error(path + ": not a JSON document: " + what);
        return std::nullopt;
    }
    if (!json.is_object()) {
        engine::Log::Error(path + ": the document must be a JSON object");
        return std::nullopt;
    }
    return ConfigDocument(path, std::move(json));
}

std::string ConfigDocument::Text(const std::string& member, const std::string& fallback) const {
    const auto it = json_.find(member);
    if (it == json_.end()) {
        Report("\"" + member + "\" is missing");
        return fallback;
    }
    if (!it->is_string()) {
        Report("\"" + member + "\" must be a text");
        return fallback;
    }
    return it->get<std::string>();
}

void ConfigDocument::Report(const std::string& fault) const { engine::Log::Error(path_ + ": " + fault); }

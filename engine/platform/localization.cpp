#include "engine/platform/localization.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/log.h"
#include "engine/platform/resources.h"
#include "engine/platform/settings.h"

namespace engine {

void Localization::Load(const Resources& resources) {
    languages_.clear();
    for (const ResourceEntry& entry : resources.List("Localization", {".json"})) {
        const auto bytes = Resources::ReadFile(entry.file);  // a regular file of bounded size, or named
        if (!bytes) continue;
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        if (auto lang = ReadPhraseFile(text, entry.file, entry.name)) AddLanguage(std::move(*lang));
    }
}

std::optional<Localization::Language> Localization::ReadPhraseFile(std::string_view text, const std::string& file,
                                                                   const std::string& defaultName) {
    try {
        auto doc = nlohmann::json::parse(text);
        Language lang;
        lang.name = doc.value("language", defaultName);
        lang.code = doc.value("code", "");
        const auto& phrases = doc.at("phrases");
        for (auto& [key, value] : phrases.items()) {
            if (!value.is_string()) {
                Log::Warning("Phrase file " + file + ": phrase '" + key + "' is not text and is ignored");
                continue;
            }
            lang.phrases[key] = value.get<std::string>();
        }
        return lang;
    } catch (const nlohmann::json::parse_error& ex) {
        Log::Error("Phrase file " + file + " is malformed at byte " + std::to_string(ex.byte) + " (" + ex.what() +
                   "); the language is skipped");
    } catch (const std::exception& ex) {
        Log::Error("Phrase file " + file + " is malformed (" + std::string(ex.what()) + "); the language is skipped");
    }
    return std::nullopt;
}

void Localization::AddLanguage(Language language) {
    auto it = std::find_if(languages_.begin(), languages_.end(), [&](auto& l) { return l.name == language.name; });
    if (it != languages_.end())
        *it = std::move(language);
    else
        languages_.push_back(std::move(language));
}

void Localization::ChooseLanguage(const std::string& asked, const Settings& settings,
                                  const std::vector<std::string>& preferredLocales) {
    auto known = [&](const std::string& name) {
        return std::any_of(languages_.begin(), languages_.end(), [&](auto& l) { return l.name == name; });
    };
    if (!asked.empty()) {
        if (known(asked)) {
            current_ = asked;
            return;
        }
        Log::Warning("Language '" + asked + "' has no phrase file; choosing another");
    }
    if (std::string stored = settings.GetString("language"); !stored.empty() && known(stored)) {
        current_ = stored;
        return;
    }
    for (const std::string& locale : preferredLocales) {
        const std::string code = locale.substr(0, locale.find_first_of("-_"));
        for (auto& l : languages_)
            if (!l.code.empty() && l.code == code) {
                current_ = l.name;
                return;
            }
    }
    current_ = "English";
}

bool Localization::SetLanguage(const std::string& name) {
    if (std::none_of(languages_.begin(), languages_.end(), [&](auto& l) { return l.name == name; })) {
        Log::Warning("Language '" + name + "' has no phrase file");
        return false;
    }
    current_ = name;
    return true;
}

const Localization::Language* Localization::Current() const {
    for (auto& l : languages_)
        if (l.name == current_) return &l;
    return nullptr;
}

std::string Localization::Text(const std::string& key) const {
    const Language* l = Current();
    if (!l) return {};
    auto it = l->phrases.find(key);
    return it == l->phrases.end() ? std::string() : it->second;
}

bool Localization::HasPhrase(const std::string& key) const {
    const Language* l = Current();
    return l && l->phrases.count(key) != 0;
}

std::vector<std::string> Localization::languageNames() const {
    std::vector<std::string> out;
    for (auto& l : languages_) out.push_back(l.name);
    return out;
}

}  // namespace engine

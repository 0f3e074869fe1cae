/*
 * Turns JSON phrase files into a list of languages, picks one of them as current and looks up
 * texts by key. Load fills the list, ChooseLanguage or SetLanguage then records the current
 * language by name, and Text reads from it, turning to the fallback language for what it lacks.
 * Bad files and entries are logged and skipped, so one broken file does not stop the others from
 * loading.
 */
#include "engine/platform/localization.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/log.h"
#include "engine/platform/resources.h"
#include "engine/platform/settings.h"

namespace engine {

// Starts from an empty list but leaves current_ as it was. Pointers obtained from Find before this
// call are no longer valid.
void Localization::Load(const Resources& resources) {
    languages_.clear();
    for (const ResourceEntry& entry : resources.List("Localization", {".json"})) {
        const auto bytes = Resources::ReadFile(entry.file);  // a regular file of bounded size, or named
        if (!bytes) continue;
        // A view, not a copy: `bytes` has to outlive the parsing, which it does within this pass
        // of the loop.
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        if (auto lang = ReadPhraseFile(text, entry.path, entry.name)) {
            lang->file = entry.path;
            AddLanguage(std::move(*lang));
        }
    }
    // Runs after the loop because the fallback may be listed after the languages compared with it.
    CheckAgainstFallback();
}

void Localization::CheckAgainstFallback() const {
    if (!Find(fallbackLanguage)) {
        Log::Error("Localization/" + fallbackLanguage + ".json is missing or unreadable; phrases a language lacks stay empty");
        return;
    }
    for (const Language& l : languages_) {
        if (l.name == fallbackLanguage) continue;
        for (const std::string& key : MissingPhrases(l.name))
            Log::Warning("Phrase file " + l.file + " lacks the phrase '" + key + "'; " + fallbackLanguage + " is shown");
    }
}

// An empty result can also mean that the language or the fallback is not loaded. Only keys are
// compared, so an empty text counts as present, and phrases the fallback lacks are not reported.
std::vector<std::string> Localization::MissingPhrases(const std::string& name) const {
    std::vector<std::string> missing;
    const Language* l = Find(name);
    const Language* fallback = Find(fallbackLanguage);
    if (!l || !fallback) return missing;
    for (const auto& [key, text] : fallback->phrases)
        if (!l->phrases.count(key)) missing.push_back(key);
    return missing;
}

std::optional<Localization::Language> Localization::ReadPhraseFile(std::string_view text, const std::string& file,
                                                                   const std::string& defaultName) {
    // For example, {"phrases": {"ok": "OK", "n": 3}} with the default name "en" gives language
    // "en" with an empty code and the single phrase "ok"; "n" is warned about. A missing
    // "phrases", or a "language" that is not text, throws and loses the whole file.
    try {
        auto doc = nlohmann::json::parse(text);
        Language lang;
        lang.name = doc.value("language", defaultName);
        lang.code = doc.value("code", "");
        const auto& phrases = doc.at("phrases");
        if (!phrases.is_object()) throw std::runtime_error("\"phrases\" must be an object of texts by key");
        for (auto& [key, value] : phrases.items()) {
            if (!value.is_string()) {
                Log::Warning("Phrase file " + file + ": phrase '" + key + "' is not text and is ignored");
                continue;
            }
            lang.phrases[key] = value.get<std::string>();
        }
        return lang;
    } catch (const nlohmann::json::parse_error& ex) {
        // parse_error derives from std::exception, so its handler has to come first to report the
        // byte position.
        Log::Error("Phrase file " + file + " is malformed at byte " + std::to_string(ex.byte) + " (" + ex.what() +
                   "); the language is skipped");
    } catch (const std::exception& ex) {
        Log::Error("Phrase file " + file + " is malformed (" + std::string(ex.what()) + "); the language is skipped");
    }
    return std::nullopt;
}

// A language of the same name is replaced whole, without merging phrases, and keeps its place in
// the list. That place matters where two languages share a code, as ChooseLanguage takes the
// first.
void Localization::AddLanguage(Language language) {
    auto it = std::find_if(languages_.begin(), languages_.end(), [&](auto& l) { return l.name == language.name; });
    if (it != languages_.end())
        *it = std::move(language);
    else
        languages_.push_back(std::move(language));
}

// Tries the asked language, the stored one, the preferred locales and finally the fallback, which
// is set even if it is not loaded. The choice is not written back to the settings.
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
        // Keeps the part before the first separator: "de-AT" and "de_AT" both give "de", and a
        // plain "de" stays whole. The comparison with a language's code is case-sensitive.
        const std::string code = locale.substr(0, locale.find_first_of("-_"));
        // Locales form the outer loop, so their order outranks that of the languages.
        for (auto& l : languages_)
            if (!l.code.empty() && l.code == code) {
                current_ = l.name;
                return;
            }
    }
    current_ = fallbackLanguage;
}

// An unknown name leaves the current language unchanged.
bool Localization::SetLanguage(const std::string& name) {
    if (std::none_of(languages_.begin(), languages_.end(), [&](auto& l) { return l.name == name; })) {
        Log::Warning("Language '" + name + "' has no phrase file");
        return false;
    }
    current_ = name;
    return true;
}

const Localization::Language* Localization::Find(const std::string& name) const {
    for (auto& l : languages_)
        if (l.name == name) return &l;
    return nullptr;
}

std::string Localization::Text(const std::string& key) const {
    // A phrase that is present but empty is returned as it is; only an absent key leads to the
    // fallback.
    if (const Language* l = Current())
        if (auto it = l->phrases.find(key); it != l->phrases.end()) return it->second;
    const Language* fallback = Find(fallbackLanguage);
    if (fallback && fallback->name != current_)
        if (auto it = fallback->phrases.find(key); it != fallback->phrases.end()) return it->second;  // Load named the lack
    return {};
}

// Looks in the current language alone, so it can be false for a key whose text Text still finds in
// the fallback.
bool Localization::HasPhrase(const std::string& key) const {
    const Language* l = Current();
    return l && l->phrases.count(key) != 0;
}

// Also empty when the phrase file gave no code.
std::string Localization::languageCode() const {
    const Language* l = Current();
    return l ? l->code : std::string();
}

std::vector<std::string> Localization::languageNames() const {
    std::vector<std::string> out;
    for (auto& l : languages_) out.push_back(l.name);
    return out;
}

}  // namespace engine

#pragma once
// Localization: phrase files "Localization/<Language>.json" among the resources, each
//   { "language": "English", "code": "en", "phrases": { "HelpLink": "https://…", … } }
//
//   Text(key)          the current language's text; English's when the current language lacks
//                      the phrase; the empty text when no language has it
//   languageName()     the current language's name ("English", "Chinese"); languageCode() its code
//   ReadPhraseFile     one phrase file's text -> its language (what Load does with each file)
//   ChooseLanguage     the command line's choice, else the stored setting "language", else the
//                      system's preferred languages (by code), else English
//   MissingPhrases     the keys of English that a language lacks (the phrase-file check)
// A malformed phrase file is reported with its path and position, and that language is skipped.
// Load checks every language against English and names the file and each key it lacks.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources;
class Settings;

class Localization {
public:
    struct Language {
        std::string name;
        std::string code;
        std::map<std::string, std::string> phrases;
        std::string file;  ///< where it was read from ("" for a language added in code)
    };

    void Load(const Resources& resources);
    /// The language of one phrase file's text; std::nullopt, with an error naming `file`, when
    /// the text is malformed. `defaultName` stands for a missing "language".
    static std::optional<Language> ReadPhraseFile(std::string_view text, const std::string& file,
                                                  const std::string& defaultName);
    void ChooseLanguage(const std::string& asked, const Settings& settings, const std::vector<std::string>& preferredLocales);
    /// Makes the language current by name (exact); false (and a warning) when it is unknown.
    bool SetLanguage(const std::string& name);
    /// Adds or replaces a language (tests, and phrase files read from elsewhere).
    void AddLanguage(Language language);

    std::string Text(const std::string& key) const;
    /// Whether the current language itself has the phrase (no English fallback).
    bool HasPhrase(const std::string& key) const;
    /// The phrases of language `name`; nullptr when it is unknown.
    const std::map<std::string, std::string>* Phrases(const std::string& name) const {
        const Language* l = Find(name);
        return l ? &l->phrases : nullptr;
    }
    /// The keys of English that language `name` lacks, in key order (empty when it is unknown).
    std::vector<std::string> MissingPhrases(const std::string& name) const;
    const std::string& languageName() const { return current_; }
    /// The current language's code ("fr"); "" when it has none.
    std::string languageCode() const;
    std::vector<std::string> languageNames() const;

    static inline const std::string fallbackLanguage = "English";

private:
    const Language* Find(const std::string& name) const;
    const Language* Current() const { return Find(current_); }
    void CheckAgainstFallback() const;
    std::vector<Language> languages_;
    std::string current_ = fallbackLanguage;
};

}  // namespace engine

#pragma once
// Localization: phrase files "Localization/<Language>.json" among the resources, each
//   { "language": "English", "code": "en", "phrases": { "HelpLink": "https://…", … } }
//
//   Text(key)          the current language's text; the empty text when the phrase is missing
//   languageName()     the current language's name ("English", "Chinese")
//   ReadPhraseFile     one phrase file's text -> its language (what Load does with each file)
//   ChooseLanguage     the command line's choice, else the stored setting "language", else the
//                      system's preferred languages (by code), else English
// A malformed phrase file is reported with its path and position, and that language is skipped.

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
    bool HasPhrase(const std::string& key) const;
    const std::string& languageName() const { return current_; }
    std::vector<std::string> languageNames() const;

private:
    const Language* Current() const;
    std::vector<Language> languages_;
    std::string current_ = "English";
};

}  // namespace engine

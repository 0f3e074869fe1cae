// Phrase files: lookups, missing phrases, language choice, malformed files skipped.
#include <gmock/gmock.h>

#include <fstream>

#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;
using testing_support::TempDir;

// Writes small phrase files into a temporary resource folder, restarts the engine on it, and
// checks the texts, the language chosen and the messages logged. The constructor makes an English
// file, a Chinese one without HelpLink and one that does not parse. Tests that change the files do
// so before Restart, which takes the folder and, where given, the language asked for.
class LocalizationTest : public EngineTest {
protected:
    LocalizationTest() {
        std::filesystem::create_directories(res_.path() / "Localization");
        Write("English.json", R"({"language": "English", "code": "en", "phrases": {"Variant": "Variant ", "HelpLink": "https://example.org/en"}})");
        Write("Chinese.json", R"({"language": "Chinese", "code": "zh", "phrases": {"Variant": "指法 "}})");
        Write("Broken.json", "{\"language\": \"Broken\", \"phrases\": {\"a\": }");
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is closed and complete when the statement ends.
        std::ofstream(res_.path() / "Localization" / name) << text;
    }
    TempDir res_;
};

TEST_F(LocalizationTest, MissingPhraseIsEmptyText) {
    Restart(res_.str());
    auto& l = engine().localization();
    EXPECT_EQ(l.languageName(), "English");
    EXPECT_EQ(l.Text("Variant"), "Variant ");
    EXPECT_EQ(l.Text("NoSuchPhrase"), "");
    EXPECT_FALSE(l.HasPhrase("NoSuchPhrase"));
}

TEST_F(LocalizationTest, APhraseALanguageLacksShowsEnglishAndIsReportedWithFileAndKey) {
    Restart(res_.str(), "Chinese");
    auto& l = engine().localization();
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "Localization/Chinese.json lacks the phrase 'HelpLink'"));
    EXPECT_THAT(l.MissingPhrases("Chinese"), ::testing::ElementsAre("HelpLink"));
    EXPECT_EQ(l.Text("Variant"), "指法 ");
    EXPECT_EQ(l.Text("HelpLink"), "https://example.org/en");
    // HasPhrase answers for the chosen language itself, so it stays false although Text has just
    // returned the English phrase.
    EXPECT_FALSE(l.HasPhrase("HelpLink"));
    EXPECT_EQ(l.Text("NoSuchPhrase"), "");
}

TEST_F(LocalizationTest, WithoutEnglishAMissingPhraseStaysEmptyAndTheLackIsReported) {
    // With this file gone nothing can stand in for HelpLink, so its text is empty, while Chinese
    // still loads with its own phrases.
    std::filesystem::remove(res_.path() / "Localization" / "English.json");
    Restart(res_.str(), "Chinese");
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "Localization/English.json is missing"));
    EXPECT_EQ(engine().localization().Text("HelpLink"), "");
    EXPECT_EQ(engine().localization().Text("Variant"), "指法 ");
}

TEST_F(LocalizationTest, PhrasesThatAreNotAnObjectSkipTheLanguage) {
    // This parses as JSON, but the phrases are an array instead of keys with texts, so Odd is not
    // listed at all.
    Write("Odd.json", R"({"language": "Odd", "phrases": ["Variant"]})");
    Restart(res_.str());
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "Localization/Odd.json is malformed"));
    EXPECT_THAT(engine().localization().languageNames(), ::testing::UnorderedElementsAre("English", "Chinese"));
}

TEST_F(LocalizationTest, MalformedFileIsReportedWithPathAndPositionAndSkipped) {
    Restart(res_.str());
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "Broken.json is malformed at byte"));
    EXPECT_THAT(engine().localization().languageNames(), ::testing::UnorderedElementsAre("English", "Chinese"));
}

TEST_F(LocalizationTest, LanguageComesFromCommandLineThenSettingThenSystemThenEnglish) {
    struct Case {
        std::string asked, stored;
        std::vector<std::string> locales;
        std::string expected;
    };
    // A source that names no available language passes the choice on: with fr and zh_CN the first
    // locale matches nothing and the second leads to Chinese, while Klingon with nothing else to
    // go by ends at English.
    for (const Case& c : {Case{"Chinese", "English", {"en_US"}, "Chinese"}, Case{"", "Chinese", {"en_US"}, "Chinese"},
                          Case{"", "", {"zh-Hans"}, "Chinese"}, Case{"", "", {"fr", "zh_CN"}, "Chinese"},
                          Case{"", "", {"fr"}, "English"}, Case{"Klingon", "", {}, "English"}}) {
        {
            Settings s(data_.str());
            // The cases share data_, so a language saved by an earlier case would otherwise decide
            // the later ones that store none.
            s.DeleteKey("language");
            if (!c.stored.empty()) s.SetString("language", c.stored);
            s.Save();
        }
        platform_.preferredLocales = c.locales;
        Restart(res_.str(), c.asked);
        EXPECT_EQ(engine().localization().languageName(), c.expected) << c.asked << "/" << c.stored;
    }
}

}  // namespace

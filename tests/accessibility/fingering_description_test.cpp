// The words for a fingering, in the shipped phrases of two languages.

#include <gtest/gtest.h>

#include <cstdlib>

#include "accessibility/fingering_description.h"
#include "engine/platform/localization.h"
#include "engine/platform/resources.h"

namespace {

// Drives DescribeFingering with the real phrase tables and compares whole sentences, so a change
// to a shipped phrase or to the choice of phrase shows up here. SetUp loads the tables before each
// test. Describe then switches the language and hands the formatter a lookup into the same
// Localization object, so the language must be set before the call. FillPhrase is tested apart,
// without the fixture.
class FingeringDescription : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty variable counts as unset, so the path built into the test is used in both
        // cases.
        const char* env = std::getenv("VENTAGE_RESOURCES");
        resources_.SetRoot(env && *env ? env : VENTAGE_DEFAULT_RESOURCES);
        localization_.Load(resources_);
    }
    std::string Describe(const std::string& language, const std::string& note, const std::string& holes) {
        // EXPECT is used because ASSERT cannot return from a function with a result; after a
        // failed switch the description is still made and compared.
        EXPECT_TRUE(localization_.SetLanguage(language));
        return DescribeFingering(note, holes, [this](const std::string& key) { return localization_.Text(key); });
    }
    engine::Resources resources_;
    engine::Localization localization_;
};

TEST_F(FingeringDescription, TellsEachHoleStringInEnglishAndGerman) {
    // The strings count holes from 0 while the sentences count from 1: "0 2 3 4 5" lacks index 1,
    // so hole 2 is the open one. The short "other five" forms apply only when no hole is half
    // closed.
    struct Case {
        std::string holes, english, german;
    } cases[] = {
        {"0 1 2 3 4 5", "D5: all six holes closed", "D5: alle sechs Löcher geschlossen"},
        {"", "D5: all holes open", "D5: alle Löcher offen"},
        {"1 2 3 4 5", "D5: top hole open, the other five closed", "D5: oberstes Loch offen, die anderen fünf geschlossen"},
        {"0 1 2 3 4", "D5: bottom hole open, the other five closed", "D5: unterstes Loch offen, die anderen fünf geschlossen"},
        {"0 2 3 4 5", "D5: hole 2 open, the other five closed", "D5: Loch 2 offen, die anderen fünf geschlossen"},
        {"0", "D5: top hole closed, the other five open", "D5: oberstes Loch geschlossen, die anderen fünf offen"},
        {"0 1 2 3 4 5h", "D5: holes 1, 2, 3, 4, 5 closed; hole 6 half closed",
         "D5: Löcher 1, 2, 3, 4, 5 geschlossen; Loch 6 halb geschlossen"},
        {"0 1h", "D5: hole 1 closed; hole 2 half closed; holes 3, 4, 5, 6 open",
         "D5: Loch 1 geschlossen; Loch 2 halb geschlossen; Löcher 3, 4, 5, 6 offen"},
        {"0h", "D5: hole 1 half closed; holes 2, 3, 4, 5, 6 open", "D5: Loch 1 halb geschlossen; Löcher 2, 3, 4, 5, 6 offen"},
        // Closed wins over half closed; "10" is a half hole 1 (the second hole).
        {"4h 4", "D5: hole 5 closed, the other five open", "D5: Loch 5 geschlossen, die anderen fünf offen"},
        {"10", "D5: hole 2 half closed; holes 1, 3, 4, 5, 6 open", "D5: Loch 2 halb geschlossen; Löcher 1, 3, 4, 5, 6 offen"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe("English", "D5", c.holes), c.english) << '"' << c.holes << '"';
        EXPECT_EQ(Describe("German", "D5", c.holes), c.german) << '"' << c.holes << '"';
    }
}

// A string off the grammar names no hole it cannot: a bad token is skipped, never read past.
TEST_F(FingeringDescription, SkipsTokensOffTheGrammar) {
    // Only the 0 counts here: the double space adds nothing, x is no number, and 9 and 7h lie
    // beyond the last index, 5.
    EXPECT_EQ(Describe("English", "A5", "0  x 9 7h"), "A5: top hole closed, the other five open");
    EXPECT_EQ(Describe("Chinese", "2", "1 2 3 4 5"), "2：最上面的孔打开，其余五孔按住");
}

TEST(FillPhrase, ReplacesEveryNumberedMarkAndLeavesOthers) {
    // The text put in for {1} is itself "{1}" and is not filled again; {2} has no value and stays
    // as written.
    EXPECT_EQ(FillPhrase("{0} to {1}, {0} again, {2}", {"a", "{1}"}), "a to {1}, a again, {2}");
}

}  // namespace

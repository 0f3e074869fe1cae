#include "catalogue/naming_convention_property.h"

#include <gtest/gtest.h>

#include "engine/platform/log.h"

namespace {

using engine::LogLevel;

struct NameCase {
    const char* noteName;
    const char* expected;
    int errors;  // "There is no any name for the note" messages expected
};

TEST(NamingConventionProperty, GetNoteNameTakesTheFirstExactMatch) {
    const NamingConventionProperty convention{
        "Solfege", {{"D5", "Re"}, {"C#5", "Do# / Reb"}, {"D5", "second Re"}, {"", "nameless"}}};
    const NameCase cases[] = {
        {"D5", "Re", 0},                // the first of two mappings wins
        {"C#5", "Do# / Reb", 0},        // both spellings, returned whole
        {"", "nameless", 0},            // the empty name is a name like any other
        {"d5", "", 1},                  // letter case counts
        {"D5 ", "", 1},                 // nothing is trimmed
        {"E5", "", 1},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.noteName);
        engine::CapturingSink log;
        EXPECT_EQ(convention.GetNoteName(c.noteName), c.expected);
        EXPECT_EQ(log.Count(LogLevel::Error, "There is no any name for the note"), c.errors);
        EXPECT_EQ(log.Messages().size(), static_cast<std::size_t>(c.errors));
    }
}

TEST(NamingConventionProperty, EmptyConventionFindsNothing) {
    engine::CapturingSink log;
    EXPECT_EQ(NamingConventionProperty{}.GetNoteName("D5"), "");
    EXPECT_EQ(log.Count(LogLevel::Error, "There is no any name for the note"), 1);
}

}  // namespace

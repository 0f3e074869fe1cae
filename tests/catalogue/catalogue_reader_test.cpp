/*
 * JSON texts go through ReadFlutes and ReadNamingConventions, and the records or the exact error
 * text are compared with what is expected. A result carries both records and an error, and a
 * failed read leaves the records empty. The writers are then held to their exact layout, and
 * finally text they wrote is read back to show that the two directions agree.
 */
#include "catalogue/catalogue_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The members in the text are deliberately out of their declared order, since they are found by
// key; only the order of list elements carries over to the records.
TEST(CatalogueReader, ReadsEveryMemberInDocumentOrder) {
    auto result = ReadFlutes(R"([
        {"notesList": [
            {"midiNumber": "74", "audioClipName": "WhistleD_D5", "noteVariants": [
                {"holesIndexes": "0 1 2 3 4 5", "photoName": "Fingering_0_1_2_3_4_5"},
                {"holesIndexes": "", "photoName": "Fingering_open"}],
             "staffNoteName": "D4", "noteName": "D5"},
            {"noteName": "E5"}],
         "fullName": "Tin whistle in D", "fluteName": "WhistleD"},
        {"family": "woodenFlute", "fluteName": "FluteD"}])");
    ASSERT_TRUE(result.ok()) << result.error;
    // Positional initialisers follow the declaration order of the structs, so photoName comes
    // before holesIndexes here although the text has them the other way round. Fields left off the
    // end stay empty.
    std::vector<Flute> expected = {
        {"WhistleD", "Tin whistle in D",
         {{"D5", "D4", {{"Fingering_0_1_2_3_4_5", "0 1 2 3 4 5"}, {"Fingering_open", ""}}, "WhistleD_D5", "74"},
          {"E5", "", {}, "", ""}}},
        {"FluteD", "", {}, "", "woodenFlute"},
    };
    EXPECT_EQ(result.records, expected);

    auto conventions = ReadNamingConventions(
        R"([{"notes": [{"nameByConvention": "Do# / Reb", "name": "C#5"}, {"name": "D5", "nameByConvention": "Re"}],
             "namingConvention": "Solfege"}])");
    ASSERT_TRUE(conventions.ok()) << conventions.error;
    EXPECT_EQ(conventions.records,
              (std::vector<NamingConventionProperty>{{"Solfege", {{"C#5", "Do# / Reb"}, {"D5", "Re"}}}}));
}

// Unknown members are skipped whatever their type, and an empty object still produces a record, so
// positions in the list match the document.
TEST(CatalogueReader, AbsentNullAndUnknownMembersLeaveFieldsEmpty) {
    auto flutes = ReadFlutes(R"([
        {"fluteName": null, "settingsButton": {"x": 1}, "notesList": [
            {"noteName": "D5", "noteVariants": null, "midiNumber": "74", "comment": [1, 2],
             "staffNoteName": null}]},
        {}])");
    ASSERT_TRUE(flutes.ok()) << flutes.error;
    EXPECT_EQ(flutes.records, (std::vector<Flute>{{"", "", {{"D5", "", {}, "", "74"}}}, {}}));

    auto conventions = ReadNamingConventions(R"([{"namingConvention": "English", "notes": [{"name": "D5"},
        {"name": null, "nameByConvention": null, "extra": true}]}, {"notes": null}])");
    ASSERT_TRUE(conventions.ok()) << conventions.error;
    EXPECT_EQ(conventions.records,
              (std::vector<NamingConventionProperty>{{"English", {{"D5", ""}, {"", ""}}}, {}}));

    // An empty array is a valid document. Since a failed read also has no records, only ok() tells
    // the two apart.
    EXPECT_TRUE(ReadFlutes("[]").ok());
    EXPECT_TRUE(ReadFlutes("[]").records.empty());
}

struct WrongTypeCase {
    bool flutes;  // which document
    const char* text;
    const char* error;
};

// Paths count from zero, so /1/notesList/2 is the third note of the second flute. Null is accepted
// as the value of a member but not as an element of a list, and a number is not converted to a
// string, even for midiNumber.
TEST(CatalogueReader, WrongTypeIsAnErrorNamingItsJsonPath) {
    const WrongTypeCase cases[] = {
        {true, R"({"fluteName": "WhistleD"})", "Json/flutes_settings: expected an array, found object"},
        {true, R"([3])", "Json/flutes_settings /0: expected an object, found number 3"},
        {true, R"([{"fluteName": 5}])", "Json/flutes_settings /0/fluteName: expected a string, found number 5"},
        {true, R"([{"notesList": {}}])", "Json/flutes_settings /0/notesList: expected an array, found object"},
        {true, R"([{}, {"notesList": [{}, {}, {"midiNumber": 74}]}])",
         "Json/flutes_settings /1/notesList/2/midiNumber: expected a string, found number 74"},
        {true, R"([{"notesList": [{"noteVariants": [null]}]}])",
         "Json/flutes_settings /0/notesList/0/noteVariants/0: expected an object, found null"},
        {true, R"([{"notesList": [{"noteVariants": [{"holesIndexes": ["0", "1"]}]}]}])",
         "Json/flutes_settings /0/notesList/0/noteVariants/0/holesIndexes: expected a string, found array"},
        {false, R"("English")", "Json/naming_conventions: expected an array, found string \"English\""},
        {false, R"([{"notes": [{"name": "D5", "nameByConvention": true}]}])",
         "Json/naming_conventions /0/notes/0/nameByConvention: expected a string, found boolean true"},
    };
    for (const WrongTypeCase& c : cases) {
        SCOPED_TRACE(c.text);
        // No document name is passed, so the messages start with each reader's default one.
        std::string error = c.flutes ? ReadFlutes(c.text).error : ReadNamingConventions(c.text).error;
        EXPECT_EQ(error, c.error);
    }
    // A fault late in the document leaves no half-read list behind.
    EXPECT_TRUE(ReadFlutes(R"([{"fluteName": "A"}, {"fluteName": 1}])").records.empty());
}

// The position counts bytes from one: the first line takes 2 bytes with its newline and the stray
// brace is the 28th character of the second, which makes byte 30. The parser's own line and column
// are kept in the message as well.
TEST(CatalogueReader, MalformedJsonIsAnErrorNamingTheBytePosition) {
    auto result = ReadFlutes("[\n  {\"fluteName\": \"WhistleD\",}\n]", "Json/flutes_settings.json");
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.records.empty());
    EXPECT_TRUE(result.error.starts_with("Json/flutes_settings.json byte 30: not valid JSON: ")) << result.error;
    EXPECT_NE(result.error.find("line 2, column 28"), std::string::npos) << result.error;

    // In turn: no text at all, an unclosed array, text after the end of the document, a UTF-8 byte
    // order mark cut short, and a number too large for a double.
    for (const char* text : {"", "[", "[{}] trailing", "\xEF\xBB", "[{\"fluteName\": 1e999}]"}) {
        SCOPED_TRACE(text);
        const std::string error = ReadNamingConventions(text).error;
        EXPECT_NE(error.find("Json/naming_conventions byte "), std::string::npos) << error;
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;  // the library's prefix
    }
    // Byte 16 is where the number begins. The overflow stops the parse, so it is reported as
    // invalid JSON and not as a number found where a string belongs.
    EXPECT_TRUE(ReadFlutes("[{\"fluteName\": 1e999}]").error.ends_with("byte 16: not valid JSON: number overflow parsing '1e999'"))
        << ReadFlutes("[{\"fluteName\": 1e999}]").error;
}

// An empty fullName or holesIndexes is written as null, but an empty keyNote or family is left out
// altogether. The four-space indent and the final newline are part of the expected text.
TEST(CatalogueReader, WritesMembersInDeclaredOrderAndEmptyFieldsAsNull) {
    std::vector<Flute> flutes = {{"WhistleD", "", {{"C#6", "C#5", {{"Fingering_open", ""}}, "WhistleD_C#6", "85"}}}};
    EXPECT_EQ(WriteFlutes(flutes), R"([
    {
        "fluteName": "WhistleD",
        "fullName": null,
        "notesList": [
            {
                "noteName": "C#6",
                "staffNoteName": "C#5",
                "noteVariants": [
                    {
                        "photoName": "Fingering_open",
                        "holesIndexes": null
                    }
                ],
                "audioClipName": "WhistleD_C#6",
                "midiNumber": "85"
            }
        ]
    }
]
)");
    // An empty list inside a record becomes null, whereas an empty document, below, stays an
    // array, because the reader refuses anything else at the top level.
    EXPECT_EQ(WriteNamingConventions({{"German", {}}}), R"([
    {
        "namingConvention": "German",
        "notes": null
    }
]
)");
    EXPECT_EQ(WriteNamingConventions({}), "[]\n");
}

// The round trip depends on null reading back as an empty field, so the records include wholly
// empty flutes, notes and variants.
TEST(CatalogueReader, WrittenTextReadsBackToEqualRecords) {
    // The third flute sets keyNote and family, which the writer omits when empty; the first has a
    // character outside ASCII.
    std::vector<Flute> flutes = {
        {"WhistleBb", "Tin whistle in B\u266d",
         {{"A#4", "A#3", {{"Fingering_0_1_2_3_4_5", "0 1 2 3 4 5"}, {"", ""}}, "WhistleBb_A#4", "70"}, {}}},
        {},
        {"LowWhistleD", "", {}, "D4", "lowWhistle"},
    };
    // The last note name holds quotes and a backslash, which must be escaped on writing and
    // restored on reading.
    std::vector<NamingConventionProperty> conventions = {
        {"German", {{"A#4", "Ais / B"}, {"B4", "H"}, {"", "\"quoted\" \\ text"}}},
        {"Empty", {}},
    };
    auto flutesBack = ReadFlutes(WriteFlutes(flutes));
    auto conventionsBack = ReadNamingConventions(WriteNamingConventions(conventions));
    ASSERT_TRUE(flutesBack.ok()) << flutesBack.error;
    ASSERT_TRUE(conventionsBack.ok()) << conventionsBack.error;
    EXPECT_EQ(flutesBack.records, flutes);
    EXPECT_EQ(conventionsBack.records, conventions);
}

}  // namespace

/*
 * Checks that JsonWriter turns records into the two catalogue documents at their fixed relative
 * paths, and that the reader turns them back into equal records. The fixture enters a scratch
 * folder and makes the Json folder there before each test, because the writer's paths start from
 * the current folder. The sample records are const, so each comparison is made against exactly
 * what was handed to the writer.
 */
#include "catalogue/json_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/catalogue_reader.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs in a fresh current folder that has the authoring project's Json folder.
class JsonWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.Path().empty());
        fs::create_directories("Assets/Game/Resources/Json");
    }

    // JsonWriter's path constants carry no extension, so it is added here before loading.
    static std::string Text(std::string_view pathWithoutExtension) {
        auto file = EData::Load(std::string(pathWithoutExtension) + ".json");
        return std::string(file.bytes.begin(), file.bytes.end());
    }

    // True makes the scratch folder current, so SetUp's relative path and JsonWriter's both land
    // in it.
    ScratchFolder folder_{true};
    const std::vector<NamingConventionProperty> conventions_ = {
        {"English", {{"C#5", "C#5 / Db5"}, {"D5", "D5"}}},
        {"German", {{"C#5", "Cis / Des"}, {"D5", "D"}}},
    };
    const std::vector<Flute> flutes_ = {
        {"WhistleD", "Tin whistle in D", {{"C#6", "C#5", {{"Fingering_open", ""}}, "WhistleD_C#6", "85"}}},
    };
};

TEST_F(JsonWriterTest, SaveWritesTheConventionsDocumentThatReadsBackEqual) {
    auto saved = JsonWriter::Save(conventions_);
    ASSERT_TRUE(saved.ok()) << saved.error;
    EXPECT_TRUE(fs::exists("Assets/Game/Resources/Json/naming_conventions.json"));
    EXPECT_FALSE(fs::exists("Assets/Game/Resources/Json/flutes_settings.json"));

    std::string text = Text(JsonWriter::conventionSettingsPath);
    EXPECT_EQ(text.front(), '[');  // no byte-order mark
    auto back = ReadNamingConventions(text);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.records, conventions_);
}

TEST_F(JsonWriterTest, SaveFlutesWritesTheFlutesDocumentAndLeavesTheConventionsAlone) {
    ASSERT_TRUE(JsonWriter::Save(conventions_).ok());
    // Kept as raw text, so even a rewrite with other spacing would show.
    std::string conventionsBefore = Text(JsonWriter::conventionSettingsPath);

    auto saved = JsonWriter::SaveFlutes(flutes_);
    ASSERT_TRUE(saved.ok()) << saved.error;
    EXPECT_EQ(Text(JsonWriter::conventionSettingsPath), conventionsBefore);
    auto back = ReadFlutes(Text(JsonWriter::flutesSettingsPath));
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.records, flutes_);
}

TEST_F(JsonWriterTest, MissingProjectFolderIsReportedToTheCaller) {
    // With the folder gone, both results must name the full relative path of their file.
    fs::remove_all("Assets");
    auto conventions = JsonWriter::Save(conventions_);
    auto flutes = JsonWriter::SaveFlutes(flutes_);
    EXPECT_NE(conventions.error.find("Assets/Game/Resources/Json/naming_conventions.json"), std::string::npos)
        << conventions.error;
    EXPECT_NE(flutes.error.find("Assets/Game/Resources/Json/flutes_settings.json"), std::string::npos) << flutes.error;
}

}  // namespace

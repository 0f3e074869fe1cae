/*
 * Checks that EData brings bytes to and from disk unchanged and reports file-system faults as text
 * in its result. The fixture gives each test its own ScratchFolder, and PathOf turns a bare name
 * into a full path inside it, so tests share no files. Tests that read a file back save it first.
 */
#include "catalogue/edata.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "scratch_folder.h"

namespace {

class EDataTest : public ::testing::Test {
protected:
    std::string PathOf(const char* name) const { return (folder_.Path() / name).string(); }
    ScratchFolder folder_;
};

TEST_F(EDataTest, LoadReturnsExactlyTheBytesSaved) {
    // Bytes that a text-mode copy could alter: a zero, 0xFF, a UTF-8 byte-order mark in the middle
    // and a CR LF pair.
    const std::vector<std::uint8_t> bytes = {'[', 0x00, 0xFF, 0xEF, 0xBB, 0xBF, '\r', '\n', ']'};
    ASSERT_TRUE(EData::Save(PathOf("a.bin"), bytes).ok());
    EXPECT_EQ(std::filesystem::file_size(PathOf("a.bin")), bytes.size());
    auto loaded = EData::Load(PathOf("a.bin"));
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(loaded.bytes, bytes);
}

TEST_F(EDataTest, SaveReplacesTheWholeFile) {
    // Long first, then short: 998 old bytes would remain if Save did not cut the file.
    ASSERT_TRUE(EData::Save(PathOf("a.json"), std::vector<std::uint8_t>(1000, 'x')).ok());
    ASSERT_TRUE(EData::Save(PathOf("a.json"), {'[', ']'}).ok());
    EXPECT_EQ(EData::Load(PathOf("a.json")).bytes, (std::vector<std::uint8_t>{'[', ']'}));
    ASSERT_TRUE(EData::Save(PathOf("a.json"), {}).ok());
    auto empty = EData::Load(PathOf("a.json"));
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.bytes.empty());
}

TEST_F(EDataTest, FileSystemFaultsComeBackAsText) {
    std::filesystem::create_directory(PathOf("folder"));
    auto missing = EData::Load(PathOf("missing.json"));
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error.find("cannot open " + PathOf("missing.json")), std::string::npos) << missing.error;

    auto folder = EData::Load(PathOf("folder"));
    EXPECT_FALSE(folder.ok());
    EXPECT_TRUE(folder.bytes.empty());
    EXPECT_NE(folder.error.find(PathOf("folder")), std::string::npos) << folder.error;

    // One path lacks its parent folder, the other is itself a folder.
    for (const char* name : {"no/such/folder/a.json", "folder"}) {
        SCOPED_TRACE(name);
        auto saved = EData::Save(PathOf(name), {'x'});
        EXPECT_FALSE(saved.ok());
        EXPECT_NE(saved.error.find("cannot create " + PathOf(name)), std::string::npos) << saved.error;
    }
}

}  // namespace

// Every seed of the fuzzers (fuzz/corpus/<target>/) and every input that once crashed, hung or
// broke a check (tests/fuzz_regressions/<target>/) goes through its fuzz entry point again, one
// test per input: the entry points' own checks abort on a failure, as the fuzzer saw it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_targets.h"

namespace {
namespace fs = std::filesystem;

// Turns each file in the seed and regression folders into a test of its own, which feeds the
// file's bytes to the fuzz entry point of the target its folder is named after. Inputs() pairs
// files with targets, TestName() gives each a unique name, and a last test checks that folders and
// targets match. Both paths start from the source directory set by the build.
const fs::path kSource = VENTAGE_SOURCE_DIR;
// The order matters: the last test takes index 0 as the seed corpus.
const fs::path kFolders[] = {kSource / "fuzz" / "corpus", kSource / "tests" / "fuzz_regressions"};

struct Input {
    std::string target;
    FuzzEntry entry;
    fs::path file;
};

// GoogleTest picks this up to describe the parameter, so a failure shows the file's path instead
// of raw bytes.
void PrintTo(const Input& input, std::ostream* out) { *out << input.file.string(); }

std::vector<Input> Inputs() {
    std::vector<Input> inputs;
    for (const FuzzTarget& target : FuzzTargets())
        for (const fs::path& folder : kFolders) {
            const fs::path dir = folder / target.name;
            // A target without a folder is passed over; not every target needs regressions.
            if (!fs::is_directory(dir)) continue;
            std::vector<fs::path> files;
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.is_regular_file()) files.push_back(entry.path());
            // Directory order is unspecified, and the position becomes part of the test name, so
            // sorting keeps names stable between runs.
            std::sort(files.begin(), files.end());
            for (const fs::path& file : files) inputs.push_back({std::string(target.name), target.entry, file});
        }
    return inputs;
}

std::string TestName(const testing::TestParamInfo<Input>& info) {
    const bool regression = info.param.file.parent_path().parent_path().filename() == "fuzz_regressions";
    std::string name = info.param.target + (regression ? "_regression_" : "_seed_") + info.param.file.filename().string();
    std::replace_if(name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    // Replacing characters can make two names equal, such as "a-b" and "a.b", which both become
    // "a_b". GoogleTest requires unique names, and the index provides that.
    return name + "_" + std::to_string(info.index);
}

class FuzzInputTest : public testing::TestWithParam<Input> {};

TEST_P(FuzzInputTest, IsHandled) {
    std::ifstream in(GetParam().file, std::ios::binary);
    // Binary mode and stream-buffer iterators keep every byte, including zeros and line ends. An
    // empty file gives a size of 0.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(GetParam().entry(bytes.data(), bytes.size()), 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzInputTest, testing::ValuesIn(Inputs()), TestName);

TEST(FuzzInputsTest, EveryFolderBelongsToAFuzzTargetAndEveryTargetHasSeeds) {
    auto known = [](const std::string& name) {
        const auto& targets = FuzzTargets();
        return std::any_of(targets.begin(), targets.end(), [&](const FuzzTarget& t) { return t.name == name; });
    };
    // Inputs() starts from the targets, so a folder with a misspelt or outdated name would go
    // unused without notice; here it fails. Plain files beside the folders are allowed.
    for (const fs::path& folder : kFolders)
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_TRUE(!entry.is_directory() || known(entry.path().filename().string())) << entry.path();
    for (const FuzzTarget& target : FuzzTargets())
        EXPECT_TRUE(fs::is_directory(kFolders[0] / target.name) && !fs::is_empty(kFolders[0] / target.name))
            << target.name << " has no seed corpus";
}

}  // namespace

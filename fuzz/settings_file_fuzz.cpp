// A stored settings file: whatever its bytes, Settings starts (with its values, or empty with
// the file moved aside), and a save followed by a fresh read and a second save writes the very
// same document: nothing read is lost or changed by being stored.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/settings.h"
#include "fuzz_targets.h"

namespace {
namespace fs = std::filesystem;

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path Folder() {
    // Memory-backed when there is one: every input is written, synced and renamed.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("ventage-fuzz-settings-" + std::to_string(::getpid()));
}

}  // namespace

int FuzzSettingsFile(const std::uint8_t* data, std::size_t size) {
    QuietFuzzLog();
    static const fs::path dir = Folder();
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const fs::path file = dir / "settings.json";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    bool movedAside = false;
    std::string saved;
    {
        engine::Settings settings(dir.string());
        movedAside = fs::exists(dir / "settings.json.corrupt");
        FuzzCheck(movedAside != fs::exists(file), "a file was neither kept nor moved aside");
        FuzzCheck(settings.Save(), "the settings could not be saved");
        saved = Contents(file);
    }
    engine::Settings again(dir.string());
    FuzzCheck(!fs::exists(dir / "settings.json.corrupt") || movedAside, "a saved file was found corrupt");
    FuzzCheck(again.Save(), "the settings could not be saved again");
    FuzzCheck(Contents(file) == saved, "a saved file reads back to other settings");
    fs::remove_all(dir, ec);
    return 0;
}

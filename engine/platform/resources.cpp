/*
 * Turns resource names into files under the root folder, reads them, lists folders and keeps
 * object templates by name. A name is first checked for leaving the folder, then tried with each
 * extension, and the file found is read up to a size limit. Text takes the same path as bytes,
 * with a fixed set of extensions. Failures are logged here and come back as an empty result, so
 * the root has to be set before the first lookup.
 */
#include "engine/platform/resources.h"

#include <algorithm>
#include <filesystem>

#include "engine/platform/file_io.h"
#include "engine/platform/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Tried in this order: when both "a.json" and "a.txt" exist, LoadText("a") reads "a.json".
const std::vector<std::string> kTextExtensions{".json", ".txt", ".bytes"};

std::string LowerExt(const fs::path& p) {
    std::string e = p.extension().string();
    // The parameter is unsigned char because tolower is undefined for negative values, which bytes
    // above 127 would be where char is signed.
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return e;
}

bool SafeRelative(std::string_view path) {
    // Resource names come from documents; they must stay inside the resource folder.
    fs::path p{std::string(path)};
    if (p.is_absolute()) return false;
    // Compares whole path parts, so "a..b" passes while "a/../b" is refused, even though it would
    // end up inside the folder.
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

void Resources::SetRoot(std::string root) { root_ = std::move(root); }

std::optional<std::string> Resources::Find(std::string_view path, const std::vector<std::string>& extensions) const {
    if (!SafeRelative(path)) {
        Log::Error("Resource path '" + std::string(path) + "' leaves the resource folder");
        return std::nullopt;
    }
    for (auto& ext : extensions) {
        // The extension is appended to the text, not swapped in, so "song.v2" with ".json" looks
        // for "song.v2.json".
        fs::path candidate = fs::path(root_) / (std::string(path) + ext);
        std::error_code ec;
        // With the error code overload, a candidate that cannot be examined counts as not found
        // and the next extension is tried, where the other overload would throw.
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return std::nullopt;
}

std::optional<std::vector<unsigned char>> Resources::LoadBytes(std::string_view path,
                                                              const std::vector<std::string>& extensions) const {
    auto file = Find(path, extensions);
    if (!file) {
        Log::Error("Resource '" + std::string(path) + "' was not found in " + root_);
        return std::nullopt;
    }
    return ReadFile(*file);
}

// Takes a full path as Find and List return it; the root is not added and the check for leaving
// the folder is not repeated here.
std::optional<std::vector<unsigned char>> Resources::ReadFile(const std::string& file) {
    FileRead read = ReadFileLimited(file, kMaxFileBytes);
    if (!read.bytes) {
        Log::Error("Resource file " + file + " cannot be read: " + read.problem);
        return std::nullopt;
    }
    // Packaged files stay in memory (sounds and pictures as their files): a buffer of exactly
    // their size.
    return std::vector<unsigned char>(read.bytes->begin(), read.bytes->end());
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    auto bytes = LoadBytes(path, kTextExtensions);
    if (!bytes) return std::nullopt;
    // The bytes are taken as they are, with no change of encoding or line endings.
    return std::string(bytes->begin(), bytes->end());
}

std::vector<ResourceEntry> Resources::List(std::string_view folder, const std::vector<std::string>& extensions) const {
    std::vector<ResourceEntry> out;
    if (!SafeRelative(folder)) {
        Log::Error("Resource folder '" + std::string(folder) + "' leaves the resource folder");
        return out;
    }
    fs::path dir = fs::path(root_) / std::string(folder);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        // Absent is fine (a folder of optional files); anything else in its place is named.
        if (fs::exists(fs::symlink_status(dir, ec))) Log::Warning("Resource folder " + dir.string() + " is not a folder; nothing is read from it");
        return out;
    }
    // Stepping with increment(ec) avoids the exception that ++ may throw. If reading the folder
    // fails midway, the loop ends and the entries gathered so far are still sorted and returned.
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        // The extension is tested before the kind of entry, so subfolders and other files without
        // a wanted extension are passed over with no warning. The entry's extension is lowered
        // first, so "A.PNG" matches ".png".
        if (std::find(extensions.begin(), extensions.end(), LowerExt(p)) == extensions.end()) continue;
        std::error_code kind;
        if (!it->is_regular_file(kind)) {
            // A folder, a pipe or a link that leads nowhere where a file was expected.
            Log::Warning("Resource " + p.string() + " is not a file" + (kind ? " (" + kind.message() + ")" : "") +
                         "; it is left out");
            continue;
        }
        // Named by where it is listed: fs::relative would follow a linked file out of the folder.
        out.push_back({p.stem().string(), (fs::path(std::string(folder)) / p.filename()).generic_string(), p.string()});
    }
    // The system gives directory entries in no set order. Paths are compared as text, so "a10.png"
    // comes before "a2.png".
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.path < b.path; });
    return out;
}

void Resources::RegisterTemplate(ObjectTemplate objectTemplate) {
    std::string name = objectTemplate.name;
    // A template registered under a name already in use replaces the earlier one.
    templates_[name] = std::move(objectTemplate);
}

ObjectTemplate Resources::Template(const std::string& name) const {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        Log::Error("There is no object template named '" + name + "'");
        // The empty template keeps the name that was asked for, with null as its second member.
        return {name, nullptr};
    }
    return it->second;
}

}  // namespace engine

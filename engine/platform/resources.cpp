#include "engine/platform/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
const std::vector<std::string> kTextExtensions{".json", ".txt", ".bytes"};

std::string LowerExt(const fs::path& p) {
    std::string e = p.extension().string();
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return e;
}

bool SafeRelative(std::string_view path) {
    // Resource names come from documents; they must stay inside the resource folder.
    fs::path p{std::string(path)};
    if (p.is_absolute()) return false;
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
        fs::path candidate = fs::path(root_) / (std::string(path) + ext);
        std::error_code ec;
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
    std::ifstream in(*file, std::ios::binary | std::ios::ate);
    if (!in) {
        Log::Error("Resource file " + *file + " cannot be read");
        return std::nullopt;
    }
    // Read in one go into a buffer of the file's size: packaged files stay in memory (sounds
    // and pictures as their files), so no slack is left behind by a growing buffer.
    const std::streamoff size = in.tellg();
    std::vector<unsigned char> bytes;
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), size);
        bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    }
    // A file that grew while read (or reports no size: a pipe) is read to its end.
    if (in) bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Error("Resource file " + *file + " cannot be read");
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    auto bytes = LoadBytes(path, kTextExtensions);
    if (!bytes) return std::nullopt;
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
    if (!fs::is_directory(dir, ec)) return out;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path& p = it->path();
        if (std::find(extensions.begin(), extensions.end(), LowerExt(p)) == extensions.end()) continue;
        // Named by where it is listed: fs::relative would follow a linked file out of the folder.
        out.push_back({p.stem().string(), (fs::path(std::string(folder)) / p.filename()).generic_string(), p.string()});
    }
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.path < b.path; });
    return out;
}

void Resources::RegisterTemplate(ObjectTemplate objectTemplate) {
    std::string name = objectTemplate.name;
    templates_[name] = std::move(objectTemplate);
}

ObjectTemplate Resources::Template(const std::string& name) const {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        Log::Error("There is no object template named '" + name + "'");
        return {name, nullptr};
    }
    return it->second;
}

}  // namespace engine

#pragma once
// Resources: the packaged resource folder, read by path without extension
// ("Json/flutes_settings" finds "Json/flutes_settings.json").
//
//   LoadText / LoadBytes   one resource; std::nullopt (and an error logged) when missing
//   List                   every file under a folder with one of the extensions, in byte
//                          order of their paths (a stable, documented order)
//   RegisterTemplate / Template   object templates by name (built in code by the scenes)

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object_template.h"

namespace engine {

struct ResourceEntry {
    std::string name;  ///< file name without extension ("Fingering_0_1")
    std::string path;  ///< path relative to the root, with extension
    std::string file;  ///< full path on disk
};

class Resources {
public:
    void SetRoot(std::string root);
    const std::string& root() const { return root_; }

    /// The full path of a resource named without extension, or std::nullopt.
    std::optional<std::string> Find(std::string_view path, const std::vector<std::string>& extensions) const;
    std::optional<std::string> LoadText(std::string_view path) const;
    std::optional<std::vector<unsigned char>> LoadBytes(std::string_view path, const std::vector<std::string>& extensions) const;
    /// A file found by Find or List: a regular file of at most kMaxFileBytes, else std::nullopt
    /// with an error naming it and why.
    static std::optional<std::vector<unsigned char>> ReadFile(const std::string& file);
    static constexpr std::size_t kMaxFileBytes = 64u << 20;
    /// Files directly under `folder` (no subfolders) whose extension is one of `extensions`
    /// (lower case, with the dot), sorted by path. An entry with such an extension that is no
    /// file (a folder, a pipe, a broken or looping link), and a `folder` that is no folder, are
    /// named in a warning and left out.
    std::vector<ResourceEntry> List(std::string_view folder, const std::vector<std::string>& extensions) const;

    void RegisterTemplate(ObjectTemplate objectTemplate);
    /// The template of that name; an empty template (and an error) when there is none.
    ObjectTemplate Template(const std::string& name) const;

private:
    std::string root_;
    std::map<std::string, ObjectTemplate> templates_;
};

}  // namespace engine

/*
 * Turns packaged resources into catalogue records and sprites. Both document loaders go through
 * one template that fetches the text, hands it to a reader, logs what the reader reports and
 * passes any fault on to the caller. The pictures take a path of their own, where a bad file costs
 * only that picture and not the list.
 */
#include "catalogue/resources_loader.h"

#include "catalogue/catalogue_reader.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/resources.h"

namespace {
// `read` is called with the text and its path, and its result must offer `warnings`, `ok()`,
// `records` and `error`.
template <class T, class Reader>
std::vector<T> Load(const std::string& path, Reader read, std::string* error) {
    auto text = engine::Engine::Current().resources().LoadText(path);
    std::string problem;
    std::vector<T> records;
    if (!text) {
        problem = path + ": the document is missing";
    } else {
        auto result = read(*text, path);
        // Warnings are logged before the outcome is looked at, so they appear for a document that
        // fails as well.
        for (const std::string& warning : result.warnings) engine::Log::Warning(warning);
        if (result.ok())
            records = std::move(result.records);
        else
            problem = result.error;
    }
    if (!problem.empty()) engine::Log::Error(problem);
    // Assigned on success too, which clears a message left in the caller's string by an earlier
    // call.
    if (error) *error = problem;
    return records;
}
}  // namespace

std::vector<Flute> ResourcesLoader::LoadFlutes(std::string* error) {
    return Load<Flute>(fluteSettingsPath, ReadFlutes, error);
}

std::vector<NamingConventionProperty> ResourcesLoader::LoadNamingConventions(std::string* error) {
    return Load<NamingConventionProperty>(namingConventionsPath, ReadNamingConventions, error);
}

std::vector<std::shared_ptr<engine::Sprite>> ResourcesLoader::LoadFlutePhotos() {
    std::vector<std::shared_ptr<engine::Sprite>> photos;
    const auto& res = engine::Engine::Current().resources();
    std::string folder = flutePhotosPath;
    // The slash is dropped because the path of each picture is joined with its own "/" below.
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    const std::vector<std::string> extensions{".png", ".jpg", ".jpeg"};
    // Kept as their files (~30 KB each): a picture is decoded when it is shown.
    for (const engine::ResourceEntry& entry : res.List(folder, extensions)) {
        auto bytes = res.LoadBytes(folder + "/" + entry.name, extensions);
        if (!bytes) continue;  // unreadable: Resources said so
        auto texture = engine::Texture::Compressed(std::move(*bytes), entry.name);
        if (!texture) {
            engine::Log::Warning("Fingering picture " + entry.file + " cannot be decoded and is left out");
            continue;
        }
        photos.push_back(engine::Sprite::Create(std::move(texture), {0.5f, 0.5f}, 100, entry.name));
    }
    return photos;
}

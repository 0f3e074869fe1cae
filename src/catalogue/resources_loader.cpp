#include "catalogue/resources_loader.h"

#include "catalogue/catalogue_reader.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"

namespace {
template <class T, class Reader>
std::vector<T> Load(const std::string& path, Reader read, std::string* error) {
    auto text = engine::Engine::Current().resources().LoadText(path);
    std::string problem;
    std::vector<T> records;
    if (!text) {
        problem = path + ": the document is missing";
    } else {
        auto result = read(*text, path);
        if (result.ok())
            records = std::move(result.records);
        else
            problem = result.error;
    }
    if (!problem.empty()) engine::Log::Error(problem);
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
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    for (const auto& entry : res.List(folder, {".png", ".jpg", ".jpeg"})) {
        auto bytes = res.LoadBytes(folder + "/" + entry.name, {".png", ".jpg", ".jpeg"});
        if (!bytes) continue;
        auto texture = engine::Texture::Decode(*bytes, entry.name);
        if (!texture) {
            engine::Log::Warning("Fingering picture " + entry.file + " cannot be decoded and is left out");
            continue;
        }
        photos.push_back(engine::Sprite::Create(texture, {0.5f, 0.5f}, 100, entry.name));
    }
    return photos;
}

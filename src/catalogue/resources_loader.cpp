#include "catalogue/resources_loader.h"

#include "catalogue/catalogue_reader.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/parallel.h"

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
    const std::vector<std::string> extensions{".png", ".jpg", ".jpeg"};
    const auto entries = res.List(folder, extensions);
    // Decoding the pictures is most of the main scene's start: on a few threads, kept in order.
    std::vector<char> read(entries.size());  // not vector<bool>: threads write neighbouring slots
    std::vector<std::shared_ptr<engine::Texture>> textures(entries.size());
    engine::ParallelFor(entries.size(), [&](std::size_t i) {
        auto bytes = res.LoadBytes(folder + "/" + entries[i].name, extensions);
        if (!bytes) return;
        read[i] = 1;
        textures[i] = engine::Texture::Decode(*bytes, entries[i].name);
    });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!read[i]) continue;
        if (!textures[i]) {
            engine::Log::Warning("Fingering picture " + entries[i].file + " cannot be decoded and is left out");
            continue;
        }
        photos.push_back(engine::Sprite::Create(textures[i], {0.5f, 0.5f}, 100, entries[i].name));
    }
    return photos;
}

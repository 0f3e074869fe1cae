// Loading clips from the packaged resources.
#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_decoding.h"
#include "engine/platform/log.h"
#include "engine/platform/parallel.h"
#include "engine/platform/resources.h"

namespace engine {
using clip_decoding::LogUndecodable;

namespace {

std::string FileStem(std::string_view path) { return std::filesystem::path(std::string(path)).stem().string(); }

}  // namespace

const std::vector<std::string>& AudioClipExtensions() {
    static const std::vector<std::string> extensions{".ogg", ".wav"};
    return extensions;
}

std::shared_ptr<AudioClip> LoadAudioClip(const Resources& resources, std::string_view path) {
    auto bytes = resources.LoadBytes(path, AudioClipExtensions());
    if (!bytes) return nullptr;
    return AudioClip::Compressed(std::move(*bytes), FileStem(path));
}

std::vector<std::shared_ptr<AudioClip>> LoadAudioClips(const Resources& resources, std::string_view folder) {
    const std::vector<ResourceEntry> entries = resources.List(folder, AudioClipExtensions());
    if (entries.empty()) {
        Log::Warning("No audio clips were found under '" + std::string(folder) + "' in " + resources.root());
        return {};
    }
    // Checking the files (every page's checksum, the Vorbis headers: ~0.1 ms a note) is most
    // of the start's work here: spread over a few threads, then logged and kept in listing
    // order, as if done one by one.
    std::vector<std::shared_ptr<AudioClip>> made(entries.size());
    std::vector<std::string> errors(entries.size());
    ParallelFor(entries.size(), [&](std::size_t i) {
        // Read the very file listed: its extension as spelled on disk.
        const std::string& path = entries[i].path;
        const std::string ext = std::filesystem::path(path).extension().string();
        if (auto bytes = resources.LoadBytes(std::string_view(path).substr(0, path.size() - ext.size()), {ext}))
            made[i] = AudioClip::MakeCompressed(std::move(*bytes), entries[i].name, errors[i]);
    });
    std::vector<std::shared_ptr<AudioClip>> clips;
    clips.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (made[i])
            clips.push_back(std::move(made[i]));
        else if (!errors[i].empty())  // else unreadable: Resources said so
            LogUndecodable(entries[i].name, errors[i]);
    }
    return clips;
}

}  // namespace engine

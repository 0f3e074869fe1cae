/*
 * Loads a file's bytes and decodes them into a clip, turning each failure into an error text and
 * leaving the clip null. The decoder's reason is captured from the log while it runs.
 */
#include "listen/sound_file.h"

#include <filesystem>

#include "catalogue/edata.h"
#include "engine/platform/log.h"

SoundFile SoundFile::Read(const std::string& path) {
    SoundFile out;
    const EData::LoadResult file = EData::Load(path);
    if (!file.ok()) {
        out.error = file.error;  // names the file
        return out;
    }
    if (file.bytes.empty()) {
        out.error = path + ": the file is empty";
        return out;
    }
    // The decoder says what is wrong in its log message; keep it for the caller's message.
    std::string reason;
    // The sink writes to a local by reference, so it must be removed before this function returns.
    // Only the first error is kept.
    const int sink = engine::Log::AddSink([&reason](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error && reason.empty()) reason = text;
    });
    out.clip = engine::AudioClip::Decode(file.bytes, std::filesystem::path(path).stem().string());
    engine::Log::RemoveSink(sink);
    if (!out.clip) {
        const auto colon = reason.find("cannot be decoded: ");
        out.error = path + ": not a sound that can be read (" +
                    (colon == std::string::npos ? reason : reason.substr(colon + 19)) + ")";
    } else if (out.clip->frames() == 0) {
        // Dropping the empty clip makes ok() false.
        out.clip.reset();
        out.error = path + ": the sound holds no samples";
    }
    return out;
}

// Sound files: bytes that are no OGG Vorbis or WAV, or are damaged, give no clip; a clip made
// has one or two channels, a supported rate, whole frames and at most the longest length. The
// same bytes as a compressed clip: its samples, decoded later, are whole frames and never more
// than its headers promised (none, for audio found damaged then).
#include <vector>

#include "engine/audio/audio_clip.h"
#include "fuzz_targets.h"

int FuzzAudioClipDecode(const std::uint8_t* data, std::size_t size) {
    QuietFuzzLog();
    const std::vector<unsigned char> bytes(data, data + size);
    for (const bool compressed : {false, true}) {
        const auto clip = compressed ? engine::AudioClip::Compressed(bytes, "fuzz") : engine::AudioClip::Decode(bytes, "fuzz");
        if (!clip) continue;
        FuzzCheck(clip->channels() == 1 || clip->channels() == 2, "a clip of another channel count was made");
        FuzzCheck(clip->frequency() >= 1 && clip->frequency() <= 192000, "a clip of an unsupported rate was made");
        FuzzCheck(clip->length() <= engine::AudioClip::kMaxSeconds, "a clip beyond the longest length was made");
        const auto samples = clip->Samples();
        const std::size_t promised = clip->frames() * static_cast<std::size_t>(clip->channels());
        FuzzCheck(samples->size() % static_cast<std::size_t>(clip->channels()) == 0, "a clip ends inside a frame");
        FuzzCheck(compressed ? samples->size() <= promised : samples->size() == promised, "a clip's samples are not its frames");
    }
    return 0;
}

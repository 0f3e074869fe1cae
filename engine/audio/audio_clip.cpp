#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>

#include "engine/audio/sample_cache.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/parallel.h"
#include "engine/platform/resources.h"

namespace engine {
namespace {

// Decoding's result: samples, or the reason they could not be had.
struct Decoded {
    int frequency = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
    std::string error;  // empty on success
};

Decoded Fail(std::string reason) {
    Decoded d;
    d.error = std::move(reason);
    return d;
}

std::size_t MaxSamples(int frequency, int channels) {
    return static_cast<std::size_t>(AudioClip::kMaxSeconds * frequency) * static_cast<std::size_t>(channels);
}

std::string TooLong() { return "it is longer than " + std::to_string(static_cast<int>(AudioClip::kMaxSeconds)) + " seconds"; }

std::string CheckFormat(long frequency, int channels) {
    if (channels < 1 || channels > 2) return "it has " + std::to_string(channels) + " channels (only 1 or 2 are supported)";
    if (frequency < 1 || frequency > 192000) return "its sample rate " + std::to_string(frequency) + " Hz is not supported";
    return {};
}

bool StartsWith(const std::vector<unsigned char>& bytes, const char* magic, std::size_t at = 0) {
    const std::size_t n = std::strlen(magic);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
}

// OGG Vorbis ---------------------------------------------------------------------------------

// vorbisfile skips a page whose checksum is wrong and stops quietly at a file cut short, so
// a damaged or truncated file would decode to a shorter sound. Walk the pages first: each one
// whole, in a row from the start, its checksum right, the last one marking the end of stream.
std::uint32_t OggCrc(const unsigned char* data, std::size_t size, std::size_t checksumAt) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char byte = i >= checksumAt && i < checksumAt + 4 ? 0 : data[i];  // the field counts as zero
        crc = (crc << 8) ^ table[((crc >> 24) & 0xff) ^ byte];
    }
    return crc;
}

std::string CheckOggPages(const std::vector<unsigned char>& b) {
    constexpr std::size_t kHeader = 27;
    const std::size_t size = b.size();
    std::size_t page = 0;
    for (std::size_t p = 0; p < size; ++page) {
        if (size - p < kHeader || p + kHeader + b[p + 26] > size) return "the file ends inside an Ogg page (truncated?)";
        if (std::memcmp(b.data() + p, "OggS", 4) != 0 || b[p + 4] != 0)
            return "Ogg page " + std::to_string(page) + " is damaged (no page where one should start)";
        const std::size_t segments = b[p + 26];
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += b[p + kHeader + i];
        const std::size_t length = kHeader + segments + body;
        if (p + length > size) return "the file ends inside an Ogg page (truncated?)";
        const std::uint32_t stored = std::uint32_t{b[p + 22]} | std::uint32_t{b[p + 23]} << 8 |
                                     std::uint32_t{b[p + 24]} << 16 | std::uint32_t{b[p + 25]} << 24;
        if (OggCrc(b.data() + p, length, 22) != stored)
            return "Ogg page " + std::to_string(page) + " is damaged (its checksum is wrong)";
        if (p + length == size && (b[p + 5] & 0x04) == 0) return "the stream ends without its end-of-stream page (truncated?)";
        p += length;
    }
    return {};
}

struct MemoryReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t pos = 0;
};

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto& r = *static_cast<MemoryReader*>(source);
    if (size == 0) return 0;
    const std::size_t items = std::min(count, (r.size - r.pos) / size);
    std::memcpy(out, r.data + r.pos, items * size);
    r.pos += items * size;
    return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& r = *static_cast<MemoryReader*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r.pos)
                                           : whence == SEEK_END ? static_cast<ogg_int64_t>(r.size) : -1;
    if (base < 0 || offset < -base || offset > static_cast<ogg_int64_t>(r.size) - base) return -1;
    r.pos = static_cast<std::size_t>(base + offset);
    return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->pos); }

std::string VorbisError(int code) {
    switch (code) {
        case OV_EREAD: return "read error";
        case OV_ENOTVORBIS: return "not Vorbis data";
        case OV_EVERSION: return "unsupported Vorbis version";
        case OV_EBADHEADER: return "bad Vorbis header";
        case OV_EFAULT: return "internal decoder fault";
        case OV_HOLE: return "corrupt or missing data";
        case OV_EBADLINK: return "bad link in the stream";
        case OV_EINVAL: return "invalid stream";
        default: return "error " + std::to_string(code);
    }
}

// An open Vorbis stream over bytes in memory; `error` says why it could not be opened.
class OggStream {
public:
    explicit OggStream(const std::vector<unsigned char>& bytes) : reader_{bytes.data(), bytes.size()} {
        const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
        if (int rc = ov_open_callbacks(&reader_, &file_, nullptr, 0, callbacks); rc < 0) {
            error = "it is not a readable OGG Vorbis file (" + VorbisError(rc) + ")";
            return;
        }
        open_ = true;
        const vorbis_info* info = ov_info(&file_, -1);
        if (!info) {
            error = "it has no Vorbis stream information";
            return;
        }
        frequency = static_cast<int>(info->rate);
        channels = info->channels;
        if (error = CheckFormat(info->rate, info->channels); !error.empty()) return;
        const ogg_int64_t total = ov_pcm_total(&file_, -1);
        if (total < 0) error = "its length cannot be read (" + VorbisError(static_cast<int>(total)) + ")";
        else if (static_cast<std::uint64_t>(total) * static_cast<std::uint64_t>(channels) > MaxSamples(frequency, channels))
            error = TooLong();
        else frames = static_cast<std::size_t>(total);
    }
    ~OggStream() {
        if (open_) ov_clear(&file_);
    }
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    /// Every sample of the stream, into `d` (its error set when the audio is damaged).
    void Read(Decoded& d) {
        d.frequency = frequency;
        d.channels = channels;
        // What the headers promise, but no more than a minute ahead: a few bytes of a crafted
        // last page must not reserve the longest clip's worth.
        const std::size_t minute = static_cast<std::size_t>(frequency) * 60;
        d.samples.reserve(std::min(frames, minute) * static_cast<std::size_t>(channels));
        const std::size_t limit = MaxSamples(frequency, channels);
        constexpr int kBigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
        char buffer[16384];
        int section = 0;
        for (;;) {
            const long got = ov_read(&file_, buffer, sizeof buffer, kBigEndian, 2, 1, &section);
            if (got == 0) break;
            if (got < 0) {
                d.error = "its audio data is damaged (" + VorbisError(static_cast<int>(got)) + ")";
                return;
            }
            const vorbis_info* now = ov_info(&file_, section);
            if (!now || now->channels != channels || now->rate != frequency) {
                d.error = "its chained streams change the channel count or the sample rate";
                return;
            }
            const std::size_t n = static_cast<std::size_t>(got) / sizeof(std::int16_t);
            if (d.samples.size() + n > limit) {
                d.error = TooLong();
                return;
            }
            const std::size_t at = d.samples.size();
            d.samples.resize(at + n);
            std::memcpy(d.samples.data() + at, buffer, n * sizeof(std::int16_t));
        }
        if (d.samples.size() % static_cast<std::size_t>(channels) != 0) d.error = "its audio data ends inside a frame";
    }

    std::string error;
    int frequency = 0;
    int channels = 0;
    std::size_t frames = 0;  ///< what the stream's headers and last page promise

private:
    MemoryReader reader_;
    OggVorbis_File file_{};
    bool open_ = false;
};

Decoded DecodeOgg(const std::vector<unsigned char>& bytes) {
    if (std::string bad = CheckOggPages(bytes); !bad.empty()) return Fail(bad);
    OggStream stream(bytes);
    if (!stream.error.empty()) return Fail(stream.error);
    Decoded d;
    stream.Read(d);
    return d;
}

// WAV ------------------------------------------------------------------------------------------

// SDL reads WAV files (PCM of every width, float, ADPCM, a-law, µ-law). By default it accepts
// a data chunk cut short; a truncated file is a fault here, so the strict reading is asked
// for while we decode. Hints are SDL's global state: one decode at a time.
std::mutex wavHintMutex;

// SDL allocates a chunk's declared length before it reads the chunk, so a few bytes can ask
// for gigabytes. The chunks SDL reads, up to the first data chunk, must lie inside the file.
std::string CheckWavChunks(const std::vector<unsigned char>& b) {
    std::size_t at = 12;  // after "RIFF", the size, "WAVE"
    while (b.size() - at >= 8) {
        const std::size_t length = std::size_t{b[at + 4]} | std::size_t{b[at + 5]} << 8 | std::size_t{b[at + 6]} << 16 |
                                   std::size_t{b[at + 7]} << 24;
        const std::string id(reinterpret_cast<const char*>(b.data() + at), 4);
        if (length > b.size() - at - 8) return "it ends inside its '" + id + "' chunk: truncated?";
        if (id == "data") return {};
        at = std::min(b.size(), at + 8 + length + (length & 1));  // chunks are padded to even sizes
    }
    return {};  // no data chunk: SDL says so
}

Decoded DecodeWav(const std::vector<unsigned char>& bytes) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return Fail("the file is too large");
    if (std::string bad = CheckWavChunks(bytes); !bad.empty()) return Fail("it is not a readable WAV file (" + bad + ")");
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    {
        std::lock_guard lock(wavHintMutex);
        SDL_SetHintWithPriority(SDL_HINT_WAVE_TRUNCATION, "strict", SDL_HINT_OVERRIDE);
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        const bool ok = rw && SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length);
        SDL_ResetHint(SDL_HINT_WAVE_TRUNCATION);
        if (!ok) return Fail(std::string("it is not a readable WAV file (") + SDL_GetError() + ")");
    }
    struct Freer {
        Uint8*& p;
        ~Freer() { SDL_FreeWAV(p); }
    } freer{buffer};
    if (std::string bad = CheckFormat(wavFormat.freq, wavFormat.channels); !bad.empty()) return Fail(bad);
    Decoded d;
    d.frequency = wavFormat.freq;
    d.channels = wavFormat.channels;
    const int inFrame = static_cast<int>(SDL_AUDIO_BITSIZE(wavFormat.format) / 8) * wavFormat.channels;
    const std::size_t frames = length / static_cast<Uint32>(inFrame);
    if (frames * static_cast<std::size_t>(d.channels) > MaxSamples(d.frequency, d.channels))
        return Fail(TooLong());

    if (frames == 0) return d;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, wavFormat.channels, wavFormat.freq) < 0)
        return Fail(std::string("its sample format cannot be converted (") + SDL_GetError() + ")");
    const std::size_t inBytes = frames * static_cast<std::size_t>(inFrame);
    std::vector<Uint8> work(inBytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buffer, inBytes);
    std::size_t outBytes = inBytes;
    if (cvt.needed) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(inBytes);
        if (SDL_ConvertAudio(&cvt) < 0) return Fail(std::string("its samples cannot be converted (") + SDL_GetError() + ")");
        outBytes = static_cast<std::size_t>(cvt.len_cvt);
    }
    d.samples.resize(outBytes / sizeof(std::int16_t));
    std::memcpy(d.samples.data(), work.data(), d.samples.size() * sizeof(std::int16_t));
    return d;
}

std::string FileStem(std::string_view path) { return std::filesystem::path(std::string(path)).stem().string(); }

Decoded DecodeAny(const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return Fail("the file is empty");
    if (StartsWith(bytes, "OggS")) return DecodeOgg(bytes);
    if (StartsWith(bytes, "RIFF") && StartsWith(bytes, "WAVE", 8)) return DecodeWav(bytes);
    return Fail("it is neither OGG Vorbis nor WAV");
}

const std::shared_ptr<const AudioClip::Samples16>& NoSamples() {
    static const auto none = std::make_shared<const AudioClip::Samples16>();
    return none;
}

void LogUndecodable(const std::string& name, const std::string& reason) {
    Log::Error("Audio clip '" + name + "' cannot be decoded: " + reason);
}

}  // namespace

struct AudioClip::Source {
    std::vector<unsigned char> file;
    std::mutex mutex;
    std::weak_ptr<const Samples16> decoded;  // while a voice or the recent samples hold them
    std::weak_ptr<DecodedSampleCache> cache;  // the recent samples of the engine it was made under
    bool damaged = false;                    // decoding failed once: not tried (nor logged) again
};

AudioClip::AudioClip(std::string name, int frequency, int channels, std::size_t frames)
    : name_(std::move(name)), frequency_(frequency), channels_(channels), frames_(frames) {}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::Decode(const std::vector<unsigned char>& bytes, std::string name) {
    Decoded d = DecodeAny(bytes);
    if (!d.error.empty()) {
        LogUndecodable(name, d.error);
        return nullptr;
    }
    return Create(std::move(name), d.frequency, d.channels, std::move(d.samples));
}

std::shared_ptr<AudioClip> AudioClip::MakeCompressed(std::vector<unsigned char>&& bytes, std::string name,
                                                     std::string& error) {
    if (!StartsWith(bytes, "OggS")) {
        Decoded d = DecodeAny(bytes);
        error = d.error;
        return error.empty() ? Create(std::move(name), d.frequency, d.channels, std::move(d.samples)) : nullptr;
    }
    error = CheckOggPages(bytes);
    if (!error.empty()) return nullptr;
    OggStream stream(bytes);
    error = stream.error;
    if (!error.empty()) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), stream.frequency, stream.channels, stream.frames));
    clip->source_ = std::make_unique<Source>();
    clip->source_->file = std::move(bytes);
    if (Engine* e = Engine::TryCurrent()) clip->source_->cache = e->sampleCache();
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Compressed(std::vector<unsigned char> bytes, std::string name) {
    std::string error;
    auto clip = MakeCompressed(std::move(bytes), name, error);
    if (!clip) LogUndecodable(name, error);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, int channels, std::vector<std::int16_t> samples) {
    std::string bad = CheckFormat(frequency, channels);
    if (bad.empty() && samples.size() % static_cast<std::size_t>(channels) != 0) bad = "its samples are not whole frames";
    if (!bad.empty()) {
        Log::Error("Audio clip '" + name + "' cannot be made: " + bad);
        return nullptr;
    }
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), frequency, channels, frames));
    clip->samples_ = std::make_shared<const Samples16>(std::move(samples));
    return clip;
}

std::shared_ptr<const AudioClip::Samples16> AudioClip::Samples(bool keepForReplay) const {
    if (samples_) return samples_;
    if (!source_) return NoSamples();
    std::lock_guard lock(source_->mutex);
    std::shared_ptr<const Samples16> samples = source_->decoded.lock();
    if (!samples) {
        if (source_->damaged) return NoSamples();
        Decoded d;
        OggStream stream(source_->file);  // its pages and headers were checked when the clip was made
        if (stream.error.empty())
            stream.Read(d);
        else
            d.error = stream.error;
        if (!d.error.empty()) {
            source_->damaged = true;
            LogUndecodable(name_, d.error);
            return NoSamples();
        }
        // Never more than the headers promised (frames() is what players schedule by); fewer,
        // when a file ends before its last page's position says, are played as they are.
        if (const std::size_t promised = frames_ * static_cast<std::size_t>(channels_); d.samples.size() > promised)
            d.samples.resize(promised);
        d.samples.shrink_to_fit();
        samples = std::make_shared<const Samples16>(std::move(d.samples));
        source_->decoded = samples;
    }
    if (keepForReplay)
        if (const auto cache = source_->cache.lock()) cache->Keep(samples);
    return samples;
}

bool AudioClip::compressed() const {
    if (!source_) return false;
    std::lock_guard lock(source_->mutex);
    return source_->decoded.expired();
}

std::size_t AudioClip::heldBytes() const {
    if (samples_) return samples_->size() * sizeof(std::int16_t);
    if (!source_) return 0;
    std::lock_guard lock(source_->mutex);
    const auto decoded = source_->decoded.lock();
    return source_->file.size() + (decoded ? decoded->size() * sizeof(std::int16_t) : 0);
}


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

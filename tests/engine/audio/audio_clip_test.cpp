// AudioClip: WAV and OGG Vorbis decoding with exact lengths, bad bytes refused with an error
// naming the clip (never a crash), clips made from samples, loading from the resources.
#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <random>

#include "engine/core/engine.h"
#include "engine/platform/resources.h"
#include "audio_test_support.h"

namespace {
using namespace engine;
using namespace audio_test;
using testing_support::TempDir;

// Reads the whole file in binary mode, so no byte is translated on the way. A file that cannot be
// opened gives an empty vector and no error here.
std::vector<unsigned char> ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> MonoOgg() { return ReadFile(FixturesDir() / "sine_440_mono_22050.ogg"); }
std::vector<unsigned char> StereoOgg() { return ReadFile(FixturesDir() / "sine_440_left_48000.ogg"); }

// Root mean square of one channel, with full scale as 1. Samples are interleaved, so channel 1 of
// a stereo clip is found at 1, 3, 5 and so on. With no samples the result is 0, which avoids a
// division by zero.
double Rms(const std::vector<std::int16_t>& s, int channels, int channel) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < s.size(); i += static_cast<std::size_t>(channels), ++n)
        sum += (s[i] / 32768.0) * (s[i] / 32768.0);
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

TEST(AudioClipTest, Decodes16BitWavSampleForSample) {
    // Both ends of the 16-bit range are included, so any rescaling or clamping on the way through
    // would show. Six samples in two channels make three frames.
    const std::vector<std::int16_t> samples{0, 1000, -1000, 32767, -32768, 7};
    auto clip = AudioClip::Decode(Wav(8000, 2, 16, Bytes16(samples)), "pcm");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "pcm");
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frames(), 3u);
    EXPECT_EQ(*clip->Samples(), samples);
}

TEST(AudioClipTest, WavLengthIsFramesOverFrequency) {
    struct Case {
        int frequency;
        int channels;
        std::size_t frames;
        float length;
    };
    // Length counts frames, not samples: 66150 stereo frames hold 132300 samples but last 66150 /
    // 44100 = 1.5 seconds. The last case shows that a WAV without any frames is a valid clip of
    // length 0, not an error.
    for (const Case& c : {Case{48000, 1, 24000, 0.5f}, Case{44100, 1, 79380, 1.8f}, Case{44100, 2, 66150, 1.5f},
                          Case{22050, 1, 1, 1.0f / 22050}, Case{8000, 1, 0, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.frequency << " Hz, " << c.frames << " frames");
        std::vector<std::int16_t> samples(c.frames * static_cast<std::size_t>(c.channels), 0);
        auto clip = AudioClip::Decode(Wav(c.frequency, c.channels, 16, Bytes16(samples)), "len");
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->frames(), c.frames);
        // Compared exactly on purpose: the length must be the float nearest to the true quotient.
        EXPECT_EQ(clip->length(), c.length);
    }
}

TEST(AudioClipTest, OtherWavSampleFormatsBecome16Bit) {
    // 8-bit unsigned: 128 is silence, 255 nearly full scale.
    auto u8 = AudioClip::Decode(Wav(8000, 1, 8, {128, 255, 0}), "u8");
    ASSERT_TRUE(u8);
    ASSERT_EQ(u8->frames(), 3u);
    EXPECT_EQ((*u8->Samples())[0], 0);
    // The middle value 128 is taken off and the rest widened by 256: (255 - 128) * 256 = 32512. In
    // the same way 0 becomes -128 * 256 = -32768.
    EXPECT_NEAR((*u8->Samples())[1], 127 * 256, 1);
    EXPECT_EQ((*u8->Samples())[2], -32768);
    // 32-bit float.
    std::vector<unsigned char> f;
    for (float v : {0.0f, 0.5f, -1.0f}) {
        unsigned char b[4];
        std::memcpy(b, &v, 4);
        f.insert(f.end(), b, b + 4);
    }
    // The extra last argument marks the samples as floats; the integer cases leave it out.
    auto f32 = AudioClip::Decode(Wav(16000, 1, 32, f, 3), "f32");
    ASSERT_TRUE(f32);
    ASSERT_EQ(f32->frames(), 3u);
    EXPECT_EQ((*f32->Samples())[0], 0);
    // Half of full scale is 0.5 * 32768 = 16384, with one step allowed for rounding.
    EXPECT_NEAR((*f32->Samples())[1], 16384, 1);
    // Accepts -32767 as well as -32768, so the decoder may scale by either limit, but the value
    // must not wrap round to a positive one.
    EXPECT_LE((*f32->Samples())[2], -32767);
}

TEST(AudioClipTest, DecodesOggVorbisWithTheExactLength) {
    auto mono = AudioClip::Decode(MonoOgg(), "mono");
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->frequency(), 22050);
    EXPECT_EQ(mono->channels(), 1);
    // Half a second at 22050 Hz is 11025 frames. Vorbis decodes in blocks whose sizes are powers
    // of two, so the exact count depends on trimming the end to the position given in the last
    // page.
    EXPECT_EQ(mono->frames(), 11025u);
    EXPECT_EQ(mono->length(), 0.5f);
    // A sine of amplitude 0.5 has an RMS of 0.354; lossy coding keeps it close.
    EXPECT_NEAR(Rms(*mono->Samples(), 1, 0), 0.5 / std::sqrt(2.0), 0.02);

    auto stereo = AudioClip::Decode(StereoOgg(), "stereo");
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->frequency(), 48000);
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->frames(), 12000u);
    EXPECT_EQ(stereo->length(), 0.25f);
    EXPECT_NEAR(Rms(*stereo->Samples(), 2, 0), 0.5 / std::sqrt(2.0), 0.02);
    // Only the left channel carries the tone. A near silent right one shows that the channels were
    // neither swapped nor mixed.
    EXPECT_LT(Rms(*stereo->Samples(), 2, 1), 0.01);
}

TEST(AudioClipTest, BadBytesGiveNullAndAnErrorNamingTheClip) {
    const auto ogg = MonoOgg();
    const auto wav = Wav(8000, 1, 16, Bytes16(std::vector<std::int16_t>(400, 5)));
    // Takes the bytes by value, so each case damages its own copy and the good file stays whole
    // for the next.
    auto cut = [](std::vector<unsigned char> b, std::size_t n) {
        b.resize(n);
        return b;
    };
    // Flipping bits with a nonzero mask changes the byte whatever it was; writing a fixed value
    // might happen to leave it as it is.
    auto flip = [](std::vector<unsigned char> b, std::size_t at) {
        b[at] ^= 0x5a;
        return b;
    };
    struct Case {
        std::string what;
        std::vector<unsigned char> bytes;
        std::string reason;
    };
    // Thirty samples are ten whole frames of three channels, so the channel count is the only
    // thing to refuse.
    std::vector<unsigned char> threeChannels = Wav(8000, 3, 16, Bytes16(std::vector<std::int16_t>(30, 0)));
    // Each case has one fault and the words its error must contain. The junk case adds a single
    // byte, too short to be a page, so it is reported as truncated. The 4 GB case overwrites the
    // four size bytes of the data chunk with 0xFF, a claim far beyond the end of the file.
    const std::vector<Case> cases{
        {"empty", {}, "the file is empty"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "neither OGG Vorbis nor WAV"},
        {"ogg magic only", cut(ogg, 4), "truncated"},
        {"ogg cut in its headers", cut(ogg, 200), "truncated"},
        {"ogg cut in its audio", cut(ogg, ogg.size() - 100), "truncated"},
        {"ogg with a damaged audio page", flip(ogg, ogg.size() - 300), "damaged"},
        {"ogg with a damaged header", flip(ogg, 40), "Ogg page 0 is damaged"},
        {"ogg with junk after it", [&] { auto b = ogg; b.push_back(0); return b; }(), "truncated"},
        {"wav header only", cut(wav, 20), "not a readable WAV file"},
        {"wav cut in its data", cut(wav, wav.size() - 100), "not a readable WAV file"},
        {"wav of three channels", threeChannels, "3 channels"},
        {"wav whose data chunk claims 4 GB", [&] { auto b = wav; b[40] = b[41] = b[42] = b[43] = 0xFF; return b; }(),
         "ends inside its 'data' chunk"},
    };
    // A compressed clip is refused for the same faults, before anything is decoded.
    for (const bool compressed : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what + (compressed ? ", compressed" : ""));
            // A new sink for each case, so the count below covers this case alone.
            engine::CapturingSink log;
            EXPECT_EQ(compressed ? AudioClip::Compressed(c.bytes, "Broken_C5") : AudioClip::Decode(c.bytes, "Broken_C5"), nullptr);
            // Must stop the test on failure, because the next lines read the first message.
            ASSERT_EQ(log.Messages().size(), 1u);
            EXPECT_EQ(log.Messages()[0].level, LogLevel::Error);
            EXPECT_THAT(log.Messages()[0].text, testing::StartsWith("Audio clip 'Broken_C5' cannot be decoded: "));
            EXPECT_THAT(log.Messages()[0].text, testing::HasSubstr(c.reason));
        }
    }
}

// The file with its last page claiming `granule` as the stream's length, its checksum made
// right again: a promise the audio does not keep.
std::vector<unsigned char> WithLastGranule(std::vector<unsigned char> b, std::uint64_t granule) {
    std::size_t last = 0, length = 0;  // the last page: where it starts, its bytes
    // Walks the Ogg pages from start to end. A page has a 27 byte header, whose last byte counts
    // the segments, then one size byte per segment, then the data: two segments of 255 and 10
    // bytes make 27 + 2 + 265 = 294. The file must be whole, or the sizes would lead past its end.
    for (std::size_t p = 0; p + 27 <= b.size(); p += length) {
        last = p;
        length = 27 + b[p + 26];
        for (std::size_t i = 0; i < b[p + 26]; ++i) length += b[p + 27 + i];
    }
    // The position is eight bytes from offset 6 of the page, lowest byte first.
    for (int i = 0; i < 8; ++i) b[last + 6 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(granule >> (8 * i));
    // Ogg computes the checksum with its own four bytes set to zero, so they are cleared before
    // the sum is taken.
    for (int i = 0; i < 4; ++i) b[last + 22 + static_cast<std::size_t>(i)] = 0;
    std::uint32_t crc = 0;
    // The Ogg checksum: highest bit first, starting from 0 and with no final inversion. The common
    // zip CRC uses the same polynomial but would not match. Without a right checksum the page
    // would be refused as damaged and the false length never tested.
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= static_cast<std::uint32_t>(b[last + i]) << 24;
        for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i) b[last + 22 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(crc >> (8 * i));
    return b;
}

// A compressed clip knows its format and length from the headers, decodes to exactly the
// samples of an eager decode when asked, keeps them while held or within the budget, and
// decodes again after that.
TEST(AudioClipTest, ACompressedClipDecodesWhenItsSamplesAreWanted) {
    // Held in an optional so that the test can destroy the engine and make another further down.
    std::optional<engine::Engine> engine(std::in_place);  // the recent samples are the engine's
    // This reference is good only until the engine is reset; after that the cache is asked for
    // anew.
    DecodedSampleCache& cache = *engine->sampleCache();
    EXPECT_EQ(cache.budget(), DecodedSampleCache::kDefaultBudget);
    for (const auto& file : {MonoOgg(), StereoOgg()}) {
        const auto eager = AudioClip::Decode(file, "eager");
        const auto lazy = AudioClip::Compressed(file, "lazy");
        ASSERT_TRUE(eager && lazy);
        EXPECT_TRUE(lazy->compressed());
        // Before the first decode only the encoded file counts as held.
        EXPECT_EQ(lazy->heldBytes(), file.size());
        EXPECT_EQ(lazy->frequency(), eager->frequency());
        EXPECT_EQ(lazy->channels(), eager->channels());
        EXPECT_EQ(lazy->frames(), eager->frames());
        EXPECT_TRUE(lazy->compressed()) << "nothing above needed the samples";

        // With a budget of zero the cache keeps nothing, so the samples live only as long as the
        // variable in the block below.
        cache.SetBudget(0);
        {
            const auto held = lazy->Samples();
            EXPECT_EQ(*held, *eager->Samples());
            EXPECT_FALSE(lazy->compressed());
            // Compares the pointers, not the contents: the same buffer must come back.
            EXPECT_EQ(lazy->Samples(), held) << "held samples are not decoded twice";
            // The encoded bytes stay in memory next to the samples, since they are needed to
            // decode again. For the mono file the samples add 11025 * 2 = 22050 bytes.
            EXPECT_EQ(lazy->heldBytes(), file.size() + held->size() * sizeof(std::int16_t));
        }
        EXPECT_TRUE(lazy->compressed()) << "with no budget, nothing keeps them once let go";
        // One mebibyte is ample for either file; the stereo one needs 24000 * 2 = 48000 bytes.
        cache.SetBudget(1u << 20);
        // The result is dropped at once, so from here on only the cache can be keeping the
        // samples.
        lazy->Samples();
        EXPECT_FALSE(lazy->compressed()) << "kept for the next play";
        cache.SetBudget(0);
        EXPECT_TRUE(lazy->compressed()) << "a smaller budget lets them go";
        EXPECT_EQ(*lazy->Samples(), *eager->Samples()) << "and they decode again the same";
    }
    cache.SetBudget(1u << 20);
    {
        const auto kept = AudioClip::Compressed(MonoOgg(), "kept");
        kept->Samples();
        EXPECT_FALSE(kept->compressed());
        // The clip outlives the engine here. It must fall back to its compressed form and not keep
        // samples that belonged to the old cache.
        engine.reset();  // with the engine goes what it kept: the next one starts empty
        engine.emplace();
        EXPECT_TRUE(kept->compressed());
        EXPECT_EQ(engine->sampleCache()->bytes(), 0u);
    }
    // A last page claiming ten minutes promises no ten minutes: the length is what the audio
    // holds, and the samples keep to it.
    const auto claims = AudioClip::Compressed(WithLastGranule(MonoOgg(), 600 * 22050), "claims");
    ASSERT_TRUE(claims);
    // The page claims 600 * 22050 = 13230000 frames while the audio holds about 11025. The bound
    // is loose because the false position no longer trims the end of the last block.
    EXPECT_LT(claims->length(), 1.0f);
    // The clip is mono, so samples and frames are the same number.
    EXPECT_EQ(claims->Samples()->size(), claims->frames());
    // WAV files are decoded at once: there is nothing to save.
    const auto wav = AudioClip::Compressed(Wav(8000, 1, 16, Bytes16(std::vector<std::int16_t>(80, 3))), "wav");
    ASSERT_TRUE(wav);
    EXPECT_FALSE(wav->compressed());
    EXPECT_EQ(wav->Samples()->size(), 80u);
}

// A start for the fuzzing to come: every prefix and many random damages of both formats
// either decode to a whole clip or are refused with an error; none crashes.
TEST(AudioClipTest, EveryPrefixAndRandomDamageIsHandled) {
    engine::CapturingSink log;
    const std::vector<std::vector<unsigned char>> files{
        MonoOgg(), Wav(8000, 1, 16, Bytes16(Sine(8000, 0.05, 440, 0.5))),
        Wav(8000, 2, 4, std::vector<unsigned char>(256, 0x17), 0x11)};  // IMA ADPCM
    // A fixed seed gives the same damage on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (const auto& file : files) {
        // The step grows with the length: up to 64 bytes each length is tried, from there by 2,
        // and near 6400 by about 101. Headers are covered closely while long files stay quick.
        for (std::size_t n = 0; n < file.size(); n += 1 + n / 64) {
            auto clip = AudioClip::Decode(std::vector<unsigned char>(file.begin(), file.begin() + static_cast<long>(n)), "cut");
            if (clip) {
                // A prefix may be accepted, but then its samples must be whole frames and agree
                // with the reported count.
                EXPECT_EQ(clip->Samples()->size(), clip->frames() * static_cast<std::size_t>(clip->channels()));
            }
        }
        // Damages one to eight bytes per round, in turn. A position may be hit twice or get the
        // value it had, so a round can also leave the file valid.
        for (int round = 0; round < 300; ++round) {
            auto bytes = file;
            for (int k = 0, damage = 1 + round % 8; k < damage; ++k)
                bytes[random() % bytes.size()] = static_cast<unsigned char>(random());
            auto clip = AudioClip::Decode(bytes, "damaged");
            if (clip) {
                // A damaged header may still decode, for instance with a much lower frequency that
                // stretches the sound, so the length has to stay within the limit.
                EXPECT_LE(clip->length(), AudioClip::kMaxSeconds);
            }
        }
    }
}

TEST(AudioClipTest, CreateChecksItsSamples) {
    auto ok = AudioClip::Create("made", 48000, 2, {1, 2, 3, 4});
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->frames(), 2u);
    // Set up after the good clip, so the total below counts the refusals alone.
    engine::CapturingSink log;
    // Each call breaks one rule: three samples do not divide into stereo frames, then a rate of
    // zero, then three channels. The last two pass no samples, which divide evenly, so the frame
    // rule cannot be what refuses them.
    EXPECT_EQ(AudioClip::Create("odd", 48000, 2, {1, 2, 3}), nullptr);
    EXPECT_EQ(AudioClip::Create("rate", 0, 1, {}), nullptr);
    EXPECT_EQ(AudioClip::Create("chan", 48000, 3, {}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Audio clip 'odd' cannot be made: its samples are not whole frames"));
    EXPECT_EQ(log.Messages().size(), 3u);
}

TEST(AudioClipTest, LoadsOneClipOrAFolderFromTheResources) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "Sounds");
    auto write = [&](const std::string& file, const std::vector<unsigned char>& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before anything loads it.
        std::ofstream(dir.path() / "Sounds" / file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                            static_cast<std::streamsize>(bytes.size()));
    };
    write("b_note.wav", Wav(8000, 1, 16, Bytes16(std::vector<std::int16_t>(8000, 0))));
    write("A_note.ogg", MonoOgg());
    // Starts with the Ogg mark but holds no full page. It must be reported and left out without
    // stopping the rest of the folder.
    write("c_broken.ogg", {'O', 'g', 'g', 'S', 0});
    write("d_note.WAV", Wav(8000, 1, 16, Bytes16(std::vector<std::int16_t>(4000, 0))));
    write("readme.txt", {'x'});
    Resources resources;
    resources.SetRoot(dir.str());

    engine::CapturingSink log;
    auto clips = LoadAudioClips(resources, "Sounds");
    std::vector<std::pair<std::string, float>> got;
    for (auto& c : clips) got.emplace_back(c->name(), c->length());
    // The clips come in name order, named without their extension. The capital WAV extension is
    // accepted and the text file is passed over.
    EXPECT_THAT(got, testing::ElementsAre(std::pair<std::string, float>{"A_note", 0.5f}, std::pair<std::string, float>{"b_note", 1.0f},
                                          std::pair<std::string, float>{"d_note", 0.5f}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Audio clip 'c_broken' cannot be decoded"));

    auto one = LoadAudioClip(resources, "Sounds/b_note");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->name(), "b_note");
    // A single clip that is missing is an error, while a folder without clips below is only a
    // warning and gives an empty list.
    EXPECT_EQ(LoadAudioClip(resources, "Sounds/missing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sounds/missing"));
    EXPECT_TRUE(LoadAudioClips(resources, "Nowhere").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No audio clips were found under 'Nowhere'"));
}

// The packaged note sounds, when present: every file decodes, and how long all of them take.
TEST(AudioClipTest, EveryShippedNoteSoundDecodes) {
    Resources resources;
    resources.SetRoot(VENTAGE_DEFAULT_RESOURCES);
    const auto files = resources.List("Sounds", AudioClipExtensions());
    if (files.empty()) GTEST_SKIP() << "no packaged sounds in " << resources.root();
    engine::CapturingSink log;
    const auto start = std::chrono::steady_clock::now();
    const auto clips = LoadAudioClips(resources, "Sounds");
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // A file that failed to decode would be left out of the list, so equal counts mean none was
    // lost.
    EXPECT_EQ(clips.size(), files.size());
    // The text after the check is evaluated only when it fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.Messages().empty()) << log.Messages().front().text;
    double seconds = 0;
    for (auto& c : clips) {
        EXPECT_GT(c->length(), 0.5f) << c->name();
        seconds += c->length();
    }
    std::printf("decoded %zu clips (%.1f s of sound) in %.1f ms\n", clips.size(), seconds, ms);
    // The time is only recorded, with no limit set on it, so a slow machine does not fail the
    // test.
    RecordProperty("decode_ms", std::to_string(ms));
}

}  // namespace

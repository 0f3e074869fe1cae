// Texture: pixels, PNG round trip, and bytes that are not an image.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <iterator>

#include "engine/render/texture.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::TempDir;

// Binary mode keeps line-ending translation from altering the image bytes. A file that can't be
// opened reads as an empty vector, with no error raised here.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A 3 × 2 image whose every pixel differs, so row order and channel order both show.
Texture Pattern() {
    // The last pixel (2, 1) becomes 80, 100, 7, 253. Red follows the column and green the row,
    // while alpha stays just below 255 for x > 0, so a codec that dropped the alpha channel would
    // be noticed.
    Texture t(3, 2, "pattern");
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            t.SetPixel(x, y, {static_cast<std::uint8_t>(40 * x), static_cast<std::uint8_t>(100 * y), 7, static_cast<std::uint8_t>(255 - x)});
    return t;
}

// Goes through a real file, because SavePng writes to a path. The result is the well-formed PNG
// that the other tests cut, damage or extend, so dir has to outlive this call only.
std::vector<std::uint8_t> PatternPng(const TempDir& dir) {
    const std::string file = (dir.path() / "pattern.png").string();
    EXPECT_TRUE(Pattern().SavePng(file));
    return ReadFile(file);
}

// The CRC-32 that PNG chunks carry, computed bit by bit from index from to the end of bytes.
// Whatever should not be covered must lie before from or be appended later.
std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes, std::size_t from) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        // 0 - (crc & 1) is all ones when the bit shifted out is 1 and zero otherwise, so the
        // polynomial is mixed in only for a 1 bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes one PNG chunk: length, four-letter type, body, checksum. The length counts the body
// alone, and the checksum covers type and body but not the length.
void AppendChunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& body) {
    const auto be32 = [&](std::uint32_t v) {
        // Most significant byte first, as PNG requires: 13 is written as 0, 0, 0, 13.
        for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<std::uint8_t>(v >> s));
    };
    be32(static_cast<std::uint32_t>(body.size()));
    // An index rather than an iterator, since the inserts below may reallocate the vector.
    const std::size_t typeAt = png.size();
    // Exactly four characters; the literal's terminating zero must not get into the chunk.
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    // The checksum is complete before be32 pushes its first byte, so it never covers itself.
    be32(Crc32(png, typeAt));
}

/// A well-formed PNG header for an enormous image, followed by almost no data: decoding must
/// fail without trying to hold the whole image.
std::vector<std::uint8_t> HugePngHeader() {
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 0x000186A0 is 100000. At four bytes a pixel the full image would need 40,000,000,000 bytes.
    const std::vector<std::uint8_t> ihdr{0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 6, 0, 0, 0};  // 100000 × 100000 RGBA
    AppendChunk(png, "IHDR", ihdr);
    AppendChunk(png, "IDAT", {0x78, 0x9C, 0x63, 0, 0, 0, 1, 0, 1});
    AppendChunk(png, "IEND", {});
    return png;
}

TEST(TextureTest, PngRoundTripKeepsEveryPixel) {
    TempDir dir;
    // The name comes from the argument: the saved texture was called "pattern", the decoded one is
    // "again".
    const auto decoded = Texture::Decode(PatternPng(dir), "again");
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width(), 3);
    EXPECT_EQ(decoded->height(), 2);
    EXPECT_EQ(decoded->pixels(), Pattern().pixels());
    EXPECT_EQ(decoded->name(), "again");
}

TEST(TextureTest, BytesThatAreNotAnImageDecodeToNothing) {
    TempDir dir;
    const std::vector<std::uint8_t> png = PatternPng(dir);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"PNG signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
        {"PNG cut in half", std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"JPEG start only", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0}},
        {"BMP (not offered)", {'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0}},
    };
    std::vector<std::uint8_t> damaged = png;
    // Starts past byte 32, where IHDR ends, so the header still declares 3 × 2 and only later data
    // is hit. XOR with a non-zero value is certain to change each byte it touches.
    for (std::size_t i = 40; i < damaged.size(); i += 7) damaged[i] ^= 0x5A;
    cases.push_back({"PNG with damaged data", damaged});
    cases.push_back({"PNG claiming 100000 x 100000 pixels", HugePngHeader()});
    // A chunk that runs past the end once made the decoder loop for ever on stale bytes.
    std::vector<std::uint8_t> longText(png.begin(), png.begin() + 33);  // signature and IHDR
    // The length field 0x000F4240 announces 1,000,000 bytes, but only three follow the type.
    longText.insert(longText.end(), {0x00, 0x0F, 0x42, 0x40, 't', 'E', 'X', 't', 'a', 'b', 'c'});
    cases.push_back({"PNG whose text chunk runs past the end", longText});
    // The end chunk has no body, so it takes 12 bytes: four each for length, type and checksum.
    cases.push_back({"PNG without its end chunk", std::vector<std::uint8_t>(png.begin(), png.end() - 12)});
    cases.push_back({"JPEG claiming 65535 x 65535 pixels",
                     {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC0, 0, 17, 8, 0xFF, 0xFF, 0xFF, 0xFF, 3, 1, 0x22, 0, 2,
                      0x11, 1, 3, 0x11, 1, 0xFF, 0xDA, 0, 12, 3, 1, 0, 2, 0x11, 3, 0x11, 0, 0x3F, 0}});
    CapturingSink log;
    for (const Case& c : cases) EXPECT_EQ(Texture::Decode(c.bytes), nullptr) << c.what;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "could not be decoded"));
}

// A compressed texture: its size from the header, its pixels decoded when wanted and again after
// they were given back; refused for what Decode refuses before decoding; a file whose image data
// turns out damaged draws transparent at its declared size.
TEST(TextureTest, ACompressedTextureDecodesWhenItsPixelsAreWanted) {
    TempDir dir;
    const std::vector<std::uint8_t> png = PatternPng(dir);
    const auto texture = Texture::Compressed(png, "lazy");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_TRUE(texture->compressed());
    // While compressed, the texture counts just the file's bytes, with no pixel buffer beside
    // them.
    EXPECT_EQ(texture->heldBytes(), png.size());
    // Taken before the first decode, so the comparison below covers decoding as well as releasing.
    const std::uint64_t version = texture->version();
    EXPECT_EQ(texture->pixels(), Pattern().pixels());
    EXPECT_FALSE(texture->compressed());
    texture->ReleasePixels();
    EXPECT_TRUE(texture->compressed());
    EXPECT_EQ(texture->version(), version) << "the same image: nothing to upload again";
    // Reading a single pixel is enough to bring the released image back.
    EXPECT_EQ(texture->GetPixel(2, 1), Pattern().GetPixel(2, 1));

    texture->SetPixel(0, 0, {1, 2, 3, 4});  // changed: no longer the file's image
    EXPECT_FALSE(texture->reloadable());
    // Decoding the file again would lose the edit, so this release must keep the pixels: both the
    // changed one and an untouched one are still there.
    texture->ReleasePixels();
    EXPECT_EQ(texture->GetPixel(0, 0), glm::u8vec4(1, 2, 3, 4));
    EXPECT_EQ(texture->GetPixel(2, 1), Pattern().GetPixel(2, 1));

    // Created only now, so that the count of 3 below means one message for each refused input.
    CapturingSink log;
    EXPECT_EQ(Texture::Compressed({'h', 'e', 'l', 'l', 'o'}), nullptr);
    EXPECT_EQ(Texture::Compressed(std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))), nullptr);
    EXPECT_EQ(Texture::Compressed(HugePngHeader()), nullptr);
    EXPECT_EQ(log.Messages().size(), 3u);

    std::vector<std::uint8_t> damaged(png.begin(), png.begin() + 33);  // signature and IHDR: 3 × 2
    // The chunk is well formed and its checksum is right, but the body is no valid compressed
    // data. Compressed therefore accepts the file, and the failure shows only when pixels are
    // wanted.
    AppendChunk(damaged, "IDAT", {1, 2, 3, 4, 5, 6});
    AppendChunk(damaged, "IEND", {});
    const auto bad = Texture::Compressed(damaged, "damaged");
    ASSERT_NE(bad, nullptr);
    // Callers still get a buffer of the declared size, 3 × 2 × 4 = 24 zero bytes, so they need no
    // special case for a failed decode.
    EXPECT_EQ(bad->pixels(), std::vector<std::uint8_t>(3 * 2 * 4, 0));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "The image 'damaged' could not be decoded"));
    const std::size_t logged = log.Messages().size();
    // Releasing and asking again must not repeat the warning, or a damaged image could log each
    // time it is drawn.
    bad->ReleasePixels();
    EXPECT_EQ(bad->pixels().size(), 24u);
    EXPECT_EQ(log.Messages().size(), logged) << "tried and logged once";
}

// JPEG is lossy, so each colour channel may be off by up to 6. One flat colour, sampled in the
// middle, keeps edges out of the comparison.
TEST(TextureTest, JpegDecodesToItsColours) {
    TempDir dir;
    const std::string file = (dir.path() / "orange.jpg").string();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 240, 160, 40, 255));
    ASSERT_EQ(IMG_SaveJPG(surface, file.c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    const auto decoded = Texture::Decode(ReadFile(file));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width(), 32);
    EXPECT_EQ(decoded->height(), 16);
    // Widened to int because a difference of unsigned bytes would wrap: 238 - 240 must give -2
    // before abs.
    const glm::ivec4 p(decoded->GetPixel(16, 8));
    EXPECT_LE(glm::abs(p - glm::ivec4(240, 160, 40, 255)).x, 6);
    EXPECT_LE(glm::abs(p - glm::ivec4(240, 160, 40, 255)).y, 6);
    EXPECT_LE(glm::abs(p - glm::ivec4(240, 160, 40, 255)).z, 6);
}

TEST(TextureTest, FailedLoadLeavesTheTextureAsItWas) {
    Texture t = Pattern();
    const auto version = t.version();
    // Three bytes that are no image. The version must stay too, since a new one would signal
    // changed pixels.
    EXPECT_FALSE(t.LoadImage({1, 2, 3}));
    EXPECT_EQ(t.version(), version);
    EXPECT_EQ(t.pixels(), Pattern().pixels());
}

TEST(TextureTest, OutOfRangePixelsAreRefusedWithAnError) {
    CapturingSink log;
    Texture t(2, 2);
    const auto before = t.version();
    // Valid coordinates are 0 and 1, so 2 is the first column outside; the next call tries a
    // negative row. Refused writes leave the version alone, and reads outside give transparent
    // black.
    t.SetPixel(2, 0, {1, 2, 3, 4});
    t.SetPixel(0, -1, {1, 2, 3, 4});
    EXPECT_EQ(t.version(), before);
    EXPECT_EQ(t.GetPixel(5, 5), glm::u8vec4(0));
    EXPECT_EQ(t.GetPixel(-1, 0), glm::u8vec4(0));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "outside the image"));
}

TEST(TextureTest, AssignRefusesPixelsOfTheWrongSize) {
    CapturingSink log;
    Texture t(2, 2);
    // 3 × 3 pixels need 36 bytes and only 16 are passed. Size and pixels must be refused together,
    // or the dimensions would no longer match the buffer.
    t.Assign(3, 3, std::vector<std::uint8_t>(4 * 4, 9));
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(t.pixels().size(), 16u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "texture is unchanged"));
}

TEST(TextureTest, SpriteCoversTheWholeTexture) {
    // Unequal sides make swapped width and height visible in the rect, which holds origin and size
    // in pixels. The sprite takes its name from the texture.
    auto sprite = Sprite::Create(std::make_shared<Texture>(30, 20, "box"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect, glm::vec4(0, 0, 30, 20));
    EXPECT_EQ(sprite->name, "box");
    CapturingSink log;
    EXPECT_EQ(Sprite::Create(nullptr), nullptr);
}

}  // namespace

#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <tuple>
#include <utility>
#include <mutex>

#include "engine/platform/file_io.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

void InitImageCodecs() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

std::string Describe(const std::string& name) { return name.empty() ? "An image" : "The image '" + name + "'"; }

// A few bytes can claim an image of gigabytes: the size is read from the header and checked
// before the decoder allocates anything.
constexpr std::uint32_t kMaxSide = 16384;
constexpr std::uint64_t kMaxPixels = 64ull << 20;

std::uint32_t BigEndian(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + i];
    return v;
}

/// Width and height from a PNG's IHDR or a JPEG's start-of-frame; {0, 0} when not found.
std::pair<std::uint32_t, std::uint32_t> DeclaredSize(const std::vector<std::uint8_t>& b, bool png) {
    if (png) {
        if (b.size() < 24 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return {0, 0};
        return {BigEndian(b, 16, 4), BigEndian(b, 20, 4)};
    }
    std::size_t at = 2;  // after the start-of-image marker
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return {0, 0};
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
            at += 2;
            continue;
        }
        const std::uint32_t length = BigEndian(b, at + 2, 2);
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (at + 9 > b.size()) return {0, 0};
            return {BigEndian(b, at + 7, 2), BigEndian(b, at + 5, 2)};
        }
        if (marker == 0xDA || length < 2) return {0, 0};  // image data before any frame header
        at += 2 + length;
    }
    return {0, 0};
}

// SDL_image's PNG reader ignores a short read and hands libpng stale bytes, so a chunk that
// claims more bytes than the file holds makes libpng loop on checksum warnings for ever. Every
// chunk up to IEND must therefore lie inside the bytes before the decoder sees them.
bool PngChunksFit(const std::vector<std::uint8_t>& b) {
    std::size_t at = 8;  // after the signature
    while (b.size() - at >= 12) {
        const std::uint64_t length = BigEndian(b, at, 4);
        if (length > b.size() - at - 12) return false;
        if (b[at + 4] == 'I' && b[at + 5] == 'E' && b[at + 6] == 'N' && b[at + 7] == 'D') return true;
        at += 12 + static_cast<std::size_t>(length);
    }
    return false;
}

}  // namespace

Texture::Texture(int width, int height, std::string name) : width_(width), height_(height), name_(std::move(name)) {
    if (width_ < 0 || height_ < 0) {
        Log::Error("A texture cannot be " + std::to_string(width) + " x " + std::to_string(height) + " pixels; it is made empty");
        width_ = height_ = 0;
    }
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

void Texture::Assign(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width < 0 || height < 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Log::Error("Texture '" + name_ + "': " + std::to_string(rgba.size()) + " bytes are not the pixels of a " +
                   std::to_string(width) + " x " + std::to_string(height) + " image; the texture is unchanged");
        return;
    }
    file_.reset();
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    Touch();
}

void Texture::SetPixel(int x, int y, glm::u8vec4 rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        Log::Error("Texture '" + name_ + "': pixel " + std::to_string(x) + ", " + std::to_string(y) + " is outside the image");
        return;
    }
    Modified();
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = rgba.r;
    p[1] = rgba.g;
    p[2] = rgba.b;
    p[3] = rgba.a;
    Touch();
}

glm::u8vec4 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        Log::Error("Texture '" + name_ + "': pixel " + std::to_string(x) + ", " + std::to_string(y) + " is outside the image");
        return {0, 0, 0, 0};
    }
    const std::uint8_t* p = &pixels()[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

namespace {

// What the checks before decoding found: the format, or why the bytes are refused.
struct ImageFile {
    bool png = false;
    std::uint32_t width = 0, height = 0;
    std::string error;  // empty when the bytes may be decoded
};

ImageFile CheckImage(const std::vector<std::uint8_t>& bytes) {
    ImageFile f;
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        f.error = "it has no bytes";
        return f;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        f.error = SDL_GetError();
        return f;
    }
    // Only the two formats the resources use; the other decoders SDL_image carries are not
    // offered to outside bytes.
    f.png = IMG_isPNG(rw) != 0;
    const bool jpeg = !f.png && IMG_isJPG(rw) != 0;
    SDL_RWclose(rw);
    if (!f.png && !jpeg) {
        f.error = "it is neither PNG nor JPEG";
        return f;
    }
    std::tie(f.width, f.height) = DeclaredSize(bytes, f.png);
    if (f.width == 0 || f.height == 0)
        f.error = "its header gives no size";
    else if (f.width > kMaxSide || f.height > kMaxSide || static_cast<std::uint64_t>(f.width) * f.height > kMaxPixels)
        f.error = "it claims " + std::to_string(f.width) + " x " + std::to_string(f.height) +
                  " pixels, more than an image may have";
    else if (f.png && !PngChunksFit(bytes))
        f.error = "it ends inside a chunk or before its end chunk (truncated?)";
    return f;
}

// Decodes checked bytes into RGBA rows; false with SDL's error when the decoder fails.
bool DecodeChecked(const std::vector<std::uint8_t>& bytes, const ImageFile& f, int& width, int& height,
                   std::vector<std::uint8_t>& pixels, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = rw ? (f.png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw)) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!decoded) {
        error = SDL_GetError();
        return false;
    }
    // PNGs with an alpha channel come out as RGBA already: no converted copy is made of them.
    SDL_Surface* rgba = decoded->format->format == SDL_PIXELFORMAT_RGBA32
                            ? decoded
                            : SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba != decoded) SDL_FreeSurface(decoded);
    if (!rgba) {
        error = std::string("it cannot be converted to RGBA: ") + SDL_GetError();
        return false;
    }
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    pixels.assign(row * static_cast<std::size_t>(rgba->h), 0);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&pixels[row * y], static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch, row);
    SDL_UnlockSurface(rgba);
    width = rgba->w;
    height = rgba->h;
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

const std::vector<std::uint8_t>& Texture::pixels() const {
    if (compressed()) {
        InitImageCodecs();
        int w = 0, h = 0;
        std::string error;
        const ImageFile f = CheckImage(*file_);
        if (f.error.empty() && DecodeChecked(*file_, f, w, h, pixels_, error) && w == width_ && h == height_) return pixels_;
        Log::Warning(Describe(name_) + " could not be decoded: " + (f.error.empty() ? error : f.error) +
                     "; it is drawn transparent");
        pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
        file_.reset();  // not tried again
    }
    return pixels_;
}

void Texture::ReleasePixels() {
    if (!file_) return;
    pixels_.clear();
    pixels_.shrink_to_fit();
}

void Texture::Modified() {
    if (!file_) return;
    pixels();  // a compressed texture's pixels are decoded before they change
    file_.reset();
}

std::shared_ptr<Texture> Texture::Decode(const std::vector<std::uint8_t>& bytes, std::string name) {
    auto texture = std::make_shared<Texture>(0, 0, std::move(name));
    if (!texture->LoadImage(bytes)) return nullptr;
    return texture;
}

std::shared_ptr<Texture> Texture::Compressed(std::vector<std::uint8_t> bytes, std::string name) {
    InitImageCodecs();
    const ImageFile f = CheckImage(bytes);
    if (!f.error.empty()) {
        Log::Warning(Describe(name) + " could not be decoded: " + f.error);
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(0, 0, std::move(name));
    texture->width_ = static_cast<int>(f.width);
    texture->height_ = static_cast<int>(f.height);
    texture->file_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    return texture;
}

bool Texture::LoadImage(const std::vector<std::uint8_t>& bytes) {
    InitImageCodecs();
    const ImageFile f = CheckImage(bytes);
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    std::string error = f.error;
    if (!error.empty() || !DecodeChecked(bytes, f, w, h, pixels, error)) {
        Log::Warning(Describe(name_) + " could not be decoded: " + error);
        return false;
    }
    file_.reset();
    Assign(w, h, std::move(pixels));
    return true;
}

namespace {

/// An SDL stream that appends what is written to a byte string (SDL has none that grows).
SDL_RWops* GrowingBuffer(std::string& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* ops) -> Sint64 { return static_cast<Sint64>(static_cast<std::string*>(ops->hidden.unknown.data1)->size()); };
    rw->seek = [](SDL_RWops* ops, Sint64, int whence) -> Sint64 {
        // Only asked where it is (PNG is written front to back).
        return whence == RW_SEEK_END || whence == RW_SEEK_CUR
                   ? static_cast<Sint64>(static_cast<std::string*>(ops->hidden.unknown.data1)->size())
                   : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ops, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(ops->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* ops) -> int {
        SDL_FreeRW(ops);
        return 0;
    };
    return rw;
}

}  // namespace

bool Texture::SavePng(const std::string& file) const {
    InitImageCodecs();
    if (width_ == 0 || height_ == 0) {
        Log::Error("Texture '" + name_ + "' is empty and cannot be written to " + file);
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels().data()), width_, height_, 32,
                                                              width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("Texture '" + name_ + "' cannot be written to " + file + ": " + SDL_GetError());
        return false;
    }
    // Made in memory, then written with every step checked (SDL's file streams do not report a
    // full disk), through a temporary file, so a failed write leaves no empty or cut file.
    std::string png;
    SDL_RWops* out = GrowingBuffer(png);
    const bool encoded = out && IMG_SavePNG_RW(surface, out, 1) == 0;
    SDL_FreeSurface(surface);
    if (!encoded) {
        Log::Error("Texture '" + name_ + "' cannot be written to " + file + ": " + SDL_GetError());
        return false;
    }
    const std::string problem = WriteFileAtomically(file, png);
    if (!problem.empty()) Log::Error("Texture '" + name_ + "' cannot be written to " + file + ": " + problem);
    return problem.empty();
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, glm::vec2 pivot, float pixelsPerUnit, std::string name) {
    if (!texture) {
        Log::Error("A sprite '" + name + "' needs a texture; none was given");
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->name = name.empty() ? texture->name() : std::move(name);
    sprite->texture = std::move(texture);
    return sprite;
}

}  // namespace engine

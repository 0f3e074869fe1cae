#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <utility>
#include <mutex>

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
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

std::shared_ptr<Texture> Texture::Decode(const std::vector<std::uint8_t>& bytes, std::string name) {
    auto texture = std::make_shared<Texture>(0, 0, std::move(name));
    if (!texture->LoadImage(bytes)) return nullptr;
    return texture;
}

bool Texture::LoadImage(const std::vector<std::uint8_t>& bytes) {
    InitImageCodecs();
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        Log::Warning(Describe(name_) + " could not be decoded: it has no bytes");
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        Log::Warning(Describe(name_) + " could not be decoded: " + SDL_GetError());
        return false;
    }
    // Only the two formats the resources use; the other decoders SDL_image carries are not
    // offered to outside bytes.
    const bool png = IMG_isPNG(rw) != 0, jpeg = !png && IMG_isJPG(rw) != 0;
    SDL_Surface* decoded = nullptr;
    if (png || jpeg) {
        const auto [w, h] = DeclaredSize(bytes, png);
        if (w == 0 || h == 0)
            SDL_SetError("its header gives no size");
        else if (w > kMaxSide || h > kMaxSide || static_cast<std::uint64_t>(w) * h > kMaxPixels)
            SDL_SetError("it claims %u x %u pixels, more than an image may have", w, h);
        else if (png && !PngChunksFit(bytes))
            SDL_SetError("it ends inside a chunk or before its end chunk (truncated?)");
        else
            decoded = png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    } else {
        SDL_SetError("it is neither PNG nor JPEG");
    }
    SDL_RWclose(rw);
    if (!decoded) {
        Log::Warning(Describe(name_) + " could not be decoded: " + SDL_GetError());
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        Log::Warning(Describe(name_) + " could not be converted to RGBA: " + SDL_GetError());
        return false;
    }
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&pixels[row * y], static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch, row);
    SDL_UnlockSurface(rgba);
    const int w = rgba->w, h = rgba->h;
    SDL_FreeSurface(rgba);
    Assign(w, h, std::move(pixels));
    return true;
}

bool Texture::SavePng(const std::string& file) const {
    InitImageCodecs();
    if (width_ == 0 || height_ == 0) {
        Log::Error("Texture '" + name_ + "' is empty and cannot be written to " + file);
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels_.data()), width_, height_, 32,
                                                              width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("Texture '" + name_ + "' cannot be written to " + file + ": " + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    if (!ok) Log::Error("Texture '" + name_ + "' cannot be written to " + file + ": " + SDL_GetError());
    SDL_FreeSurface(surface);
    return ok;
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

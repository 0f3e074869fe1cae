#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

#include "engine/platform/log.h"

namespace engine {
namespace {

void InitImageCodecs() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

std::string Describe(const std::string& name) { return name.empty() ? "An image" : "The image '" + name + "'"; }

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
    SDL_Surface* decoded = nullptr;
    if (IMG_isPNG(rw))
        decoded = IMG_LoadPNG_RW(rw);
    else if (IMG_isJPG(rw))
        decoded = IMG_LoadJPG_RW(rw);
    else
        SDL_SetError("it is neither PNG nor JPEG");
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

/*
 * Keeps one SDL texture per engine Texture, keyed by the object's address, with a weak reference
 * that shows when that object is gone. Upload stamps an entry with the frame number and refreshes
 * its pixels only when the version has changed. Evict runs after drawing with the same frame
 * counter: first it trims idle reloadable pictures to the byte budget, then it drops dead and long
 * unused entries. Textures let go on either path pass through Retire into a small spare list,
 * which Upload searches before creating a new one.
 */
#include "engine/backend/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/platform/log.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// In drawn frames: textures change rarely.
constexpr std::int64_t kKeepFrames = 600;
constexpr std::size_t kSpareTextures = 1;

}  // namespace

// Emptying both containers lets this run again, as the destructor does after SetTarget, without
// destroying a texture twice.
void TextureCache::FreeAll() {
    for (auto& [key, up] : uploads_)
        if (up.texture) SDL_DestroyTexture(up.texture);
    for (SDL_Texture* t : spares_) SDL_DestroyTexture(t);
    uploads_.clear();
    spares_.clear();
}

// An SDL texture works only with the renderer that created it, so uploads and spares all go before
// the switch.
void TextureCache::SetTarget(SDL_Renderer* target) {
    FreeAll();
    target_ = target;
}

bool TextureCache::HasCurrent(const Texture& texture) const {
    const auto up = uploads_.find(&texture);
    return up != uploads_.end() && !up->second.source.expired() && up->second.version == texture.version();
}

SDL_Texture* TextureCache::Upload(const std::shared_ptr<Texture>& texture, std::int64_t frame) {
    if (!target_ || !texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
    auto it = uploads_.find(texture.get());
    if (it != uploads_.end() && it->second.source.expired()) {
        // Another texture now lives where a destroyed one was.
        if (it->second.texture) Retire(it->second.texture);
        uploads_.erase(it);
        it = uploads_.end();
    }
    if (it == uploads_.end()) it = uploads_.emplace(texture.get(), Uploaded{texture, 0, nullptr, frame}).first;
    Uploaded& up = it->second;
    up.lastUsed = frame;
    // Engine texture versions start at 1, so a new entry (version 0) always uploads; a failed
    // upload is not tried again (nor logged again) until the texture changes.
    if (up.version == texture->version()) return up.texture;
    up.version = texture->version();

    int w = 0, h = 0;
    if (up.texture) SDL_QueryTexture(up.texture, nullptr, nullptr, &w, &h);
    // An SDL texture cannot change size, so a resized picture needs another one.
    if (up.texture && (w != texture->width() || h != texture->height())) {
        Retire(up.texture);
        up.texture = nullptr;
    }
    if (!up.texture) up.texture = TakeSpare(texture->width(), texture->height());
    if (!up.texture) {
        up.texture = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture->width(),
                                       texture->height());
        if (!up.texture) {
            Log::Error("The texture '" + texture->name() + "' cannot be uploaded: " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(up.texture, SDL_ScaleModeLinear);
    }
    // The pitch is four bytes per RGBA pixel. The whole texture is overwritten, so nothing of a
    // spare's former picture remains; its blend and scale modes were set when it was created.
    SDL_UpdateTexture(up.texture, nullptr, texture->pixels().data(), texture->width() * 4);
    texture->ReleasePixels();  // a picture kept as its file decodes again if it is uploaded again
    return up.texture;
}

void TextureCache::Retire(SDL_Texture* texture) {
    if (!texture) return;
    spares_.push_back(texture);
    if (spares_.size() > kSpareTextures) {
        SDL_DestroyTexture(spares_.front());
        spares_.erase(spares_.begin());
    }
}

SDL_Texture* TextureCache::TakeSpare(int width, int height) {
    for (auto it = spares_.rbegin(); it != spares_.rend(); ++it) {
        int w = 0, h = 0;
        if (SDL_QueryTexture(*it, nullptr, nullptr, &w, &h) != 0 || w != width || h != height) continue;
        SDL_Texture* spare = *it;
        // A reverse iterator's base() is one element further on, so the step comes first: with a
        // single spare, it.base() is end() and next(it).base() is that spare.
        spares_.erase(std::next(it).base());
        return spare;
    }
    return nullptr;
}

void TextureCache::EvictIdlePictures(std::int64_t frame) {
    // Uploads of compressed pictures not drawn in the frame just drawn, with their sizes, least
    // recently drawn first.
    std::vector<std::pair<std::map<const Texture*, Uploaded>::iterator, std::size_t>> idle;
    std::size_t bytes = 0;
    for (auto it = uploads_.begin(); it != uploads_.end(); ++it) {
        const auto source = it->second.source.lock();
        if (!source || !source->reloadable() || !it->second.texture || it->second.lastUsed >= frame) continue;
        // For example, two idle 1024 × 1024 pictures take 4 MiB each; with a 6 MiB budget the one
        // drawn longer ago goes and 4 MiB stay.
        const std::size_t size = static_cast<std::size_t>(source->width()) * static_cast<std::size_t>(source->height()) * 4;
        idle.emplace_back(it, size);
        bytes += size;
    }
    if (bytes <= idlePictureBudget_) return;
    std::sort(idle.begin(), idle.end(), [](auto& a, auto& b) { return a.first->second.lastUsed < b.first->second.lastUsed; });
    for (auto& [it, size] : idle) {
        if (bytes <= idlePictureBudget_) break;
        bytes -= size;
        Retire(it->second.texture);
        // Erasing from a map leaves iterators to its other entries valid, so the rest of idle can
        // still be used.
        uploads_.erase(it);
    }
}

void TextureCache::Evict(std::int64_t frame) {
    EvictIdlePictures(frame);
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        // An upload last drawn in frame 100 survives Evict(700) and goes at Evict(701).
        if (it->second.source.expired() || frame - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) Retire(it->second.texture);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine

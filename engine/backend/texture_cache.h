#pragma once
// TextureCache: the uploads of engine Textures into one SDL renderer, for the Renderer.
//
// An upload is kept per engine Texture and refreshed when its version changes; uploads unused
// for a while, and those of textures that no longer exist, are freed. A picture kept as its
// file (a compressed texture) gives its pixels back once uploaded; the uploads of such
// pictures not drawn in the last frame are held within a byte budget, least recently drawn out
// first, and the last one let go is reused for the next upload of its size (pictures of one
// kind share a size), so stepping through pictures does not churn the driver's memory.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;

class TextureCache {
public:
    /// Uploads into `target` (may be null: nothing is uploaded).
    explicit TextureCache(SDL_Renderer* target) : target_(target) {}
    ~TextureCache() { FreeAll(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The upload of `texture`, made or refreshed now, marked drawn in `frame`; nullptr for no
    /// texture or a failed upload (logged once per version of the texture).
    SDL_Texture* Upload(const std::shared_ptr<Texture>& texture, std::int64_t frame);
    /// True when `texture` has an upload of its current version.
    bool HasCurrent(const Texture& texture) const;
    /// After drawing `frame`: frees what the rules above let go.
    void Evict(std::int64_t frame);
    /// Frees every upload and uploads into `target` from now on.
    void SetTarget(SDL_Renderer* target);
    void FreeAll();

    std::size_t size() const { return uploads_.size(); }
    void SetIdlePictureBudget(std::size_t bytes) { idlePictureBudget_ = bytes; }

private:
    struct Uploaded {
        std::weak_ptr<Texture> source;
        std::uint64_t version = 0;
        SDL_Texture* texture = nullptr;
        std::int64_t lastUsed = 0;
    };
    void EvictIdlePictures(std::int64_t frame);
    void Retire(SDL_Texture* texture);              // destroyed, or kept as a spare
    SDL_Texture* TakeSpare(int width, int height);  // a retired texture of this size, if any

    SDL_Renderer* target_;
    std::map<const Texture*, Uploaded> uploads_;
    std::vector<SDL_Texture*> spares_;  // retired uploads, newest last
    std::size_t idlePictureBudget_ = 6u << 20;
};

}  // namespace engine

#pragma once
// Renderer: draws one frame of the engine into an SDL_Renderer (a window's, or a software one
// over a surface for screenshots). It does not present; the caller does.
//
//   Render            clear with the main camera's background (dark grey without a camera),
//                     the world renderers (the 3D view), then the user interface back to front
//   AddWorldRenderer  a pass drawn after the clear and before the interface
//   TextureFor        a picture's upload, for a world pass (cached with the interface's)
//   ReadBack          the drawn pixels as an engine Texture (screenshots, tests)
//   textureCount / textCount / fonts   what is cached, for tests and diagnostics
//
// Images are textured (or plain) quads: upright, mirrored or half-turned ones are copied as
// rectangles (filtered scaling, also in software), other turns are two triangles through
// SDL_RenderGeometry; sliced images are nine quads. A text longer than the limits of LimitText
// is drawn cut (its object named once in the log). Texts are rasterized once per (text, family, pixel size,
// bold, wrap width, spacing, alignment) and drawn white, tinted by their colour × tint. Uploaded
// textures are kept per engine Texture and refreshed when its version changes; cache entries
// unused for a while, and those of textures that no longer exist, are freed. A picture kept as
// its file (a compressed texture) gives its pixels back once uploaded; the uploads of such
// pictures not drawn in the last frame are held within a byte budget, least recently drawn
// out first, and the last two let go are reused for the next upload of their size (pictures
// of one kind share a size), so stepping through pictures does not churn the driver's memory.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/font_library.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Engine;
class Texture;
class Image;
class Text;
struct DrawItem;

class Renderer {
public:
    using WorldRenderer = std::function<void(SDL_Renderer* target, Engine& engine)>;

    /// Draws into `target`, which must outlive this renderer.
    explicit Renderer(SDL_Renderer* target);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws the engine's current frame (layout pass included). Does not present.
    void Render(Engine& engine);

    /// Adds a pass drawn before the interface, in the order added; returns its id.
    int AddWorldRenderer(WorldRenderer pass);
    void RemoveWorldRenderer(int id);
    /// The upload of an engine texture into the target, cached as the interface's pictures are;
    /// nullptr for no texture or a failed upload. For world passes drawing pictures (sprites).
    SDL_Texture* TextureFor(const std::shared_ptr<Texture>& texture) { return Upload(texture); }

    SDL_Renderer* target() const { return target_; }
    /// Draws into another SDL renderer from now on (the cached textures of the old one go).
    void SetTarget(SDL_Renderer* target);
    /// The target's pixels as an RGBA texture (the frame drawn so far); nullptr when unreadable.
    static std::shared_ptr<Texture> ReadBack(SDL_Renderer* target);
    FontLibrary& fonts() { return fonts_; }
    /// Uploaded engine textures currently cached.
    std::size_t textureCount() const { return textures_.size(); }
    /// Bytes of uploads of compressed pictures not drawn in the last frame kept for their next
    /// draw (6 MB: a few full-height pictures).
    void SetIdlePictureBudget(std::size_t bytes) { idlePictureBudget_ = bytes; }
    /// Rasterized texts currently cached.
    std::size_t textCount() const { return texts_.size(); }
    /// Frames drawn by this renderer.
    std::int64_t frameCount() const { return frame_; }

private:
    struct UploadedTexture {
        std::weak_ptr<Texture> source;
        std::uint64_t version = 0;
        SDL_Texture* texture = nullptr;
        std::int64_t lastUsed = 0;
    };
    struct TextKey {
        std::string text;
        int family, pixelSize, bold, wrapWidth, lineSpacingMilli, alignment;
        auto Tie() const { return std::tie(text, family, pixelSize, bold, wrapWidth, lineSpacingMilli, alignment); }
        bool operator<(const TextKey& o) const { return Tie() < o.Tie(); }
    };
    struct RasterizedText {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::int64_t lastUsed = 0;
    };
    struct Frame;

    void DrawImage(const Frame& frame, const DrawItem& item, const Image& image);
    void DrawText(const Frame& frame, const DrawItem& item, const Text& text);
    /// Decodes side by side the compressed pictures this frame uploads (a new screen shows a
    /// dozen of them at once), before they are drawn in order.
    void DecodeAhead(const std::vector<DrawItem>& items);
    SDL_Texture* Upload(const std::shared_ptr<Texture>& texture);
    const RasterizedText* Rasterized(const TextKey& key);
    void Evict();
    void EvictIdlePictures();
    void Retire(SDL_Texture* texture);           // destroyed, or kept as a spare
    SDL_Texture* TakeSpare(int width, int height);  // a retired texture of this size, if any
    void FreeAll();

    SDL_Renderer* target_;
    FontLibrary fonts_;
    std::map<const Texture*, UploadedTexture> textures_;
    std::map<TextKey, RasterizedText> texts_;
    std::vector<SDL_Texture*> spares_;  // retired uploads, newest last
    std::set<std::string> warnedLongTexts_;  // objects whose text was cut, each named once
    std::size_t idlePictureBudget_ = 6u << 20;
    std::map<int, WorldRenderer> worldRenderers_;
    int nextWorldRenderer_ = 1;
    std::int64_t frame_ = 0;
};

}  // namespace engine

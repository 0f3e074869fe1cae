#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/parallel.h"
#include "engine/render/camera.h"
#include "engine/render/text_raster.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Cache lifetimes, in drawn frames. Texts change often (counters), textures rarely.
constexpr std::int64_t kTextKeepFrames = 120;
constexpr std::int64_t kTextureKeepFrames = 600;
constexpr std::size_t kSpareTextures = 1;
const glm::vec4 kNoCameraBackground{0.125f, 0.125f, 0.125f, 1.0f};

std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToColor(glm::vec4 c, float alpha) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alpha)}; }

}  // namespace

// What every draw of one frame needs: the canvas of the item and the screen height for the flip
// from the engine's lower-left origin to SDL's upper-left one.
struct Renderer::Frame {
    float screenHeight = 0;
    const Canvas* canvas = nullptr;
    glm::mat4 matrix{1.0f};

    SDL_FPoint ToPixels(glm::vec2 local) const {
        const glm::vec4 c = matrix * glm::vec4(local, 0.0f, 1.0f);
        const glm::vec2 s = canvas->CanvasToScreen({c.x, c.y});
        return {s.x, screenHeight - s.y};
    }
};

namespace {

/// Texture coordinates of a quad: u0, v0 at its upper-left texel corner, u1, v1 at its lower-right.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

/// True when the quad (lower-left, upper-left, upper-right, lower-right) is a rectangle whose
/// edges run along the pixel axes: upright, mirrored, or turned by a multiple of 90°.
bool AxisAligned(const std::array<SDL_FPoint, 4>& c) {
    constexpr float kEps = 0.01f;
    const SDL_FPoint w{c[3].x - c[0].x, c[3].y - c[0].y}, h{c[1].x - c[0].x, c[1].y - c[0].y};
    const bool parallelogram = std::abs(c[2].x - (c[1].x + w.x)) < kEps && std::abs(c[2].y - (c[1].y + w.y)) < kEps;
    const bool alongX = std::abs(w.y) < kEps && std::abs(h.x) < kEps;
    const bool alongY = std::abs(w.x) < kEps && std::abs(h.y) < kEps;
    return parallelogram && (alongX || alongY);
}

/// Draws one quad given by its corners in pixels, in the order lower-left, upper-left,
/// upper-right, lower-right of its own (y up) space. Axis-aligned quads (upright, mirrored,
/// turned by quarters) are copies of a rectangle with SDL's angle and flip, scaled with
/// filtering even in software; any other turn goes through SDL_RenderGeometry.
void DrawQuad(SDL_Renderer* target, SDL_Texture* texture, const std::array<SDL_FPoint, 4>& c, UvRect uv, SDL_Color color) {
    const SDL_FPoint w{c[3].x - c[0].x, c[3].y - c[0].y}, h{c[1].x - c[0].x, c[1].y - c[0].y};
    const float width = std::hypot(w.x, w.y), height = std::hypot(h.x, h.y);
    if (!(width > 0) || !(height > 0)) return;
    if (AxisAligned(c)) {
        // Edges snapped to whole pixels, so that neighbouring quads (the nine parts of a sliced
        // image) meet without a seam at any scale.
        const float bx0 = std::round(std::min({c[0].x, c[1].x, c[2].x, c[3].x}));
        const float bx1 = std::round(std::max({c[0].x, c[1].x, c[2].x, c[3].x}));
        const float by0 = std::round(std::min({c[0].y, c[1].y, c[2].y, c[3].y}));
        const float by1 = std::round(std::max({c[0].y, c[1].y, c[2].y, c[3].y}));
        if (bx1 <= bx0 || by1 <= by0) return;
        const SDL_FPoint centre{(bx0 + bx1) * 0.5f, (by0 + by1) * 0.5f};
        if (!texture) {
            const SDL_FRect box{bx0, by0, bx1 - bx0, by1 - by0};
            // An opaque fill gives the same pixels with or without blending; without, the
            // software renderer fills instead of blending each pixel (a full-screen panel
            // cost more than all the rest of the frame).
            if (color.a == 255) SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(target, color.r, color.g, color.b, color.a);
            SDL_RenderFillRectF(target, &box);
            if (color.a == 255) SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
            return;
        }
        const bool quarterTurn = std::abs(w.y) > std::abs(w.x);
        const float snappedWidth = quarterTurn ? by1 - by0 : bx1 - bx0;
        const float snappedHeight = quarterTurn ? bx1 - bx0 : by1 - by0;
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        const int sx0 = static_cast<int>(std::lround(uv.u0 * tw)), sx1 = static_cast<int>(std::lround(uv.u1 * tw));
        const int sy0 = static_cast<int>(std::lround(uv.v0 * th)), sy1 = static_cast<int>(std::lround(uv.v1 * th));
        const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
        if (src.w <= 0 || src.h <= 0) return;
        // SDL turns the upright rectangle clockwise (y down) about its centre; a mirrored quad
        // (its up edge on the other side of its width edge) is flipped horizontally first.
        const bool mirrored = w.x * h.y - w.y * h.x > 0;
        const double angle = mirrored ? std::atan2(-w.y, -w.x) : std::atan2(w.y, w.x);
        const SDL_FRect dst{centre.x - snappedWidth * 0.5f, centre.y - snappedHeight * 0.5f, snappedWidth, snappedHeight};
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        SDL_RenderCopyExF(target, texture, &src, &dst, angle * 180.0 / M_PI, nullptr,
                          mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        return;
    }
    const SDL_FPoint tex[4] = {{uv.u0, uv.v1}, {uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {c[i], color, tex[i]};
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(target, texture, vertices, 4, indices, 6);
}

}  // namespace

Renderer::Renderer(SDL_Renderer* target) : target_(target) {}

Renderer::~Renderer() { FreeAll(); }

void Renderer::FreeAll() {
    for (auto& [key, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [key, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (SDL_Texture* t : spares_) SDL_DestroyTexture(t);
    textures_.clear();
    texts_.clear();
    spares_.clear();
}

void Renderer::SetTarget(SDL_Renderer* target) {
    if (target == target_) return;
    FreeAll();
    target_ = target;
}

std::shared_ptr<Texture> Renderer::ReadBack(SDL_Renderer* target) {
    int w = 0, h = 0;
    if (!target || SDL_GetRendererOutputSize(target, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Error(std::string("The frame cannot be read back: ") + SDL_GetError());
        return nullptr;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(target, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
        Log::Error(std::string("The frame cannot be read back: ") + SDL_GetError());
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(0, 0, "Screen");
    texture->Assign(w, h, std::move(pixels));
    return texture;
}

int Renderer::AddWorldRenderer(WorldRenderer pass) {
    const int id = nextWorldRenderer_++;
    worldRenderers_[id] = std::move(pass);
    return id;
}

void Renderer::RemoveWorldRenderer(int id) { worldRenderers_.erase(id); }

void Renderer::Render(Engine& engine) {
    if (!target_) return;
    ++frame_;
    SDL_RenderSetClipRect(target_, nullptr);
    const Camera* camera = Camera::main();
    const SDL_Color bg = ToColor(camera ? camera->backgroundColor : kNoCameraBackground, 1.0f);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(target_);

    const auto passes = worldRenderers_;
    for (auto& [id, pass] : passes) pass(target_, engine);
    SDL_RenderSetClipRect(target_, nullptr);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);

    Frame frame;
    frame.screenHeight = static_cast<float>(engine.screenSize().y);
    std::optional<SDL_Rect> currentClip;
    const std::vector<DrawItem> items = BuildDrawList();
    DecodeAhead(items);
    for (const DrawItem& item : items) {
        if (!item.canvas || !item.graphic) continue;
        frame.canvas = item.canvas;
        frame.matrix = item.matrix;
        std::optional<SDL_Rect> clip;
        if (item.clip) {
            const glm::vec2 lo = item.canvas->CanvasToScreen(item.clip->min());
            const glm::vec2 hi = item.canvas->CanvasToScreen(item.clip->max());
            const int x0 = static_cast<int>(std::lround(lo.x)), x1 = static_cast<int>(std::lround(hi.x));
            const int y0 = static_cast<int>(std::lround(frame.screenHeight - hi.y));
            const int y1 = static_cast<int>(std::lround(frame.screenHeight - lo.y));
            if (x1 <= x0 || y1 <= y0) continue;  // masked away entirely (an empty clip would clip nothing)
            clip = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
        }
        const bool clipChanged = clip.has_value() != currentClip.has_value() ||
                                 (clip && (clip->x != currentClip->x || clip->y != currentClip->y ||
                                           clip->w != currentClip->w || clip->h != currentClip->h));
        if (clipChanged) {
            SDL_RenderSetClipRect(target_, clip ? &*clip : nullptr);
            currentClip = clip;
        }
        if (auto* image = dynamic_cast<const Image*>(item.graphic))
            DrawImage(frame, item, *image);
        else if (auto* text = dynamic_cast<const Text*>(item.graphic))
            DrawText(frame, item, *text);
    }
    SDL_RenderSetClipRect(target_, nullptr);
    Evict();
    fonts_.EndFrame();
}

void Renderer::DecodeAhead(const std::vector<DrawItem>& items) {
    std::vector<const Texture*> waiting;
    for (const DrawItem& item : items) {
        const auto* image = dynamic_cast<const Image*>(item.graphic);
        if (!image || !image->sprite() || (image->color() * image->tint()).a * item.alpha <= 0.0f) continue;
        const Texture* texture = image->sprite()->texture.get();
        if (!texture || !texture->compressed()) continue;
        const auto up = textures_.find(texture);
        if (up != textures_.end() && !up->second.source.expired() && up->second.version == texture->version()) continue;
        if (std::find(waiting.begin(), waiting.end(), texture) == waiting.end()) waiting.push_back(texture);
    }
    if (waiting.size() < 2) return;  // one picture is decoded where it is uploaded
    ParallelFor(waiting.size(), [&](std::size_t i) { waiting[i]->pixels(); });
}

void Renderer::DrawImage(const Frame& frame, const DrawItem& item, const Image& image) {
    const glm::vec4 color = image.color() * image.tint();
    if (color.a * item.alpha <= 0.0f) return;
    const SDL_Color tint = ToColor(color, item.alpha);
    Rect r = item.rect;
    if (r.width == 0 || r.height == 0) return;

    auto corners = [&](float x0, float y0, float x1, float y1) {
        return std::array<SDL_FPoint, 4>{frame.ToPixels({x0, y0}), frame.ToPixels({x0, y1}), frame.ToPixels({x1, y1}),
                                         frame.ToPixels({x1, y0})};
    };
    const std::shared_ptr<Sprite>& sprite = image.sprite();
    SDL_Texture* texture = sprite && sprite->texture ? Upload(sprite->texture) : nullptr;
    if (!texture) {
        DrawQuad(target_, nullptr, corners(r.x, r.y, r.x + r.width, r.y + r.height), {}, tint);
        return;
    }

    const Texture& t = *sprite->texture;
    const float tw = static_cast<float>(t.width()), th = static_cast<float>(t.height());
    glm::vec4 sr = sprite->rect;
    if (sr.z <= 0 || sr.w <= 0) sr = {0, 0, tw, th};
    // Texture coordinates run left → right and top → bottom; the local rectangle has y up.
    const float u0 = sr.x / tw, u1 = (sr.x + sr.z) / tw;
    const float vTop = sr.y / th, vBottom = (sr.y + sr.w) / th;
    const glm::vec4 border = sprite->border;  // left, bottom, right, top (texture pixels)
    const bool sliced = image.type == Image::Type::Sliced && (border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0);

    if (sliced) {
        // Borders keep their size (in canvas units: pixels × borderScale); when the rectangle is
        // smaller than its two borders, both shrink in proportion.
        float left = border.x * image.borderScale, right = border.z * image.borderScale;
        float bottom = border.y * image.borderScale, top = border.w * image.borderScale;
        const float w = std::abs(r.width), h = std::abs(r.height);
        if (left + right > w && left + right > 0) {
            const float k = w / (left + right);
            left *= k;
            right *= k;
        }
        if (bottom + top > h && bottom + top > 0) {
            const float k = h / (bottom + top);
            bottom *= k;
            top *= k;
        }
        const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
        const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
        const float us[4] = {u0, u0 + border.x / tw, u1 - border.z / tw, u1};
        const float vs[4] = {vBottom, vBottom - border.y / th, vTop + border.w / th, vTop};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                if (xs[col + 1] == xs[col] || ys[row + 1] == ys[row]) continue;
                DrawQuad(target_, texture, corners(xs[col], ys[row], xs[col + 1], ys[row + 1]),
                         {us[col], vs[row + 1], us[col + 1], vs[row]}, tint);
            }
        return;
    }
    if (image.preserveAspect && sr.w > 0 && r.height != 0) {
        // Shrink to the sprite's proportions, placed about the rectangle's pivot.
        const float spriteAspect = sr.z / sr.w;
        const glm::vec2 pivot = image.rectTransform() ? image.rectTransform()->pivot() : glm::vec2(0.5f);
        if (r.width / r.height > spriteAspect) {
            const float w = r.height * spriteAspect;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        } else {
            const float h = r.width / spriteAspect;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        }
    }
    DrawQuad(target_, texture, corners(r.x, r.y, r.x + r.width, r.y + r.height), {u0, vTop, u1, vBottom}, tint);
}

void Renderer::DrawText(const Frame& frame, const DrawItem& item, const Text& text) {
    const glm::vec4 color = text.color() * text.tint();
    if (text.text().empty() || color.a * item.alpha <= 0.0f || text.fontSize() <= 0) return;
    const Rect& r = item.rect;

    // Pixels per local unit, measured along the rectangle's up axis: canvas scale, the object's
    // own scale and the canvas's fit to the screen all included.
    const SDL_FPoint a = frame.ToPixels(r.center());
    const SDL_FPoint b = frame.ToPixels(r.center() + glm::vec2(0, 1));
    const float scale = std::hypot(b.x - a.x, b.y - a.y);
    if (!(scale > 1e-4f)) return;

    TextKey key;
    key.text = text.text();
    if (key.text.size() > kMaxLineCharacters) {  // shorter texts are within every limit
        bool elided = false;
        key.text = LimitText(key.text, elided);
        if (elided && warnedLongTexts_.insert(text.gameObject().name()).second)
            Log::Warning("The text of '" + text.gameObject().name() + "' is too long to draw whole (" +
                         std::to_string(text.text().size()) + " bytes); the rest is left out");
    }
    key.family = static_cast<int>(text.font);
    key.pixelSize = static_cast<int>(std::lround(text.fontSize() * scale));
    key.bold = text.bold ? 1 : 0;
    key.wrapWidth = text.wrap ? std::max(1, static_cast<int>(std::floor(std::abs(r.width) * scale))) : 0;
    key.lineSpacingMilli = static_cast<int>(std::lround(text.lineSpacing * 1000.0f));
    key.alignment = static_cast<int>(text.alignment);
    if (key.pixelSize <= 0) return;
    if (text.minFontSize > 0) {
        const glm::vec2 box{std::abs(r.width) * scale, std::abs(r.height) * scale};
        const int minimum = std::max(1, static_cast<int>(std::lround(text.minFontSize * scale)));
        key.pixelSize = FitTextSize(key.pixelSize, minimum, box, [&](int size) {
            TextKey trial = key;
            trial.pixelSize = size;
            const RasterizedText* t = Rasterized(trial);
            glm::ivec2 block = t ? glm::ivec2(t->width, t->height) : glm::ivec2(0);
            // A wrapped text fits only with each word whole on its line ("Instrumen-ts" does not).
            if (key.wrapWidth > 0 && block.x > 0)
                for (std::string_view word : UnbreakableWords(key.text)) {
                    TextKey single = trial;
                    single.text = std::string(word);
                    single.wrapWidth = 0;
                    if (const RasterizedText* w = Rasterized(single)) block.x = std::max(block.x, w->width);
                }
            return block;
        });
    }
    const RasterizedText* raster = Rasterized(key);
    if (!raster || !raster->texture) return;

    const float bw = static_cast<float>(raster->width) / scale, bh = static_cast<float>(raster->height) / scale;
    const int column = key.alignment % 3, row = key.alignment / 3;  // TextAnchor: rows upper, middle, lower
    const float x0 = column == 0 ? r.x : column == 1 ? r.x + (r.width - bw) * 0.5f : r.x + r.width - bw;
    const float y0 = row == 0 ? r.y + r.height - bh : row == 1 ? r.y + (r.height - bh) * 0.5f : r.y;
    std::array<SDL_FPoint, 4> corners{frame.ToPixels({x0, y0}), frame.ToPixels({x0, y0 + bh}),
                                      frame.ToPixels({x0 + bw, y0 + bh}), frame.ToPixels({x0 + bw, y0})};
    // A text along the pixel axes lands on whole pixels, so its glyphs are copied 1:1.
    if (AxisAligned(corners)) {
        float minX = corners[0].x, minY = corners[0].y;
        for (auto& c : corners) {
            minX = std::min(minX, c.x);
            minY = std::min(minY, c.y);
        }
        const float dx = std::round(minX) - minX, dy = std::round(minY) - minY;
        for (auto& c : corners) {
            c.x += dx;
            c.y += dy;
        }
    }
    DrawQuad(target_, raster->texture, corners, {}, ToColor(color, item.alpha));
}

SDL_Texture* Renderer::Upload(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
    auto it = textures_.find(texture.get());
    if (it != textures_.end() && it->second.source.expired()) {
        // Another texture now lives where a destroyed one was.
        if (it->second.texture) Retire(it->second.texture);
        textures_.erase(it);
        it = textures_.end();
    }
    if (it == textures_.end()) it = textures_.emplace(texture.get(), UploadedTexture{texture, 0, nullptr, frame_}).first;
    UploadedTexture& up = it->second;
    up.lastUsed = frame_;
    // Engine texture versions start at 1, so a new entry (version 0) always uploads; a failed
    // upload is not tried again (nor logged again) until the texture changes.
    if (up.version == texture->version()) return up.texture;
    up.version = texture->version();

    int w = 0, h = 0;
    if (up.texture) SDL_QueryTexture(up.texture, nullptr, nullptr, &w, &h);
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
    SDL_UpdateTexture(up.texture, nullptr, texture->pixels().data(), texture->width() * 4);
    texture->ReleasePixels();  // a picture kept as its file decodes again if it is uploaded again
    return up.texture;
}

const Renderer::RasterizedText* Renderer::Rasterized(const TextKey& key) {
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TextStyle style;
    style.family = static_cast<FontFamily>(key.family);
    style.bold = key.bold != 0;
    style.pixelSize = key.pixelSize;
    style.lineSpacing = static_cast<float>(key.lineSpacingMilli) / 1000.0f;
    style.wrapWidth = key.wrapWidth;
    style.alignment = static_cast<TextAnchor>(key.alignment);
    const TextBitmap bitmap = RasterizeText(fonts_, key.text, style);

    RasterizedText entry;
    entry.lastUsed = frame_;
    if (!bitmap.empty()) {
        std::vector<std::uint32_t> pixels(bitmap.coverage.size());
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (static_cast<std::uint32_t>(bitmap.coverage[i]) << 24) | 0x00FFFFFFu;
        entry.texture = SDL_CreateTexture(target_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, bitmap.width,
                                          bitmap.height);
        if (entry.texture) {
            SDL_UpdateTexture(entry.texture, nullptr, pixels.data(), bitmap.width * 4);
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            entry.width = bitmap.width;
            entry.height = bitmap.height;
        } else {
            Log::Error(std::string("A text cannot be uploaded: ") + SDL_GetError());
        }
    }
    // Kept even when empty, so a text that draws nothing is not rasterized again every frame.
    return &texts_.emplace(key, entry).first->second;
}

void Renderer::Retire(SDL_Texture* texture) {
    if (!texture) return;
    spares_.push_back(texture);
    if (spares_.size() > kSpareTextures) {
        SDL_DestroyTexture(spares_.front());
        spares_.erase(spares_.begin());
    }
}

SDL_Texture* Renderer::TakeSpare(int width, int height) {
    for (auto it = spares_.rbegin(); it != spares_.rend(); ++it) {
        int w = 0, h = 0;
        if (SDL_QueryTexture(*it, nullptr, nullptr, &w, &h) != 0 || w != width || h != height) continue;
        SDL_Texture* spare = *it;
        spares_.erase(std::next(it).base());
        return spare;
    }
    return nullptr;
}

void Renderer::EvictIdlePictures() {
    // Uploads of compressed pictures not drawn in the frame just drawn, with their sizes, least
    // recently drawn first.
    std::vector<std::pair<std::map<const Texture*, UploadedTexture>::iterator, std::size_t>> idle;
    std::size_t bytes = 0;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        const auto source = it->second.source.lock();
        if (!source || !source->reloadable() || !it->second.texture || it->second.lastUsed >= frame_) continue;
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
        textures_.erase(it);
    }
}

void Renderer::Evict() {
    EvictIdlePictures();
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired() || frame_ - it->second.lastUsed > kTextureKeepFrames) {
            if (it->second.texture) Retire(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine

#pragma once
// OffscreenRenderer: the headless backend's eyes. Draws the engine's current frame with SDL's
// software renderer into a surface of the screen size, the same Renderer the window uses, and
// hands the pixels back as a Texture or writes them as a PNG.
//
//   Render          the current frame → an RGBA texture (rows top to bottom)
//   SavePng         the current frame → a PNG file
//   Attach          makes a HeadlessPlatform's SaveScreenshot write real PNGs through this
//   RenderToTexture one frame with a throw-away renderer (tests that look at a single frame)

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/backend/renderer.h"

struct SDL_Surface;

namespace engine {

class Engine;
class HeadlessPlatform;
class Texture;

class OffscreenRenderer {
public:
    OffscreenRenderer();
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    /// Draws the engine's current frame at its screen size; nullptr when it cannot.
    std::shared_ptr<Texture> Render(Engine& engine);
    /// Draws the current frame and writes it as a PNG; false (logged) when it cannot.
    bool SavePng(Engine& engine, const std::string& file);
    /// From now on the platform's SaveScreenshot draws the current engine's frame into the file.
    /// Detached again when this renderer goes.
    void Attach(HeadlessPlatform& platform);

    /// The renderer behind it (world passes, cache sizes).
    Renderer& renderer() { return renderer_; }

private:
    bool EnsureSize(glm::ivec2 size);

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* software_ = nullptr;
    Renderer renderer_{nullptr};
    HeadlessPlatform* attached_ = nullptr;
};

/// The engine's current frame drawn once with a fresh software renderer.
std::shared_ptr<Texture> RenderToTexture(Engine& engine);

}  // namespace engine

/*
 * Keeps an SDL surface with a software renderer on it and rebuilds the pair only when the engine's
 * screen size changes. Render settles the size first, then draws, then reads the pixels back;
 * SavePng takes the same path. Attach gives a platform a callback that captures this object, so
 * the destructor has to clear it.
 */
#include "engine/backend/headless_renderer.h"

#include <SDL.h>

#include "engine/backend/headless.h"
#include "engine/core/engine.h"
#include "engine/backend/mesh_pass.h"
#include "engine/platform/log.h"
#include "engine/render/texture.h"

namespace engine {

OffscreenRenderer::OffscreenRenderer() { MeshPass::AddTo(renderer_); }

OffscreenRenderer::~OffscreenRenderer() {
    if (attached_) attached_->screenshotWriter = nullptr;
    renderer_.SetTarget(nullptr);  // its textures belong to the software renderer
    if (software_) SDL_DestroyRenderer(software_);
    if (surface_) SDL_FreeSurface(surface_);
}

// A false return leaves both pointers null, so the next call starts afresh. Asking for 800 x 600
// twice reuses the first pair.
bool OffscreenRenderer::EnsureSize(glm::ivec2 size) {
    if (surface_ && surface_->w == size.x && surface_->h == size.y) return true;
    // Textures go before the SDL renderer that made them, and that renderer before the surface it
    // draws into.
    renderer_.SetTarget(nullptr);
    if (software_) SDL_DestroyRenderer(software_);
    if (surface_) SDL_FreeSurface(surface_);
    software_ = nullptr;
    surface_ = nullptr;
    if (size.x <= 0 || size.y <= 0) return false;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) software_ = SDL_CreateSoftwareRenderer(surface_);
    if (!software_) {
        Log::Error("The frame cannot be drawn off screen at " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                   ": " + SDL_GetError());
        if (surface_) SDL_FreeSurface(surface_);
        surface_ = nullptr;
        return false;
    }
    renderer_.SetTarget(software_);
    return true;
}

std::shared_ptr<Texture> OffscreenRenderer::Render(Engine& engine) {
    if (!EnsureSize(engine.screenSize())) return nullptr;
    renderer_.Render(engine);
    return Renderer::ReadBack(software_);
}

bool OffscreenRenderer::SavePng(Engine& engine, const std::string& file) {
    const std::shared_ptr<Texture> frame = Render(engine);
    return frame && frame->SavePng(file);
}

void OffscreenRenderer::Attach(HeadlessPlatform& platform) {
    // Moving to another platform clears the old one's callback, which would otherwise still point
    // here.
    if (attached_ && attached_ != &platform) attached_->screenshotWriter = nullptr;
    attached_ = &platform;
    platform.screenshotWriter = [this](const std::string& file) {
        // Looked up at each call, so the callback holds no engine.
        Engine* engine = Engine::TryCurrent();
        return engine && SavePng(*engine, file);
    };
}

std::shared_ptr<Texture> RenderToTexture(Engine& engine) {
    OffscreenRenderer offscreen;
    return offscreen.Render(engine);
}

}  // namespace engine

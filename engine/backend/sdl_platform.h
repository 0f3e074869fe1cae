#pragma once
// SdlPlatform: the real backend. An SDL2 window (portrait, resizable, high-DPI aware) with an
// SDL renderer (GPU where there is one, software otherwise), its events turned into engine input,
// and the platform services done for real: links, screen saver, screenshots, the data folder,
// the preferred languages.
//
//   Create          opens the window; nullptr (logged) when there is no display
//   HandleEvent     one SDL event → engine input, a screen-size change or a quit request
//   Present         draws the engine's frame and shows it
//   drawableSize    the window's size in pixels (what the engine's screen size is)
//   DefaultDataDir  VENTAGE_DATA_DIR, else SDL's per-user folder for Ventage
//
// Pointer positions become window pixels with the origin at the lower left: mouse coordinates
// are scaled from window points to drawable pixels, touches from SDL's 0…1 to pixels, and the
// mouse events SDL makes up from touches are dropped (the touches themselves arrive).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/render/renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct _SDL_GameController;
union SDL_Event;

namespace engine {

class Engine;

struct SdlWindowOptions {
    glm::ivec2 size{540, 960};  ///< window size in screen points
    std::string title = "Ventage";
    /// A size asked for by the user is made to fit the display (less its bars), in its shape.
    bool fitToDisplay = false;
};

/// VENTAGE_DATA_DIR when set, else SDL_GetPrefPath("Ventage", "Ventage") without its final slash.
std::string DefaultDataDir();

/// The engine key of an SDL key code (SDL_Keycode); None for keys the engine does not name.
KeyCode KeyFromSdl(int sdlKeycode);

class SdlPlatform : public PlatformBackend {
public:
    static std::unique_ptr<SdlPlatform> Create(const SdlWindowOptions& options = {});
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // PlatformBackend ---------------------------------------------------------------------------
    std::string PlatformName() const override;
    std::string DataDir() const override { return dataDir_; }
    std::vector<std::string> PreferredLocales() const override;
    bool OpenUrl(const std::string& url) override;
    void SetScreenSleepTimeout(int timeout) override;
    /// Draws the current frame of the current engine, reads it back from the window and writes it.
    bool SaveScreenshot(const std::string& file) override;

    // Window ------------------------------------------------------------------------------------
    void HandleEvent(const SDL_Event& event, Engine& engine);
    void Present(Engine& engine);
    glm::ivec2 drawableSize() const;
    /// The display's refresh rate in frames per second (60 when it does not say).
    int refreshRate() const;
    Renderer& renderer() { return *renderer_; }
    SDL_Window* window() const { return window_; }

protected:
    /// A variant (the browser's) makes itself and opens its window with Open.
    SdlPlatform() = default;
    /// Starts SDL's video and opens the window and its renderer; false (logged) when it cannot.
    bool Open(const SdlWindowOptions& options);

private:
    glm::vec2 MousePixels(int x, int y) const;
    int FingerSlot(std::int64_t touch, std::int64_t finger, bool create);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::string dataDir_;
    std::map<std::pair<std::int64_t, std::int64_t>, int> fingers_;
    std::map<int, _SDL_GameController*> controllers_;  // by joystick instance id
};

}  // namespace engine

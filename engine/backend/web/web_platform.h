#pragma once
// WebPlatform: the SDL backend inside a browser page (emscripten). The window is the page's
// canvas, sized to the viewport and following it (SDL resizes a resizable window with the page);
// input, drawing, sound and the preferred languages are the SDL backend's. What differs:
//
//   Create      the window the size of the viewport, in CSS pixels (the canvas has device pixels)
//   OpenUrl     a new tab; a packaged page opens from the copy of the resources served beside
//               the program (build-web/resources), so its links and pictures work
//   RunWebLoop  the frame loop as the browser's animation-frame callback: it returns to the
//               browser after each frame and pauses while nothing is pending, woken by the next
//               SDL event or by a timer for the next routine's wake; on going idle it asks the
//               page to keep the data folder in the browser's storage (tools/web/pre.js)
//
// The page (tools/web/shell.html, pre.js) mounts the data folder on IndexedDB before main runs
// and sets VENTAGE_DATA_DIR to it, so settings and usage events are found where the desktop
// looks for them.

#include <memory>

#include "engine/backend/sdl_loop.h"
#include "engine/backend/sdl_platform.h"

namespace engine {

class WebPlatform : public SdlPlatform {
public:
    static std::unique_ptr<WebPlatform> Create();
    bool OpenUrl(const std::string& url) override;

private:
    WebPlatform() = default;
};

/// Starts the browser's loop over these frames and returns; the engine and the platform must
/// outlive the page.
void RunWebLoop(Engine& engine, WebPlatform& platform, const SdlLoopOptions& options = {});

}  // namespace engine

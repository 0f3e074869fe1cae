/*
 * Owns the window and its SDL renderer, shows the engine's frames there and turns SDL events into
 * engine input. Create runs Open, which acquires things step by step; the destructor releases them
 * in reverse dependency order and also cleans up after an Open that stopped halfway. HandleEvent
 * is the way in: it changes the engine's input, size or redraw mark and draws nothing itself.
 * Pointer positions become drawable pixels counted from the bottom left, whereas SDL counts from
 * the top left. Present and SaveScreenshot are the way out, both drawing through the same
 * Renderer.
 */
#include "engine/backend/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/backend/screen_fit.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_pass.h"
#include "engine/platform/log.h"
#include "engine/render/texture.h"

namespace engine {

// A variable that is set but empty counts as unset. SDL's folder ends in a separator, which is
// trimmed so that "/data/app/" becomes "/data/app", while a lone "/" stays. An empty result means
// no folder was found.
std::string DefaultDataDir() {
    if (const char* env = std::getenv("VENTAGE_DATA_DIR"); env && *env) return env;
    char* pref = SDL_GetPrefPath("Ventage", "Ventage");
    if (!pref) {
        Log::Warning(std::string("No folder for settings was found: ") + SDL_GetError());
        return {};
    }
    std::string dir = pref;
    SDL_free(pref);
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return dir;
}

// Letters and digits rely on KeyCode using their character values. SDL's keypad codes run from 1
// to 9 with 0 after them, so keypad 5 becomes '1' + 4 = '5' while keypad 0 needs its own case.
// Keypad digits and Enter are thus indistinguishable from the main ones. Keys without a
// counterpart give None, which HandleEvent drops.
KeyCode KeyFromSdl(int sdlKeycode) {
    const SDL_Keycode k = sdlKeycode;
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>('a' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>('0' + (k - SDLK_0));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<KeyCode>('1' + (k - SDLK_KP_1));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_KP_0: return KeyCode::Alpha0;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;  // Android's back button
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_PLUS:
        case SDLK_KP_PLUS: return KeyCode::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS: return KeyCode::Minus;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        default: return KeyCode::None;
    }
}

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const SdlWindowOptions& options) {
    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    // On failure p goes out of scope here, and its destructor releases whatever Open had acquired.
    if (!p->Open(options)) return nullptr;
    return p;
}

bool SdlPlatform::Open(const SdlWindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("No window can be opened: ") + SDL_GetError());
        return false;
    }
    // Controllers are optional: without them the window still opens.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("Game controllers are not available: ") + SDL_GetError());

    glm::ivec2 size = glm::max(options.size, glm::ivec2(1));
    // No bigger than the display shows (less its bars and docks), in the asked proportions.
    if (SDL_Rect usable; options.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Asked for 2000 x 1000 on a display with 1000 x 900 usable, the scale is 0.5 and the
        // window opens at 1000 x 500. A size that already fits is unchanged.
        const glm::ivec2 fit = FitScreen(size, {usable.w, usable.h});
        if (fit != size)
            Log::Warning("The window size " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                         " does not fit the display; opening " + std::to_string(fit.x) + "x" + std::to_string(fit.y));
        size = fit;
    }
    // With high DPI allowed, the drawable can have more pixels than the window has units, which is
    // why sizes come from drawableSize and mouse positions are scaled.
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error(std::string("No window can be opened: ") + SDL_GetError());
        return false;
    }
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer_) {
        Log::Info(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
        // This fallback does not ask for vsync; the frame loop's own delay then sets the pace.
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer_) {
        Log::Error(std::string("The window cannot be drawn in: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0) Log::Info(std::string("Drawing with SDL's ") + info.name + " renderer");
    renderer_ = std::make_unique<Renderer>(sdlRenderer_);
    MeshPass::AddTo(*renderer_);  // the 3D view, behind the interface
    dataDir_ = DefaultDataDir();
    return true;
}

// Members may still be null here when Open failed early, hence the checks. Controllers close
// before their subsystem shuts down, and the SDL renderer goes before its window.
SdlPlatform::~SdlPlatform() {
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
    renderer_.reset();  // its textures belong to the SDL renderer
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

std::string SdlPlatform::PlatformName() const {
    const std::string name = SDL_GetPlatform();
    // Maps SDL's older spelling to the one PlatformBackend lists.
    return name == "Mac OS X" ? "macOS" : name;
}

// Keeps SDL's order, most preferred first. Language "de" with country "DE" gives "de_DE"; "en"
// without a country stays "en". The list ends at an entry with no language, and one SDL_free
// releases all of it. The result is empty when SDL knows no preference.
std::vector<std::string> SdlPlatform::PreferredLocales() const {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    for (SDL_Locale* l = locales; l->language; ++l)
        out.push_back(l->country ? std::string(l->language) + "_" + l->country : std::string(l->language));
    SDL_free(locales);
    return out;
}

bool SdlPlatform::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning("The link " + url + " could not be opened: " + SDL_GetError());
    return false;
}

void SdlPlatform::SetScreenSleepTimeout(int timeout) {
    // SDL can only keep the screen on or leave it to the system.
    if (timeout == SleepTimeout::NeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

// Draws a frame at once instead of waiting for the loop's next one. Returns false without a
// current engine, when no pixels come back, or when the file cannot be written.
bool SdlPlatform::SaveScreenshot(const std::string& file) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return false;
    renderer_->Render(*engine);
    // Read before presenting: afterwards the back buffer's content is undefined.
    const std::shared_ptr<Texture> frame = Renderer::ReadBack(sdlRenderer_);
    SDL_RenderPresent(sdlRenderer_);
    return frame && frame->SavePng(file);
}

// In pixels, not window units; 0 x 0 while there is no renderer.
glm::ivec2 SdlPlatform::drawableSize() const {
    int w = 0, h = 0;
    if (sdlRenderer_) SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    return {w, h};
}

// A failed window lookup gives a negative index, which becomes display 0. SDL reports a rate of 0
// when it is unknown; 60 then stands in, so callers get a positive number to divide by.
int SdlPlatform::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

void SdlPlatform::Present(Engine& engine) {
    renderer_->Render(engine);
    SDL_RenderPresent(sdlRenderer_);
}

// The half aims at the centre of the unit the pointer is on. In an 800 x 600 window with a 1600 x
// 1200 drawable the factor is 2, so (100, 50) becomes x = 100.5 * 2 = 201 and y = 1200 - 50.5 * 2
// = 1099. A window with a zero side uses factor 1 to avoid dividing by zero.
glm::vec2 SdlPlatform::MousePixels(int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const glm::vec2 drawable(drawableSize());
    const glm::vec2 k = ww > 0 && wh > 0 ? drawable / glm::vec2(ww, wh) : glm::vec2(1.0f);
    return {(static_cast<float>(x) + 0.5f) * k.x, drawable.y - (static_cast<float>(y) + 0.5f) * k.y};
}

// The key pairs device and finger, since two touch devices may use the same finger number. Without
// create, an unknown finger gives -1. If ids 0, 1 and 2 are held and 1 lifts, the next finger down
// gets 1.
int SdlPlatform::FingerSlot(std::int64_t touch, std::int64_t finger, bool create) {
    const auto key = std::make_pair(touch, finger);
    if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The smallest id no finger holds, as engine finger ids are small numbers.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
    fingers_[key] = id;
    return id;
}

void SdlPlatform::HandleEvent(const SDL_Event& event, Engine& engine) {
    Input& input = engine.input();
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: engine.Quit(); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                // Sent for resizes by the user and by the program alike. The size is read in
                // pixels, as the event carries window units.
                case SDL_WINDOWEVENT_SIZE_CHANGED: engine.SetScreenSize(drawableSize()); break;
                // The window's content may be lost, yet the loop draws only after a visible
                // change, so one is reported.
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED: engine.MarkVisualChange(); break;
                default: break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The renderer's textures are gone: drop the caches so everything is uploaded again.
            renderer_->SetTarget(nullptr);
            renderer_->SetTarget(sdlRenderer_);
            engine.MarkVisualChange();
            break;
        // SDL leaves the path string to the receiver, so it is freed once the input has been told.
        case SDL_DROPFILE:
            if (event.drop.file) {
                input.DropFile(event.drop.file);
                SDL_free(event.drop.file);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends repeated downs; only the first counts as a press.
            if (event.key.repeat) break;
            const KeyCode key = KeyFromSdl(event.key.keysym.sym);
            if (key == KeyCode::None) break;
            if (event.type == SDL_KEYDOWN)
                input.KeyDown(key);
            else
                input.KeyUp(key);
            break;
        }
        case SDL_MOUSEMOTION:
            // SDL also imitates a mouse from touches. The finger events below report those
            // already, so they would count twice.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            input.MouseMove(MousePixels(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            // The engine numbers left 0, right 1 and middle 2, unlike SDL, which puts middle
            // before right. Other buttons stay -1 and are ignored.
            int button = -1;
            if (event.button.button == SDL_BUTTON_LEFT) button = 0;
            if (event.button.button == SDL_BUTTON_RIGHT) button = 1;
            if (event.button.button == SDL_BUTTON_MIDDLE) button = 2;
            if (button < 0) break;
            const glm::vec2 at = MousePixels(event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                input.MouseDown(button, at);
            else
                input.MouseUp(button, at);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const glm::vec2 size(drawableSize());
            // Finger positions are fractions of the window with y downwards: at y = 0.25 on 1200
            // pixels the result is 900 from the bottom.
            const glm::vec2 at{event.tfinger.x * size.x, (1.0f - event.tfinger.y) * size.y};
            // Only a press may claim an id, so a move or lift whose press was not recorded is
            // dropped.
            const int id = FingerSlot(event.tfinger.touchId, event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (id < 0) break;
            if (event.type == SDL_FINGERDOWN) {
                input.TouchDown(id, at);
            } else if (event.type == SDL_FINGERMOTION) {
                input.TouchMove(id, at);
            } else {
                input.TouchUp(id, at);
                // Frees the id for the next finger, after the input has had its last use of it.
                fingers_.erase({event.tfinger.touchId, event.tfinger.fingerId});
            }
            break;
        }
        // Here the event carries a device index, but removal carries an instance id. The map is
        // therefore keyed by instance id, so that the removal below finds its entry.
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which))
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers_.find(event.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int b = event.cbutton.button;
            const int last = static_cast<int>(KeyCode::JoystickButtonLast) - static_cast<int>(KeyCode::JoystickButton0);
            // A button past the range would otherwise land on some unrelated key code.
            if (b < 0 || b > last) break;
            const auto key = static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + b);
            if (event.type == SDL_CONTROLLERBUTTONDOWN)
                input.KeyDown(key);
            else
                input.KeyUp(key);
            break;
        }
        // Values run from -32768 to 32767. Dividing by 32767 makes full right exactly 1, and the
        // clamp catches the far left, which would fall just below -1.
        case SDL_CONTROLLERAXISMOTION:
            // Axes are numbered from 1, as joystick axes are named ("Axis 1" is the left stick's x).
            input.SetAxis("Axis " + std::to_string(event.caxis.axis + 1),
                          std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f));
            break;
        default: break;
    }
}

}  // namespace engine

// Ventage: command line, backend choice, the frame loop.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/script_runner.h"
#include "engine/audio/headless_capture.h"
#include "engine/audio/sdl_capture.h"
#include "engine/audio/sdl_mixer_audio.h"
#include "engine/backend/headless.h"
#include "engine/backend/headless_renderer.h"
#include "engine/backend/screen_fit.h"
#include "engine/backend/sdl_loop.h"
#include "engine/backend/sdl_platform.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "listen/sound_file.h"
#include "scenes/scenes.h"
#include "services/analytics_manager.h"
#include "services/analytics_store.h"
#ifdef __EMSCRIPTEN__
#include "engine/backend/web/web_platform.h"
#endif

namespace {

constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;
// Without a frame count, a headless run lasts until the main screen has been up for a second
// (its first scene and the fade are over), and never longer than this.
constexpr long kHeadlessMaxFrames = 1200;
// 60 steps of 1/60 s make the one second.
constexpr long kFramesAfterMainScreen = 60;
const glm::ivec2 kHeadlessDefaultSize{1080, 1920};

// Prints the object and then its children, depth first, each level indented by two more spaces.
// The rectangle is left out when the object has no RectTransform or its RectTransform has no
// canvas.
void PrintTree(const engine::GameObject& go, int depth) {
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    line += go.name();
    line += go.activeSelf() ? "  active" : "  inactive";
    if (auto* rt = go.GetComponent<engine::RectTransform>(); rt && rt->canvas()) {
        const auto corners = rt->CanvasCorners();
        // Grows an upright box around all the corners, so the result does not depend on their
        // order and the width and height cannot come out negative.
        glm::vec2 lo = corners[0], hi = corners[0];
        for (auto& c : corners) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        // Only the four numbers go through this fixed buffer; the name, which can be of any
        // length, is appended to the string directly.
        char rect[128];
        std::snprintf(rect, sizeof rect, "  x=%.1f y=%.1f w=%.1f h=%.1f", lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
        line += rect;
    }
    std::puts(line.c_str());
    for (auto& c : go.children()) PrintTree(*c, depth + 1);
}

void DumpTree(engine::Engine& e) {
    engine::Canvas::ForceUpdateCanvases();
    for (engine::Scene* s : e.loadedScenes())
        for (auto& root : s->roots()) PrintTree(*root, 0);
}

std::string SizeText(glm::ivec2 size) { return std::to_string(size.x) + "x" + std::to_string(size.y); }

// Returns the status it is given, so a caller can report and leave in one statement. Here 2 marks
// a fault in the arguments, an unusable folder or sound file included, and 1 a failure of the
// script, the display or a screenshot.
int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "ventage: %s\n", message.c_str());
    return status;
}

// Holds only what the ways of running share. Each Run function adds the platform, the screen size
// and its own devices before it builds the Engine.
engine::EngineConfig ConfigFor(const app::CommandLine& o) {
    engine::EngineConfig config;
    config.resourcesDir = o.resources;
    config.language = o.language;
    return config;
}

/// Steps the script (if any) before a frame; false once it failed or, when the frames were not
/// counted on the command line, ended. The script begins once the first scene has loaded (end
/// of frame 1) and started (frame 2), so its objects exist.
struct ScriptDriver {
    static constexpr std::int64_t kFramesBeforeScript = 2;
    std::optional<app::ScriptRunner> script;
    bool stopWhenDone = false;
    bool failed() const { return script && script->state() == app::ScriptRunner::State::Failed; }
    // Returns false to end the run. Until frameCount reaches 2 the runner is not called at all, so
    // a script that opens with "wait 1" counts its second from there and not from the launch.
    bool BeforeFrame(engine::Engine& e) {
        if (!script || e.time().frameCount < kFramesBeforeScript) return true;
        const auto state = script->BeforeFrame(e);
        if (state == app::ScriptRunner::State::Failed) return false;
        return !(state == app::ScriptRunner::State::Finished && stopWhenDone);
    }
    bool running() const { return script && script->state() == app::ScriptRunner::State::Running; }
};

// A failed script comes first: neither the screenshot nor the tree is then produced. A screenshot
// that cannot be written sets status 1 but still lets the tree be printed. A script cut short by
// --frames is not a failure, since only the Failed state is tested.
int Finish(engine::Engine& e, const app::CommandLine& o, const ScriptDriver& driver) {
    if (driver.failed()) return Fail(driver.script->error(), 1);
    int status = 0;
    if (!o.screenshot.empty()) {
        if (e.platform().SaveScreenshot(o.screenshot))
            engine::Log::Info("Screenshot saved to " + o.screenshot);
        else
            status = Fail("the screenshot " + o.screenshot + " could not be written", 1);
    }
    if (o.dumpTree) DumpTree(e);
    return status;
}

/// Usage events go to the local store in the user's data folder while the engine runs.
class EventRecording {
public:
    EventRecording() : store_(AnalyticsStore::FileIn(engine::Application::dataPath())) { AnalyticsManager::SetService(&store_); }
    // Runs before store_ is destroyed, so the manager lets go of the store while it still exists.
    ~EventRecording() { AnalyticsManager::SetService(nullptr); }
    // The service is the address of this object's own member, and a copy's destructor would clear
    // it while the first object is still in use.
    EventRecording(const EventRecording&) = delete;
    EventRecording& operator=(const EventRecording&) = delete;

private:
    AnalyticsStore store_;
};

// Runs without an engine, so it takes the folder from DefaultDataDir() rather than from
// Application::dataPath().
int PrintEvents() {
    const std::string file = AnalyticsStore::FileIn(engine::DefaultDataDir());
    const auto events = AnalyticsStore::ReadAll(file);
    // With an empty file name the message drops the " in " as well.
    if (events.empty()) std::printf("No usage events are stored%s%s.\n", file.empty() ? "" : " in ", file.c_str());
    for (const StoredEvent& ev : events)
        std::printf("%s  %s  %s\n", ev.time.c_str(), ev.name.c_str(), ev.parameters.c_str());
    return 0;
}

int RunHeadless(const app::CommandLine& o, ScriptDriver& driver) {
    // The config carries bare pointers to the platform and the microphone. Locals are destroyed in
    // reverse order, so both have to be declared before the Engine to outlive it.
    engine::HeadlessPlatform platform(engine::DefaultDataDir(), "Headless");
    engine::OffscreenRenderer offscreen;
    offscreen.Attach(platform);
    engine::EngineConfig config = ConfigFor(o);
    config.platform = &platform;
    config.screenSize = o.size.value_or(kHeadlessDefaultSize);
    // A size that is too large is reduced with a warning instead of ending the run.
    if (const glm::ivec2 fit = engine::FitScreen(config.screenSize); fit != config.screenSize) {
        engine::Log::Warning("The size " + SizeText(config.screenSize) + " is larger than can be drawn; drawing " + SizeText(fit));
        config.screenSize = fit;
    }
    engine::HeadlessCapture microphone;
    // Read before the Engine is built, so a bad sound file ends the run before any scene is
    // loaded.
    if (!o.microphone.empty()) {
        const SoundFile sound = SoundFile::Read(o.microphone);
        if (!sound.ok()) return Fail("--microphone: " + sound.error, 2);
        microphone.FeedClip(*sound.clip);
    }
    config.capture = &microphone;
    engine::Engine e(config);
    EventRecording events;
    scenes::RegisterScenes(e, {o.edition3d, o.tune});
    e.LoadScene(scenes::FirstScene());
    const bool untilMainScreen = !o.frames && !driver.script;
    // Three cases: --frames N gives N steps; a script without a count gives -1, which the loop
    // takes as no limit, and ends through the driver; with neither, the loop ends 60 frames into
    // the main screen or at 1200 steps, whichever comes first.
    const long frames = o.frames.value_or(driver.script ? -1 : kHeadlessMaxFrames);
    long mainScreenFrames = 0;
    for (long f = 0; (frames < 0 || f < frames) && !e.quitRequested(); ++f) {
        // Comes before Step so that input queued by a command reaches the very next step. When it
        // ends the run no further step is made, and Finish works on the frame the script left
        // behind.
        if (!driver.BeforeFrame(e)) break;
        e.Step(kHeadlessFrameSeconds);
        // The count sits behind the name test, so frames of earlier scenes do not add to it.
        if (untilMainScreen && e.activeScene().name() == "MainScene" && ++mainScreenFrames >= kFramesAfterMainScreen) break;
    }
    return Finish(e, o, driver);
}

int RunWindowed(const app::CommandLine& o, ScriptDriver& driver) {
    engine::SdlWindowOptions window;
    if (o.size) {
        window.size = *o.size;
        window.fitToDisplay = true;
    }
    std::unique_ptr<engine::SdlPlatform> platform = engine::SdlPlatform::Create(window);
    if (!platform) return Fail("no window can be opened (is there a display?); try --headless", 1);
    engine::EngineConfig config = ConfigFor(o);
    config.platform = platform.get();
    // The engine is given pixels, not window points: on a high-density display a window of 540x960
    // points can have 1080x1920 pixels.
    config.screenSize = platform->drawableSize();
    // Audio and microphone are owned here and only lent to the config, so they too must be
    // declared before the Engine.
    std::unique_ptr<engine::AudioDevice> audio = engine::MakeSdlMixerAudio();
    config.audio = audio.get();
    std::unique_ptr<engine::CaptureDevice> microphone = engine::MakeSdlCapture();
    config.capture = microphone.get();
    engine::Engine e(config);
    EventRecording events;
    scenes::RegisterScenes(e, {o.edition3d, o.tune});
    e.LoadScene(scenes::FirstScene());
    engine::SdlLoopOptions loop;
    // The limit of 1200 frames is for headless runs only; without --frames a window gets -1.
    loop.maxFrames = o.frames.value_or(-1);
    // Both callbacks hold a reference to the driver, which belongs to main and outlives the loop.
    loop.beforeFrame = [&driver](engine::Engine& engine) { return driver.BeforeFrame(engine); };
    loop.busy = [&driver] { return driver.running(); };
    engine::RunSdlLoop(e, *platform, loop);
    return Finish(e, o, driver);
}

#ifdef __EMSCRIPTEN__
/// The browser calls the frames back: main returns, and what the frames need lives on.
int RunInBrowser(const app::CommandLine& o) {
    struct Session {
        std::unique_ptr<engine::WebPlatform> platform;
        std::unique_ptr<engine::AudioDevice> audio;
        // Optional because the static Session starts out empty, and the Engine can be built only
        // once the platform and audio exist and the config points to them.
        std::optional<engine::Engine> engine;
        std::optional<EventRecording> events;
    };
    static Session s;
    s.platform = engine::WebPlatform::Create();
    if (!s.platform) return Fail("the page cannot draw (no WebGL or 2D canvas)", 1);
    engine::EngineConfig config = ConfigFor(o);
    config.platform = s.platform.get();
    config.screenSize = s.platform->drawableSize();
    s.audio = engine::MakeSdlMixerAudio();
    config.audio = s.audio.get();
    s.engine.emplace(config);
    s.events.emplace();
    scenes::RegisterScenes(*s.engine, {o.edition3d});
    s.engine->LoadScene(scenes::FirstScene());
    engine::RunWebLoop(*s.engine, *s.platform);
    return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    const app::ParsedCommandLine parsed = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) return Fail(parsed.error + " (see --help)", 2);
    const app::CommandLine& o = parsed.options;
    // Answered before the options are checked against the file system and each other, so --help
    // works beside a wrong --resources folder. An argument that could not be parsed still wins
    // over it.
    if (o.help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    if (!o.resources.empty() && !std::filesystem::is_directory(o.resources))
        return Fail("--resources needs a folder; " + o.resources + " is not one (see --help)", 2);

    if (!o.microphone.empty() && !o.headless) return Fail("--microphone is for --headless runs (see --help)", 2);
    if (o.events) return PrintEvents();
    ScriptDriver driver;
    if (!o.script.empty()) {
        // The script is read and parsed before any window or engine exists, so a malformed line
        // ends the program here with status 1.
        driver.script = app::ScriptRunner::FromFile(o.script);
        if (driver.failed()) return Fail(driver.script->error(), 1);
        driver.stopWhenDone = !o.frames.has_value();
    }
#ifdef __EMSCRIPTEN__
    if (!o.headless) return RunInBrowser(o);
#endif
    return o.headless ? RunHeadless(o, driver) : RunWindowed(o, driver);
}

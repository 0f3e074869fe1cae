// Frame cost: one drawn frame of the main screen, with the piano shown (2D) and of the 3D
// edition, on three renderers:
//   offscreen   SDL's software renderer over a surface (the headless backend's)
//   window_sw   a window with SDL's software renderer (SDL_RENDER_DRIVER=software)
//   window      a window with SDL's default renderer (GPU where there is one; under Xvfb it is
//               OpenGL on Mesa's llvmpipe); its name is the benchmark's label
// A frame is what the window loop does when something visible changed: Engine::Step, then
// Render (layout, draw list, drawing) and, in a window, the present. "Time" is wall time per
// frame; "CPU" the whole process's (llvmpipe draws on threads of its own); step_ms, draw_ms and
// thread_ms split the main thread's part.
#include <benchmark/benchmark.h>

#include "app/script_runner.h"
#include "bench_support.h"
#include "engine/backend/sdl_platform.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_pass.h"
#include "engine/render/world_view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/event_system.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const glm::ivec2 kWindow{540, 960};  // the window's default size, in points and, here, pixels

enum class Target { Offscreen, WindowSoftware, Window };

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Runs a script to its end, one frame per turn, as the application's --script does.
bool RunScript(engine::Engine& e, const std::string& text) {
    app::ScriptRunner script("frame_bench", text);
    for (int i = 0; i < 1000 && script.state() == app::ScriptRunner::State::Running; ++i) {
        script.BeforeFrame(e);
        e.Step(kFrame);
    }
    return script.state() == app::ScriptRunner::State::Finished;
}

void Frame(benchmark::State& state, bool edition3d, Target target) {
    bench::QuietLog quiet;
    if (target != Target::Offscreen && !bench::HasDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    bench::ScratchDir data;
    setenv("VENTAGE_DATA_DIR", data.path().c_str(), 1);
    std::unique_ptr<bench::HeadlessApp> headless;
    std::unique_ptr<engine::SdlPlatform> window;
    std::unique_ptr<engine::Engine> windowEngine;
    engine::Engine* e = nullptr;
    engine::Renderer* renderer = nullptr;
    if (target == Target::Offscreen) {
        headless = std::make_unique<bench::HeadlessApp>(kWindow, edition3d);
        e = headless->engine.get();
        renderer = headless->renderer.get();
    } else {
        if (target == Target::WindowSoftware) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        window = engine::SdlPlatform::Create({kWindow});
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        if (!window) {
            state.SkipWithError("no window could be opened");
            return;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(window->renderer().target(), &info);
        state.SetLabel(info.name);
        engine::EngineConfig config;
        config.platform = window.get();
        config.screenSize = window->drawableSize();
        windowEngine = std::make_unique<engine::Engine>(config);
        scenes::RegisterScenes(*windowEngine, {edition3d});
        windowEngine->LoadScene(scenes::FirstScene());
        e = windowEngine.get();
        renderer = &window->renderer();
    }
    for (int i = 0; i < 1000 && e->activeScene().name() != "MainScene"; ++i) e->Step(0.25f);
    e->Step(kFrame);
    if (edition3d) {
        if (e->FindObjectsOfType<engine::WorldView>().empty()) {
            state.SkipWithError("the 3D edition has no 3D view yet");
            return;
        }
        if (target == Target::Offscreen) engine::MeshPass::AddTo(*renderer);
    } else if (!RunScript(*e, "tap btnPiano\nframes 2\n") || !engine::GameObject::Find("Keyboard")) {
        state.SkipWithError("the piano could not be shown");
        return;
    }
    auto present = [&] {
        if (window)
            window->Present(*e);
        else
            renderer->Render(*e);
        e->ClearVisualChange();
    };
    for (int i = 0; i < 30; ++i) {  // caches warm: textures uploaded, texts rasterized
        e->MarkVisualChange();
        e->Step(kFrame);
        present();
    }
    double stepS = 0, drawS = 0, threadS = 0;
    for (auto _ : state) {
        const double c0 = ThreadCpuSeconds(), t0 = bench::NowSeconds();
        e->MarkVisualChange();  // the frame is drawn whatever changed
        e->Step(kFrame);
        const double t1 = bench::NowSeconds();
        present();
        stepS += t1 - t0;
        drawS += bench::NowSeconds() - t1;
        threadS += ThreadCpuSeconds() - c0;
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["step_ms"] = benchmark::Counter(stepS * 1e3, avg);
    state.counters["draw_ms"] = benchmark::Counter(drawS * 1e3, avg);
    state.counters["thread_ms"] = benchmark::Counter(threadS * 1e3, avg);
    windowEngine.reset();
    headless.reset();
}

// The two walks of the interface that the frame and each pointer event make, on the main
// screen with the piano shown: the draw list (layout pass included), and the hit test of a
// pointer press, which builds it again.
void InterfaceWalks(benchmark::State& state) {
    bench::QuietLog quiet;
    bench::HeadlessApp app(kWindow);
    engine::Engine& e = *app.engine;
    for (int i = 0; i < 1000 && e.activeScene().name() != "MainScene"; ++i) e.Step(0.25f);
    e.Step(kFrame);
    if (!RunScript(e, "tap btnPiano\nframes 2\n")) state.SkipWithError("the piano could not be shown");
    const glm::vec2 centre = glm::vec2(e.screenSize()) * 0.5f;
    std::size_t n = 0;
    for (auto _ : state) {
        switch (state.range(0)) {
            case 0: n = engine::BuildDrawList().size(); break;
            case 1: benchmark::DoNotOptimize(engine::EventSystem::RaycastAt(centre)); break;
            default: engine::Canvas::ForceUpdateCanvases(); break;
        }
    }
    if (state.range(0) == 0) state.counters["items"] = static_cast<double>(n);
    const char* labels[] = {"BuildDrawList (layout pass included)", "EventSystem::RaycastAt", "the layout pass alone"};
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(InterfaceWalks)->DenseRange(0, 2)->ArgName("walk")->Unit(benchmark::kMicrosecond);

void Piano2D(benchmark::State& state) { Frame(state, false, static_cast<Target>(state.range(0))); }
void Edition3D(benchmark::State& state) { Frame(state, true, static_cast<Target>(state.range(0))); }

// 0 offscreen, 1 window with the software renderer, 2 window with the default renderer.
BENCHMARK(Piano2D)->DenseRange(0, 2)->ArgName("target")->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Edition3D)->DenseRange(0, 2)->ArgName("target")->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

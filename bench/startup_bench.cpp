// Start-up: from process start to the first drawn frame of the main scene.
//
// The first scene waits 2 s of game time before it asks for the main scene: that delay is the
// application's design and is reported on its own; everything else is cost.
//
//   StartupPhases         in this process, headless, software renderer: each step of the start
//                         timed on its own (engine, first scene with every clip, its first
//                         frame, the frames of the delay, the main scene's build, its first
//                         frame with the catalogue and every picture, its first drawing)
//   StartupParts          the loaders behind those phases, one by one
//   ProcessStartup/...    a fresh process of this program started for each run ("probe"):
//                         headless (virtual clock) and, with a display, the real window loop
//                         (RunSdlLoop, SdlPlatform, SDL_mixer); the time is counted from the
//                         fork to the moment the main scene's first frame has been presented
//   BesideBareSdl         in the same run, turn about, the window probe and a bare SDL program
//                         (bare_sdl_probe) that opens the same window, renderer and audio
//                         device and presents one frame: start-up (the application's less its
//                         2 s design delay) as a ratio of the bare one, and the peak resident
//                         memory of both, which depend on the machine's driver
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#include "audio/audio_controller.h"
#include "bench_support.h"
#include "catalogue/resources_loader.h"
#include "engine/audio/audio_clip.h"
#include "engine/backend/sdl_mixer_audio.h"
#include "engine/backend/sdl_loop.h"
#include "engine/backend/sdl_platform.h"
#include "scene/main_scene_controller.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kDesignDelay = 2.0;  // the first scene's wait before the main scene

std::function<void()> afterPresent;

bool MainSceneShown(engine::Engine& e) {
    if (e.activeScene().name() != "MainScene") return false;
    const MainSceneController* main = e.FindObjectOfType<MainSceneController>();
    return main && main->ready();
}

}  // namespace

// The window loop presents through SDL_RenderPresent; this program's own definition is the one
// the engine calls, so the probe sees the exact moment a frame is on screen without any change
// to the loop. It hands over to SDL's.
extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    real(renderer);
    if (afterPresent) afterPresent();
}

namespace {

// Probes: run once in a fresh process, print "key value" lines ------------------------------

struct ProbeTimes {
    double firstFrame = 0;  // the first scene's first frame presented
    double mainFrame = 0;   // the main scene's first frame presented (its Start done)
    double cpu = 0;
};

// Times are the monotonic clock's, which the parent shares: it subtracts the moment it forked.
void PrintProbe(double processStart, const ProbeTimes& t) {
    std::printf("entered %.6f\nfirst_frame %.6f\nmain_frame %.6f\ncpu %.6f\nhwm_kb %ld\n", processStart, t.firstFrame,
                t.mainFrame, t.cpu, bench::StatusKb("self", "VmHWM"));
    std::fflush(stdout);
}

int ProbeHeadless(double processStart) {
    bench::QuietLog quiet;
    ProbeTimes t;
    bench::HeadlessApp app({540, 960});
    // The headless loop of the application, drawing each frame that changed as a window would.
    for (int frame = 0; frame < 100000 && t.mainFrame == 0; ++frame) {
        app.engine->Step(kFrame);
        if (!app.engine->visualChanged()) continue;
        app.Render();
        if (t.firstFrame == 0) t.firstFrame = bench::NowSeconds();
        if (MainSceneShown(*app.engine)) {
            t.mainFrame = bench::NowSeconds();
            t.cpu = bench::ProcessCpuSeconds();
        }
    }
    PrintProbe(processStart, t);
    return t.mainFrame > 0 ? 0 : 1;
}

int ProbeWindow(double processStart) {
    bench::QuietLog quiet;
    bench::ScratchDir data;
    setenv("VENTAGE_DATA_DIR", data.path().c_str(), 1);
    ProbeTimes t;
    // What RunWindowed in app/main.cpp does.
    const double beforeWindow = bench::NowSeconds();
    std::unique_ptr<engine::SdlPlatform> platform = engine::SdlPlatform::Create({{540, 960}, "Ventage"});
    if (!platform) return 1;
    engine::EngineConfig config;
    config.platform = platform.get();
    config.screenSize = platform->drawableSize();
    const double beforeAudio = bench::NowSeconds();
    std::unique_ptr<engine::AudioDevice> audio = engine::MakeSdlMixerAudio();
    config.audio = audio.get();
    std::printf("window_s %.6f\naudio_s %.6f\n", beforeAudio - beforeWindow, bench::NowSeconds() - beforeAudio);
    engine::Engine e(config);
    scenes::RegisterScenes(e, {false});
    e.LoadScene(scenes::FirstScene());
    afterPresent = [&] {
        const double now = bench::NowSeconds();
        if (t.firstFrame == 0) t.firstFrame = now;
        if (t.mainFrame == 0 && MainSceneShown(e)) {
            t.mainFrame = now;
            t.cpu = bench::ProcessCpuSeconds();
            e.Quit();
        }
    };
    engine::RunSdlLoop(e, *platform);
    afterPresent = nullptr;
    PrintProbe(processStart, t);
    return t.mainFrame > 0 ? 0 : 1;
}

// In-process phases --------------------------------------------------------------------------

void StartupPhases(benchmark::State& state) {
    bench::QuietLog quiet;
    double engineS = 0, initS = 0, initDrawS = 0, delayS = 0, buildS = 0, startS = 0, drawS = 0;
    int delayFrames = 0;
    for (auto _ : state) {
        double t = bench::NowSeconds();
        auto lap = [&t](double& sum) {
            const double now = bench::NowSeconds();
            sum += now - t;
            t = now;
        };
        auto app = std::make_unique<bench::HeadlessApp>(glm::ivec2{1080, 1920});
        lap(engineS);
        app->engine->Step(kFrame);  // frame 1 builds the first scene: every clip is decoded
        lap(initS);
        app->Render();
        lap(initDrawS);
        // The 2 s of the first scene on the virtual clock; the frame that ends it builds the
        // main scene, timed on its own.
        double frameStart = t;
        for (int i = 0; i < 100000; ++i) {
            frameStart = bench::NowSeconds();
            app->engine->Step(kFrame);
            if (app->InMainScene()) break;
            ++delayFrames;
        }
        delayS += frameStart - t;
        t = frameStart;
        lap(buildS);
        app->engine->Step(kFrame);  // the main scene's Start: catalogue, pictures, rows, keyboard
        lap(startS);
        app->Render();
        lap(drawS);
        if (!MainSceneShown(*app->engine)) state.SkipWithError("the main scene did not start");
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["engine_ms"] = benchmark::Counter(engineS * 1e3, avg);
    state.counters["init_scene_ms"] = benchmark::Counter(initS * 1e3, avg);
    state.counters["init_draw_ms"] = benchmark::Counter(initDrawS * 1e3, avg);
    state.counters["delay_frames_ms"] = benchmark::Counter(delayS * 1e3, avg);
    state.counters["delay_frames"] = benchmark::Counter(delayFrames, avg);
    state.counters["main_build_ms"] = benchmark::Counter(buildS * 1e3, avg);
    state.counters["main_start_ms"] = benchmark::Counter(startS * 1e3, avg);
    state.counters["main_draw_ms"] = benchmark::Counter(drawS * 1e3, avg);
}
BENCHMARK(StartupPhases)->Unit(benchmark::kMillisecond)->Iterations(10);

// The loaders one by one, on an engine that has just been made.
void StartupParts(benchmark::State& state) {
    bench::QuietLog quiet;
    bench::ScratchDir data;
    engine::HeadlessPlatform platform(data.path());
    engine::EngineConfig config;
    config.platform = &platform;
    engine::Engine e(config);
    const int part = static_cast<int>(state.range(0));
    std::size_t items = 0;
    for (auto _ : state) {
        switch (part) {
            case 0: items = engine::LoadAudioClips(e.resources(), "Sounds").size(); break;
            case 1: items = ResourcesLoader::LoadFlutePhotos().size(); break;
            case 2: items = ResourcesLoader::LoadFlutes().size() + ResourcesLoader::LoadNamingConventions().size(); break;
        }
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = static_cast<double>(items);
    state.SetLabel(part == 0 ? "every clip (Sounds/)" : part == 1 ? "every picture (FlutePhotos/)" : "the catalogue documents");
}
BENCHMARK(StartupParts)->Arg(0)->Arg(1)->Arg(2)->ArgName("part")->Unit(benchmark::kMillisecond);

// Fresh processes -----------------------------------------------------------------------------

void ProcessStartup(benchmark::State& state) {
    const bool window = state.range(0) == 1;
    if (window && !bench::HasDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    double wall = 0, first = 0, entered = 0, windowOpen = 0, audioOpen = 0, cpu = 0, hwm = 0;
    for (auto _ : state) {
        bench::Child child({bench::SelfPath(), window ? "--probe=window" : "--probe=headless"},
                           {"SDL_AUDIODRIVER=" + std::string(std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "dummy")});
        const std::string out = child.ReadAll();
        const int status = child.Wait();
        const double main = bench::Field(out, "main_frame") - child.startedAt();
        if (status != 0 || main <= 0) {
            state.SkipWithError("the probe did not reach the main scene");
            return;
        }
        wall += main;
        first += bench::Field(out, "first_frame") - child.startedAt();
        entered += bench::Field(out, "entered") - child.startedAt();
        windowOpen += std::max(0.0, bench::Field(out, "window_s", 0));
        audioOpen += std::max(0.0, bench::Field(out, "audio_s", 0));
        cpu += bench::Field(out, "cpu");
        hwm += bench::Field(out, "hwm_kb");
        state.SetIterationTime(window ? main - kDesignDelay : main);
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["wall_ms"] = benchmark::Counter(wall * 1e3, avg);
    state.counters["delay_ms"] = window ? kDesignDelay * 1e3 : 0.0;
    state.counters["cost_ms"] = benchmark::Counter((window ? wall - kDesignDelay * static_cast<double>(state.iterations()) : wall) * 1e3, avg);
    state.counters["exec_ms"] = benchmark::Counter(entered * 1e3, avg);
    if (window) {
        state.counters["window_open_ms"] = benchmark::Counter(windowOpen * 1e3, avg);
        state.counters["audio_open_ms"] = benchmark::Counter(audioOpen * 1e3, avg);
    }
    state.counters["first_frame_ms"] = benchmark::Counter(first * 1e3, avg);
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, avg);
    state.counters["hwm_MB"] = benchmark::Counter(hwm / 1024.0, avg);
    state.SetLabel(window ? "window (real loop, 2 s delay real)" : "headless (2 s delay on the virtual clock)");
}
BENCHMARK(ProcessStartup)->Arg(0)->Arg(1)->ArgName("window")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BesideBareSdl(benchmark::State& state) {
    if (!bench::HasDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const std::string driver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "dummy";
    // One run of a probe: seconds from the fork to its frame presented, and its peak memory.
    auto run = [&](const std::vector<std::string>& argv, double& seconds, double& peakKb) {
        bench::Child child(argv, {"SDL_AUDIODRIVER=" + driver});
        const std::string out = child.ReadAll();
        const int status = child.Wait();
        seconds = bench::Field(out, "main_frame") - child.startedAt();
        peakKb = bench::Field(out, "hwm_kb");
        return status == 0 && seconds > 0;
    };
    double app = 0, bare = 0, appKb = 0, bareKb = 0;
    for (auto _ : state) {
        double s = 0, kb = 0;
        if (!run({VENTAGE_BARE_SDL_PROBE}, s, kb)) {
            state.SkipWithError("the bare SDL program did not present its frame");
            return;
        }
        bare += s;
        bareKb = std::max(bareKb, kb);
        if (!run({bench::SelfPath(), "--probe=window"}, s, kb)) {
            state.SkipWithError("the probe did not reach the main scene");
            return;
        }
        app += s - kDesignDelay;
        appKb = std::max(appKb, kb);
        state.SetIterationTime(s - kDesignDelay);
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["app_ms"] = benchmark::Counter(app * 1e3, avg);
    state.counters["bare_ms"] = benchmark::Counter(bare * 1e3, avg);
    state.counters["startup_ratio"] = app / bare;
    state.counters["app_peak_MB"] = appKb / 1024.0;
    state.counters["bare_peak_MB"] = bareKb / 1024.0;
    state.counters["extra_peak_MB"] = (appKb - bareKb) / 1024.0;
    state.SetLabel("window, real loop, against a bare SDL window + renderer + mixer");
}
BENCHMARK(BesideBareSdl)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const double processStart = bench::NowSeconds();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--probe=headless") == 0) return ProbeHeadless(processStart);
        if (std::strcmp(argv[i], "--probe=window") == 0) return ProbeWindow(processStart);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

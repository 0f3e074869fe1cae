// Memory: peak resident memory (VmHWM) of a fresh process that loads the main scene and then
// uses everything: every instrument, every note and fingering shown and drawn (every picture
// uploaded), every note played through SDL_mixer (its converted-clip cache filled up to its
// budget). Headless (software renderer, SDL_mixer on SDL's dummy audio driver) and, with a
// display, the window with the default renderer.
//
//   start_MB      VmHWM when the main scene's first frame is drawn
//   all_MB        VmHWM after everything was shown and played (the figure of the goal)
//   anon_MB / file_MB   the resident memory then: the process's own / mapped files (libraries)
//   clips_MB / pictures_MB   what the clips and fingering pictures hold: their files, and the
//                            samples or pixels decoded from them still held
#include <benchmark/benchmark.h>

#include <cstring>

#include "audio/audio_controller.h"
#include "bench_support.h"
#include "display/output_controller.h"
#include "engine/backend/sdl_mixer_audio.h"
#include "engine/backend/sdl_platform.h"
#include "scene/main_scene_controller.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Shows and plays everything, one note a frame, drawing each frame with `draw`.
template <class Draw>
void UseEverything(engine::Engine& e, Draw draw) {
    MainSceneController* main = e.FindObjectOfType<MainSceneController>();
    if (!main || !main->ready()) return;
    std::vector<std::string> flutes;
    for (const Flute& f : main->flutes) flutes.push_back(f.name);
    for (const std::string& flute : flutes) {
        main->SetFluteByName(flute, true);
        std::vector<std::string> notes;
        for (const Note& n : main->currentFlute->notes) notes.push_back(n.name);
        for (const std::string& note : notes) {
            main->SetNoteByName(note);
            // One note at a time, as a player goes through them: the previous one is stopped
            // (a note sounds 1.8 s; the cache keeps what still sounds).
            if (AudioController* audio = e.FindObjectOfType<AudioController>()) audio->Stop();
            main->PlayCurrentNote();
            for (std::size_t v = 0; v < main->currentNote->noteVariants.size(); ++v) {
                if (v > 0) main->NextVariant();
                e.Step(kFrame);
                draw();
            }
        }
    }
}

double DecodedMegabytes(engine::Engine& e, bool clips) {
    double bytes = 0;
    if (clips) {
        if (const AudioController* a = e.FindObjectOfType<AudioController>())
            for (const auto& [name, clip] : a->sounds) bytes += static_cast<double>(clip->heldBytes());
    } else if (const OutputController* out = e.FindObjectOfType<OutputController>()) {
        for (const auto& p : out->flutePhotos)
            if (p && p->texture) bytes += static_cast<double>(p->texture->heldBytes());
    }
    return bytes / (1024.0 * 1024.0);
}

void Print(engine::Engine& e, long startKb) {
    std::printf("start_kb %ld\nall_kb %ld\nanon_kb %ld\nfile_kb %ld\nclips_mb %.3f\npictures_mb %.3f\n", startKb,
                bench::StatusKb("self", "VmHWM"), bench::StatusKb("self", "RssAnon"), bench::StatusKb("self", "RssFile"),
                DecodedMegabytes(e, true), DecodedMegabytes(e, false));
    std::fflush(stdout);
}

int ProbeHeadless() {
    bench::QuietLog quiet;
    std::unique_ptr<engine::AudioDevice> audio = engine::MakeSdlMixerAudio();
    {
        bench::HeadlessApp app({540, 960}, false, {}, audio.get());
        app.StepToMainScene();
        app.Render();
        const long start = bench::StatusKb("self", "VmHWM");
        UseEverything(*app.engine, [&] { app.Render(); });
        Print(*app.engine, start);
    }
    return 0;
}

int ProbeWindow() {
    bench::QuietLog quiet;
    bench::ScratchDir data;
    setenv("VENTAGE_DATA_DIR", data.path().c_str(), 1);
    std::unique_ptr<engine::SdlPlatform> platform = engine::SdlPlatform::Create({{540, 960}, "Ventage"});
    if (!platform) return 1;
    std::unique_ptr<engine::AudioDevice> audio = engine::MakeSdlMixerAudio();
    engine::EngineConfig config;
    config.platform = platform.get();
    config.screenSize = platform->drawableSize();
    config.audio = audio.get();
    engine::Engine e(config);
    scenes::RegisterScenes(e, {false});
    e.LoadScene(scenes::FirstScene());
    for (int i = 0; i < 100000 && e.activeScene().name() != "MainScene"; ++i) e.Step(kFrame);
    e.Step(kFrame);
    platform->Present(e);
    const long start = bench::StatusKb("self", "VmHWM");
    UseEverything(e, [&] { platform->Present(e); });
    Print(e, start);
    return 0;
}

void PeakMemory(benchmark::State& state) {
    const bool window = state.range(0) == 1;
    if (window && !bench::HasDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    std::string out;
    for (auto _ : state) {
        bench::Child child({bench::SelfPath(), window ? "--probe=window" : "--probe=headless"}, {"SDL_AUDIODRIVER=dummy"});
        out = child.ReadAll();
        if (child.Wait() != 0 || bench::Field(out, "all_kb") <= 0) {
            state.SkipWithError("the probe failed");
            return;
        }
    }
    state.counters["start_MB"] = bench::Field(out, "start_kb") / 1024.0;
    state.counters["all_MB"] = bench::Field(out, "all_kb") / 1024.0;
    state.counters["anon_MB"] = bench::Field(out, "anon_kb") / 1024.0;
    state.counters["file_MB"] = bench::Field(out, "file_kb") / 1024.0;
    state.counters["clips_MB"] = bench::Field(out, "clips_mb");
    state.counters["pictures_MB"] = bench::Field(out, "pictures_mb");
    state.SetLabel(window ? "window, default renderer" : "headless, software renderer");
}
BENCHMARK(PeakMemory)->Arg(0)->Arg(1)->ArgName("window")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--probe=headless") == 0) return ProbeHeadless();
        if (std::strcmp(argv[i], "--probe=window") == 0) return ProbeWindow();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

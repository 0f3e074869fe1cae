// How cost grows with the catalogue: the real catalogue and catalogues of ten and a hundred
// times as many instruments (copies of the real ones under new names), written into a
// temporary resource folder beside links to the other packaged resources.
//
//   CatalogueLoad/N         both documents read and checked (ResourcesLoader, start-up checks)
//   MainSceneStart/N        the main scene's first frame: the catalogue, the pictures, a row per
//                           instrument and per convention, the keyboard (MainSceneController::Start)
//   KeyboardRegeneration/N  choosing another instrument, which rebuilds the keyboard
//                           (MainSceneController::SetFluteByName with the keyboard asked for)
#include <benchmark/benchmark.h>

#include <map>
#include <nlohmann/json.hpp>

#include "bench_support.h"
#include "catalogue/catalogue_check.h"
#include "catalogue/resources_loader.h"
#include "keyboard/keyboard_controller.h"
#include "scene/main_scene_controller.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A resource folder whose catalogue has `copies` times the packaged instruments.
class GrownResources {
public:
    explicit GrownResources(int copies) {
        namespace fs = std::filesystem;
        const fs::path source = VENTAGE_DEFAULT_RESOURCES;
        const fs::path root = dir_.path();
        for (const auto& entry : fs::directory_iterator(source))
            if (entry.path().filename() != "Json") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        fs::create_directories(root / "Json");
        for (const auto& entry : fs::directory_iterator(source / "Json"))
            if (entry.path().filename() != "flutes_settings.json") fs::create_symlink(entry.path(), root / "Json" / entry.path().filename());
        std::ifstream in(source / "Json" / "flutes_settings.json");
        const nlohmann::ordered_json flutes = nlohmann::ordered_json::parse(in);
        nlohmann::ordered_json grown = nlohmann::ordered_json::array();
        for (int copy = 0; copy < copies; ++copy)
            for (auto flute : flutes) {
                if (copy > 0) flute["fluteName"] = flute["fluteName"].get<std::string>() + " " + std::to_string(copy + 1);
                grown.push_back(std::move(flute));
            }
        std::ofstream(root / "Json" / "flutes_settings.json") << grown.dump(4);
        flutes_ = grown.size();
    }
    const std::string& path() const { return dir_.path(); }
    std::size_t flutes() const { return flutes_; }

private:
    bench::ScratchDir dir_;
    std::size_t flutes_ = 0;
};

const GrownResources& Grown(int copies) {
    static std::map<int, std::unique_ptr<GrownResources>> made;
    auto& slot = made[copies];
    if (!slot) slot = std::make_unique<GrownResources>(copies);
    return *slot;
}

void CatalogueLoad(benchmark::State& state) {
    bench::QuietLog quiet;
    const GrownResources& resources = Grown(static_cast<int>(state.range(0)));
    bench::ScratchDir data;
    engine::HeadlessPlatform platform(data.path());
    engine::EngineConfig config;
    config.platform = &platform;
    config.resourcesDir = resources.path();
    engine::Engine e(config);
    std::size_t notes = 0;
    for (auto _ : state) {
        std::string error;
        const auto flutes = ResourcesLoader::LoadFlutes(&error);
        const auto conventions = ResourcesLoader::LoadNamingConventions(&error);
        const auto problems = CheckStartupInvariants(flutes, conventions);
        if (!error.empty() || !problems.empty()) state.SkipWithError("the grown catalogue does not read");
        notes = 0;
        for (const auto& f : flutes) notes += f.notes.size();
        benchmark::DoNotOptimize(notes);
    }
    state.counters["flutes"] = static_cast<double>(resources.flutes());
    state.counters["notes"] = static_cast<double>(notes);
}

/// The main scene alone (no first scene, no sounds: neither is needed here), built and not
/// yet started.
std::unique_ptr<bench::HeadlessApp> BuiltMainScene(const GrownResources& resources) {
    auto app = std::make_unique<bench::HeadlessApp>(glm::ivec2{540, 960}, false, resources.path());
    app->engine->LoadScene("MainScene");
    app->engine->Step(kFrame);  // built at the end of this frame; started in the next
    return app;
}

void MainSceneStart(benchmark::State& state) {
    bench::QuietLog quiet;
    const GrownResources& resources = Grown(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto app = BuiltMainScene(resources);
        state.ResumeTiming();
        app->engine->Step(kFrame);
        state.PauseTiming();
        const MainSceneController* main = app->engine->FindObjectOfType<MainSceneController>();
        if (!main || !main->ready() || main->flutes.size() != resources.flutes()) state.SkipWithError("the main scene did not start");
        app.reset();
        state.ResumeTiming();
    }
    state.counters["flutes"] = static_cast<double>(resources.flutes());
}

void KeyboardRegeneration(benchmark::State& state) {
    bench::QuietLog quiet;
    const GrownResources& resources = Grown(static_cast<int>(state.range(0)));
    auto app = BuiltMainScene(resources);
    app->engine->Step(kFrame);
    MainSceneController* main = app->engine->FindObjectOfType<MainSceneController>();
    KeyboardController* keyboard = app->engine->FindObjectOfType<KeyboardController>();
    if (!main || !main->ready() || !keyboard) {
        state.SkipWithError("the main scene did not start");
        return;
    }
    std::vector<std::string> names;
    for (const Flute& f : main->flutes) names.push_back(f.name);
    const int before = keyboard->generations();
    std::size_t next = 0;
    for (auto _ : state) {
        main->SetFluteByName(names[next], true);
        next = (next + 1) % names.size();
    }
    state.counters["flutes"] = static_cast<double>(resources.flutes());
    state.counters["keys"] = static_cast<double>(main->currentFlute->notes.size());
    if (keyboard->generations() - before != static_cast<int>(state.iterations())) state.SkipWithError("the keyboard was not rebuilt");
}

BENCHMARK(CatalogueLoad)->Arg(1)->Arg(10)->Arg(100)->ArgName("times")->Unit(benchmark::kMillisecond);
BENCHMARK(MainSceneStart)->Arg(1)->Arg(10)->Arg(100)->ArgName("times")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyboardRegeneration)->Arg(1)->Arg(10)->Arg(100)->ArgName("times")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

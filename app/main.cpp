// Ventage: command line, backend choice, the frame loop.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/backend/headless.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "scenes/scenes.h"

namespace {

void PrintTree(const engine::GameObject& go, int depth) {
    std::printf("%*s%s%s\n", depth * 2, "", go.name().c_str(), go.activeSelf() ? "" : " (inactive)");
    for (auto& c : go.children()) PrintTree(*c, depth + 1);
}

int Usage(const char* error) {
    if (error) {
        std::fprintf(stderr, "ventage: %s (see --help)\n", error);
        return 2;
    }
    std::puts(
        "usage: ventage [--headless] [--frames N] [--dump-tree]\n"
        "  --headless   run without a window, on a virtual clock of 1/60 s per frame\n"
        "  --frames N   stop after N frames\n"
        "  --dump-tree  print the scene tree after the last frame");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 120;
    bool dumpTree = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") return Usage(nullptr);
        if (a == "--headless") continue;
        if (a == "--dump-tree") {
            dumpTree = true;
        } else if (a == "--frames") {
            if (++i >= argc) return Usage("--frames needs a number");
            char* end = nullptr;
            frames = std::strtol(argv[i], &end, 10);
            if (*end || frames < 0) return Usage("--frames needs a whole number of frames");
        } else {
            return Usage(("unknown option " + a).c_str());
        }
    }
    engine::HeadlessPlatform platform;
    engine::EngineConfig config;
    config.platform = &platform;
    engine::Engine e(config);
    scenes::RegisterScenes(e, {});
    e.LoadScene(scenes::FirstScene());
    for (long f = 0; f < frames && !e.quitRequested(); ++f) e.Step(1.0f / 60.0f);
    if (dumpTree)
        for (engine::Scene* s : e.loadedScenes())
            for (auto& root : s->roots()) PrintTree(*root, 0);
    return 0;
}

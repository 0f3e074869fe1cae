/*
 * Registers scene names with the functions that build them, for the engine to call later.
 */
#include "engine/core/engine.h"
#include "scenes/demo_scene.h"
#include "scenes/instrument_3d.h"
#include "scenes/scene_builders.h"

namespace scenes {

void RegisterScenes(engine::Engine& engine, const SceneOptions& options) {
    engine.RegisterScene("InitScene", BuildInitScene);
    // Copied, since the builder can run after the caller's options are gone.
    engine.RegisterScene("MainScene", [options] { BuildMainScene(options); });
    RegisterDemoScene(engine);
    RegisterTemplates3D(engine);
}

const char* FirstScene() { return "InitScene"; }

}  // namespace scenes

#pragma once
// The "Demo" scene: a screen of the engine's widgets, for trying the engine out. It is built
// from the engine alone (its own library, ventage_demo_scene), so the engine's tests draw it
// without the application.

namespace engine {
class Engine;
}

namespace scenes {

void RegisterDemoScene(engine::Engine& engine);

}  // namespace scenes

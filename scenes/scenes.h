#pragma once
// The application's scenes and object templates, built in code.

#include <string>

namespace engine {
class Engine;
}

namespace scenes {

struct SceneOptions {
    bool edition3d = false;  ///< the 3D edition of the main scene
    std::string tuneFile;    ///< an ABC file the tune view opens at start (--tune)
};

/// Registers every scene and template with the engine. The first scene is FirstScene().
void RegisterScenes(engine::Engine& engine, const SceneOptions& options);
const char* FirstScene();

}  // namespace scenes

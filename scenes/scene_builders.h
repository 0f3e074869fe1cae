#pragma once
// The builders of the application's scenes (registered by RegisterScenes).

#include "scenes/scenes.h"

namespace scenes {

/// The first scene: the scene loader with its overlay, the sound manager and the Initializer.
void BuildInitScene();
/// The main scene of the 2D or the 3D edition.
void BuildMainScene(const SceneOptions& options);

}  // namespace scenes

#pragma once
// Splash: the first scene's picture, the wordmark on the house teal, shown from the first frame
// and kept over the switch to the main scene, which it then uncovers with a short fade. The
// object lives on the scene loader's canvas, which outlives the first scene.

#include "engine/core/component.h"
#include "engine/ui/canvas_group.h"

namespace scenes {

class Splash : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> group;  ///< the splash's alpha
    float fadeSeconds = 0.5f;

    /// Builds the splash under `overlayCanvas` (the loader's canvas, drawn over every scene).
    static Splash& Build(engine::GameObject& overlayCanvas);

protected:
    void Update() override;
};

}  // namespace scenes

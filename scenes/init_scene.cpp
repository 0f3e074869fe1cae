#include "audio/audio_controller.h"
#include "services/ads_manager.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "frame/initializer.h"
#include "frame/scene_loader.h"
#include "scenes/scene_builders.h"
#include "scenes/splash.h"

namespace scenes {

void BuildInitScene() {
    using namespace engine;
    // The loader and the sound manager live on one object that outlives the first scene: the
    // sounds serve the main scene, and a fade may go on after the switch.
    auto& keeper = GameObject::Create("SceneLoader");
    keeper.AddComponent<Undestroyable>();
    auto& canvas = keeper.AddComponent<Canvas>();
    canvas.sortingOrder = 1000;  // the overlay covers everything
    auto& overlayGo = GameObject::Create("Overlay", keeper);
    overlayGo.AddComponent<RectTransform>().Stretch();
    auto& overlay = overlayGo.AddComponent<Image>();
    overlay.SetColor({0.05f, 0.06f, 0.09f, 0.0f});
    overlay.raycastTarget = false;
    auto& loader = keeper.AddComponent<SceneLoader>();
    loader.sceneLoaderImage = &overlay;
    loader.fadeDuration = 0.5f;
    // The wordmark from the first frame, faded out over the main scene once it is up.
    Splash::Build(keeper);
    keeper.AddComponent<AudioController>();
    keeper.AddComponent<AdsManager>();

    auto& start = GameObject::Create("Initializer");
    start.AddComponent<Initializer>().disableScreenSleep = true;
}

}  // namespace scenes

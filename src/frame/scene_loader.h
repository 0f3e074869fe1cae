#pragma once
// SceneLoader: switches scenes, at once or loaded in the background, optionally behind a
// full-screen overlay that fades to opaque before the switch and back after it.
//
//   SwitchToScene(scene, loadAcync, fade)   starts a transition routine and returns at once
//   GetCurrentScene()                        the active scene as a Scenes value
//   SetFaderOpacity(alpha, duration)         fades the overlay
// Each of the two fades of InOut lasts fadeDuration × 0.5. A loader without an overlay serves
// only switches without a fade (the fade steps are skipped with a warning).

#include <optional>
#include <vector>

#include "engine/ui/image.h"
#include "frame/scenes_enum.h"
#include "frame/singleton.h"

class SceneLoader : public Singleton<SceneLoader> {
public:
    engine::Ref<engine::Image> sceneLoaderImage;
    float fadeDuration = 1.0f;

    void SwitchToScene(Scenes sceneKey, bool loadAcync = false, FadeTransitionType fadeTransitionType = FadeTransitionType::InOut);
    std::optional<Scenes> GetCurrentScene() const;
    void SetFaderOpacity(float toValue, float duration);

private:
    engine::Routine Transition(Scenes sceneKey, bool loadAcync, FadeTransitionType fade);
    engine::Routine Fade(engine::Ref<engine::Image> overlay, float toValue, float duration);
    void StartFade(float toValue, float duration);
    void FadeOut(FadeTransitionType fade);

    std::vector<engine::RoutineHandle> fades_;
};

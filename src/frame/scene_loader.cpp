#include "frame/scene_loader.h"

#include <algorithm>

void SceneLoader::SwitchToScene(Scenes sceneKey, bool loadAcync, FadeTransitionType fadeTransitionType) {
    StartRoutine(Transition(sceneKey, loadAcync, fadeTransitionType));
}

std::optional<Scenes> SceneLoader::GetCurrentScene() const {
    return Extensions::ToEnum<Scenes>(engine::Engine::Current().activeScene().name());
}

void SceneLoader::SetFaderOpacity(float toValue, float duration) { StartFade(toValue, duration); }

void SceneLoader::StartFade(float toValue, float duration) {
    if (!sceneLoaderImage) {
        engine::Log::Warning("The scene loader has no overlay image; the fade is skipped");
        return;
    }
    // Fades of a length run side by side, but a cut (no length) ends the others: otherwise an
    // immediate switch with an "In" fade would leave the fade to opaque running after the cut
    // to transparent, and the screen covered for good.
    if (duration <= 0)
        for (engine::RoutineHandle h : fades_) StopRoutine(h);
    std::erase_if(fades_, [](engine::RoutineHandle h) { return !engine::Engine::Current().routines().IsRunning(h); });
    fades_.push_back(StartRoutine(Fade(sceneLoaderImage, toValue, duration)));
}

void SceneLoader::FadeOut(FadeTransitionType fade) {
    const float half = fadeDuration * 0.5f;
    if (fade == FadeTransitionType::InOut || fade == FadeTransitionType::Out) StartFade(0.0f, half);
    if (fade == FadeTransitionType::In) StartFade(0.0f, 0.0f);
}

engine::Routine SceneLoader::Transition(Scenes sceneKey, bool loadAcync, FadeTransitionType fade) {
    const float half = fadeDuration * 0.5f;
    const std::string sceneName(Extensions::EnumName(sceneKey));
    if (fade == FadeTransitionType::InOut || fade == FadeTransitionType::In) {
        StartFade(1.0f, half);
        if (loadAcync) co_await engine::WaitForSeconds{half};
    } else if (fade == FadeTransitionType::Out) {
        StartFade(1.0f, 0.0f);
    }
    co_await engine::NextFrame{};
    if (loadAcync) {
        auto op = engine::Engine::Current().LoadSceneAsync(sceneName);
        op->allowSceneActivation = false;
        for (;;) {
            if (op->isDone()) {
                FadeOut(fade);
                co_return;
            }
            if (op->progress() == 0.9f) op->allowSceneActivation = true;
            co_await engine::NextFrame{};
        }
    }
    FadeOut(fade);
    engine::Engine::Current().LoadScene(sceneName);
}

engine::Routine SceneLoader::Fade(engine::Ref<engine::Image> overlay, float toValue, float duration) {
    engine::Image* image = overlay.get();
    if (!image) co_return;
    float i = 0;
    // A fade of no length lands on its end at once (1 / 0 would make the first step NaN when
    // the frame time is 0).
    const float rate = duration > 0 ? 1.0f / duration : 0.0f;
    const glm::vec4 start = image->color();
    const glm::vec4 end(start.r, start.g, start.b, toValue);
    for (;;) {
        image = overlay.get();
        if (!image || i >= 1.0f) co_return;
        i = duration > 0 ? i + engine::Time::deltaTime() * rate : 1.0f;
        const float t = std::min(i, 1.0f);
        image->SetColor(start + (end - start) * t);
        co_await engine::NextFrame{};
    }
}

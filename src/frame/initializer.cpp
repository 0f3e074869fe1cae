/*
 * Start-up runs in a fixed order inside Awake; the scene switch is left to a routine this
 * component owns, so destroying its object earlier cancels the switch.
 */
#include "frame/initializer.h"

#include "audio/audio_controller.h"
#include "engine/core/engine.h"
#include "frame/functions_library.h"
#include "frame/scene_loader.h"

namespace {
void SwitchToMainScene() {
    // Instance() is null once the application is quitting, which may happen during the wait.
    if (SceneLoader* loader = Singleton<SceneLoader>::Instance())
        loader->SwitchToScene(Scenes::MainScene, true, FadeTransitionType::None);
}
}  // namespace

void Initializer::Awake() {
    if (disableScreenSleep) engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    InitializeSingletons();
    StartRoutine(FunctionsLibrary::CallWithDelay(SwitchToMainScene, 2.0f));
}

void Initializer::InitializeSingletons() {
    if (AudioController* audio = Singleton<AudioController>::Instance()) audio->Init();
}

void Undestroyable::Awake() { engine::Engine::Current().DontDestroyOnLoad(gameObject()); }

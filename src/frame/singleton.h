#pragma once
// Singleton<T>: the find-or-create base of the managers that exist once (AudioController,
// SceneLoader, MainSceneController, OutputController, KeyboardController, AdsManager).
//
//   Singleton<T>::Instance()  the one live T of the loaded scenes; made on a new object that
//                             survives scene loads when there is none; nullptr once the
//                             application has started quitting (callers must test for it)
//
// The cache, the lock and the quitting flag exist once per T. They belong to one engine: a
// new engine (a new test) starts from no instance and not quitting.

#include <cstdint>
#include <mutex>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "frame/type_name.h"

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        engine::Engine& e = engine::Engine::Current();
        const std::string name(TypeName<T>());
        if (applicationIsQuitting && quittingEngine == e.serial()) {
            engine::Log::Warning("[Singleton] Instance '" + name +
                                 "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard lock(thisLock);
        if (cachedEngine != e.serial()) instance.reset();  // a Ref of another engine means nothing here
        if (!instance) {
            instance = e.FindObjectOfType<T>();
            cachedEngine = e.serial();
            if (e.FindObjectsOfType<T>().size() >= 2) {
                engine::Log::Error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening "
                    "the scene might fix it.");
                return instance.get();
            }
            if (!instance) {
                engine::GameObject& go = engine::GameObject::Create("(singleton) " + name);
                T& made = go.AddComponent<T>();
                e.WakeNow(made);
                instance = &made;
                e.DontDestroyOnLoad(go);
                engine::Log::Info("[Singleton] An instance of " + name + " is needed in the scene, so '" + go.name() +
                                  "' was created and kept across scene loads.");
            }
        }
        return instance.get();
    }

protected:
    /// Managers that override this must call it: it is how their type learns of the quit.
    void OnApplicationQuit() override {
        applicationIsQuitting = true;
        quittingEngine = engine::Engine::Current().serial();
    }

private:
    static inline engine::Ref<T> instance;
    static inline std::recursive_mutex thisLock;
    static inline bool applicationIsQuitting = false;
    static inline std::uint64_t quittingEngine = 0;
    static inline std::uint64_t cachedEngine = 0;
};

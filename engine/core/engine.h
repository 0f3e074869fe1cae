#pragma once
// Engine: owns the scenes, the objects' registry, the routines and the services, and runs
// the frame. One engine exists at a time (Engine::Current()); tests make one per test. What the
// application keeps once per engine (providers of its services, a component's current
// instance, the recent decoded samples) lives here too, so nothing outlives its engine.
//
// The frame, Engine::Step(frameSeconds), the same in every backend:
//   1. Time: unscaled frame time = frameSeconds; scaled = that × time scale; game time and
//      frame count advance.
//   2. Input: events since the last frame become this frame's edges (went down, went up,
//      held); input processors (the UI event system) deliver pointer down, up and click.
//   3. Start: each live component that has not started yet, in creation order.
//   4. Update: each live, started component, in creation order.
//   5. Routines: each routine whose wait is over resumes, in start order; then audio: sources
//      push their mute and volume, the device and the microphone advance by the unscaled
//      frame time.
//   6. End of frame: objects and components destroyed during the frame go (OnDisable,
//      OnDestroy); a scene load asked for, or a background load allowed to activate,
//      replaces the loaded scenes (survivors kept).
//   7. Render, by the backend, if anything visible changed.
// Objects created or destroyed while a step walks its list take effect after the walk: a
// component created during Update starts next frame; a destroyed one is skipped at once.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/audio_device.h"
#include "engine/backend/capture_device.h"
#include "engine/audio/sample_cache.h"
#include "engine/core/component.h"
#include "engine/core/frame_time.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/localization.h"
#include "engine/platform/resources.h"
#include "engine/platform/settings.h"
#include "engine/routine/routine.h"

namespace engine {

/// A background scene load. Progress stops at exactly 0.9 while activation is held back.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class Engine;
    std::string scene_;
    float progress_ = 0;
    bool done_ = false;
};

struct EngineConfig {
    std::string applicationName;  ///< the window's title and the data folder's name (SdlWindowOptions)
    std::string resourcesDir;  ///< packaged resources; empty = FindResourcesDir() (platform/resources_dir.h)
    std::string dataDir;       ///< user data folder (settings); empty = the platform's
    std::string language;      ///< language asked for on the command line; empty = automatic
    PlatformBackend* platform = nullptr;  ///< not owned; nullptr = a quiet built-in one
    AudioDevice* audio = nullptr;         ///< not owned; nullptr = a headless device
    CaptureDevice* capture = nullptr;     ///< not owned; nullptr = a headless microphone
    glm::ivec2 screenSize{1080, 1920};    ///< pixels; the backend keeps it current
    /// Bytes of decoded samples of compressed clips kept for their next play.
    std::size_t decodedSamplesBudget = DecodedSampleCache::kDefaultBudget;
    Services services;  ///< providers of the application's interfaces (not owned)
};

class Engine {
public:
    using SceneBuilder = std::function<void()>;

    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this thread's frame. Calling it with no engine is a fault of the caller:
    /// it is logged and the process stops (no quiet stand-in whose state would leak).
    static Engine& Current();
    static Engine* TryCurrent() { return current_; }
    /// A number no other engine of this process has had (tells caches of old engines apart).
    std::uint64_t serial() const { return serial_; }

    /// One frame of `frameSeconds` of real time (see the frame order above).
    void Step(float frameSeconds);
    /// Calls OnApplicationQuit on every awake component, once; the runner then stops stepping.
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    FrameTime& time() { return time_; }
    Input& input() { return input_; }
    RoutineScheduler& routines() { return routines_; }
    ObjectRegistry& registry() { return registry_; }
    Resources& resources() { return resources_; }
    Settings& settings() { return *settings_; }
    Localization& localization() { return localization_; }
    PlatformBackend& platform() { return *platform_; }
    AudioDevice& audio() { return *audio_; }
    /// The microphone (closed until someone opens it).
    CaptureDevice& capture() { return *capture_; }
    glm::ivec2 screenSize() const { return screenSize_; }
    void SetScreenSize(glm::ivec2 pixels);
    const std::string& applicationName() const { return config_.applicationName; }
    Services& services() { return config_.services; }
    /// State kept once per engine for a type (see services.h).
    template <class T>
    T& Slot() {
        return slots_.Get<T>();
    }
    const std::shared_ptr<DecodedSampleCache>& sampleCache() const { return sampleCache_; }

    // Scenes ---------------------------------------------------------------------------------
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return builders_.count(name) != 0; }
    /// Replaces the loaded scenes with this one at the end of the frame.
    void LoadScene(const std::string& name);
    /// Starts a background load; it reaches 0.9 at the end of this frame and activates at the
    /// end of the first frame in which allowSceneActivation is true.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    Scene& activeScene() { return *active_; }
    /// The loaded scenes, the survivors' scene last.
    std::vector<Scene*> loadedScenes() const;
    void DontDestroyOnLoad(GameObject& object);

    // Objects --------------------------------------------------------------------------------
    /// Builds an object from a template under `parent` (nullptr: a root of the current scene).
    GameObject& Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent = nullptr);
    /// First component of type T on an object active in the hierarchy, in creation order.
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && Findable(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && Findable(*c)) out.push_back(t);
        return out;
    }
    std::size_t ComponentCount() const;

    /// While a scope lives, new components wait; when the outermost scope closes they wake
    /// (Awake, OnEnable) in creation order. Scene and template builders run inside one.
    class BuildScope {
    public:
        explicit BuildScope(Engine& e);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& engine_;
    };

    // Frame support --------------------------------------------------------------------------
    void MarkVisualChange() { visualChanged_ = true; }
    bool visualChanged() const { return visualChanged_; }
    void ClearVisualChange() { visualChanged_ = false; }
    /// Work to do each frame in the input step, after the edges are made (the UI event system).
    int AddInputProcessor(std::function<void()> processor);
    void RemoveInputProcessor(int id);
    /// True when the next frame has work regardless of input: a routine waiting for the next
    /// frame, a pending scene load or destruction, or components that have yet to start.
    bool HasPendingFrameWork() const;
    /// True from a scene load's request until its scene is active.
    bool sceneLoadInFlight() const { return !pendingLoad_.empty() || pendingAsync_ != nullptr; }
    /// Scenes loaded so far (it changes in the frame a loaded scene becomes the active one).
    std::uint64_t scenesActivated() const { return scenesActivated_; }

    // Internal, for GameObject / Component / Object ------------------------------------------
    void QueueDestroy(Object& object);
    void OnComponentAttached(Component& c);
    void OnComponentGone(Component& c);
    void RefreshHierarchy(GameObject& root);  ///< after an activation change of `root`
    void RefreshComponent(Component& c);
    /// Wakes a component made inside a build scope at once (Awake, OnEnable) instead of when
    /// the scope closes: for managers that must be ready when they are handed out.
    void WakeNow(Component& c);
    Scene& SceneForNewObjects();

private:
    bool Findable(const Component& c) const;
    void ProcessDestroyQueue();
    void DestroyNow(GameObject& go);
    void DestroyNow(Component& c);
    void ActivatePendingScene();
    void ReplaceScenes(const std::string& name);
    void CompactComponents();

    static Engine* current_;
    static std::uint64_t nextSerial_;
    std::uint64_t serial_ = ++nextSerial_;

    EngineConfig config_;
    ObjectRegistry registry_;  // first: outlives every object
    FrameTime time_;
    Input input_;
    RoutineScheduler routines_;
    Resources resources_;
    std::unique_ptr<Settings> settings_;
    Localization localization_;
    std::unique_ptr<PlatformBackend> ownPlatform_;
    PlatformBackend* platform_ = nullptr;
    std::unique_ptr<AudioDevice> ownAudio_;
    AudioDevice* audio_ = nullptr;
    std::unique_ptr<CaptureDevice> ownCapture_;
    CaptureDevice* capture_ = nullptr;
    glm::ivec2 screenSize_{1080, 1920};
    EngineSlots slots_;
    std::shared_ptr<DecodedSampleCache> sampleCache_;

    std::map<std::string, SceneBuilder> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // loaded scenes; scenes_[0] is the survivors'
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::string pendingLoad_;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    std::uint64_t scenesActivated_ = 0;

    std::vector<Component*> components_;  // creation order; null where destroyed until compacted
    std::vector<Component*> waiting_;     // created inside a build scope, not yet woken
    int buildDepth_ = 0;
    std::vector<ObjectId> destroyQueue_;
    bool componentsDirty_ = false;
    bool quitRequested_ = false;
    bool visualChanged_ = true;
    std::map<int, std::function<void()>> inputProcessors_;
    int nextProcessorId_ = 1;
};

}  // namespace engine

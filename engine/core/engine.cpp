/*
 * Runs the frame and decides when each component hook fires. New components enter components_ and
 * pass through RefreshComponent, which brings awoken_ and live_ in line with the state of the
 * object; Step then starts and updates the live ones. Destruction is only queued during a frame:
 * ProcessDestroyQueue later calls the closing hooks and frees the objects, and scene changes use
 * the same queue. Because hooks can create, destroy or reparent while a list is walked, the walks
 * use indices, copies or Refs, and destroyed components leave null slots until CompactComponents.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/backend/headless_audio.h"
#include "engine/backend/headless_capture.h"
#include "engine/platform/log.h"
#include "engine/platform/resources_dir.h"

namespace engine {

Engine* Engine::current_ = nullptr;
std::uint64_t Engine::nextSerial_ = 0;

namespace {

std::string ResolveResourcesDir(const std::string& asked) {
    if (!asked.empty()) return asked;
    return FindResourcesDir();
}

}  // namespace

// Members initialize in declaration order, so serial_ and config_ are ready when registry_ and
// sampleCache_ read them. The parameter has been moved from by then, so the body reads config_.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      registry_(static_cast<std::uint32_t>(serial_)),
      sampleCache_(std::make_shared<DecodedSampleCache>(config_.decodedSamplesBudget)) {
    if (current_) Log::Error("A second engine was made while one exists; the new one becomes current");
    current_ = this;
    if (config_.platform) {
        platform_ = config_.platform;
    } else {
        ownPlatform_ = std::make_unique<NullPlatform>();
        platform_ = ownPlatform_.get();
    }
    if (config_.audio) {
        audio_ = config_.audio;
    } else {
        ownAudio_ = MakeHeadlessAudio();
        audio_ = ownAudio_.get();
    }
    if (config_.capture) {
        capture_ = config_.capture;
    } else {
        ownCapture_ = std::make_unique<HeadlessCapture>();
        capture_ = ownCapture_.get();
    }
    screenSize_ = config_.screenSize;
    resources_.SetRoot(ResolveResourcesDir(config_.resourcesDir));
    if (std::error_code ec; !std::filesystem::is_directory(resources_.root(), ec))
        Log::Error("The resource folder " + resources_.root() +
                   " is missing: the application goes on without its catalogue, pictures, sounds and phrases");
    std::string dataDir = config_.dataDir.empty() ? platform_->DataDir() : config_.dataDir;
    // Settings come before ChooseLanguage, which is handed a reference to them, and the resource
    // root is set before Load reads from it.
    settings_ = std::make_unique<Settings>(dataDir);
    localization_.Load(resources_);
    localization_.ChooseLanguage(config_.language, *settings_, platform_->PreferredLocales());

    // Index 0 is reserved for the survivors' scene; loops over replaceable scenes start at 1. The
    // second scene gives active_ a target before any scene is loaded.
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad"));
    scenes_.push_back(std::make_unique<Scene>("Untitled"));
    active_ = scenes_.back().get();
}

Engine::~Engine() {
    // Scenes go first, with their hooks, while every service still exists.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
        Scene& s = **it;
        for (auto& root : s.roots_) QueueDestroy(*root);
    }
    ProcessDestroyQueue();
    scenes_.clear();
    // Cleared only now because component destructors reach the engine through TryCurrent, and
    // hooks may call Current.
    current_ = nullptr;
}

Engine& Engine::Current() {
    if (!current_) {
        Log::Error("The engine was asked for while none exists: a caller outside the engine's life");
        std::abort();
    }
    return *current_;
}

void Engine::Step(float frameSeconds) {
    // 1. Time.
    time_.unscaledDeltaTime = frameSeconds;
    time_.deltaTime = frameSeconds * time_.timeScale;
    time_.unscaledTime += frameSeconds;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    // 2. Input.
    input_.BeginFrame();
    {
        // Iterates over a copy so processors may add or remove entries. One removed during the
        // walk is skipped by the count check; one added runs from the next frame.
        auto processors = inputProcessors_;
        for (auto& [id, p] : processors)
            if (inputProcessors_.count(id)) p();
    }

    // 3. Start and 4. Update, over the components that existed when each walk began.
    for (std::size_t i = 0, n = components_.size(); i < n; ++i) {
        // Indexed access, since Start may append to components_ and reallocate it. Destroyed
        // entries become null and are not erased here, so every i below n stays valid.
        Component* c = components_[i];
        if (!c || c->IsDestroyPending() || !c->live_ || c->started_) continue;
        c->started_ = true;
        c->Start();
    }
    for (std::size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        // A component that became live after the Start walk passed it has started_ false and waits
        // for the next frame, so Update does not precede Start.
        if (!c || c->IsDestroyPending() || !c->live_ || !c->started_) continue;
        c->Update();
    }

    // 5. Routines.
    routines_.Resume(time_.deltaTime);
    // Sound and microphone take real time, routines scaled time: at time scale 0.5, a 0.02 s frame
    // gives routines 0.01 s and audio 0.02 s.
    audio_->Advance(frameSeconds);
    capture_->Advance(frameSeconds);

    // 6. End of frame.
    ProcessDestroyQueue();
    ActivatePendingScene();
    // Last, because the two steps above can leave null slots and no walk over components_ is in
    // progress here.
    CompactComponents();
}

void Engine::SetScreenSize(glm::ivec2 pixels) {
    // A zero or negative size keeps the previous one, and an unchanged size causes no redraw.
    if (pixels.x <= 0 || pixels.y <= 0 || pixels == screenSize_) return;
    screenSize_ = pixels;
    MarkVisualChange();
}

void Engine::Quit() {
    if (quitRequested_) return;
    // Set before the hooks, so a hook that calls Quit again returns at once.
    quitRequested_ = true;
    for (std::size_t i = 0, n = components_.size(); i < n; ++i)
        if (Component* c = components_[i]; c && c->awoken_) c->OnApplicationQuit();
}

// Scenes -------------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' cannot be loaded: no scene of that name exists");
        return;
    }
    // Holds one name: a second request before the end of the frame replaces the first.
    pendingLoad_ = name;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' cannot be loaded: no scene of that name exists");
        // An unknown scene yields a finished operation, so a caller polling isDone does not wait
        // forever.
        op->done_ = true;
        op->progress_ = 1;
        return op;
    }
    pendingAsync_ = op;
    return op;
}

std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> out;
    for (std::size_t i = 1; i < scenes_.size(); ++i) out.push_back(scenes_[i].get());
    out.push_back(scenes_[0].get());
    return out;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    if (root->parent()) {
        Log::Warning("Only root objects survive scene loads; '" + object.name() + "' is moved to the root");
        root->SetParent(nullptr, true);
    }
    if (root->scene_ == scenes_[0].get()) return;
    // The owning pointer is held here while the object moves from one root list to the other,
    // which keeps it alive.
    auto owned = root->DetachFromParentOrScene();
    root->scene_ = scenes_[0].get();
    scenes_[0]->roots_.push_back(std::move(owned));
}

// A background load takes at least two frame ends: requested in frame 10, it goes from 0 to 0.9 at
// the end of 10 and to 1.0 at the end of 11, or later if activation is held back.
void Engine::ActivatePendingScene() {
    if (pendingAsync_) {
        auto op = pendingAsync_;
        if (op->progress_ < 0.9f) {
            op->progress_ = 0.9f;  // loaded at the end of the frame that began it; waits for activation
        } else if (op->allowSceneActivation) {
            // Cleared before the scenes are replaced, so a load requested by a hook or the builder
            // is kept for a later frame. The local op keeps the operation alive meanwhile.
            pendingAsync_.reset();
            ReplaceScenes(op->scene_);
            op->progress_ = 1.0f;
            op->done_ = true;
        }
    }
    if (!pendingLoad_.empty()) {
        std::string name = std::move(pendingLoad_);
        // A moved-from string has unspecified contents, so it is emptied explicitly; this also
        // precedes the builder, which may request the next load.
        pendingLoad_.clear();
        ReplaceScenes(name);
    }
}

void Engine::ReplaceScenes(const std::string& name) {
    for (std::size_t i = 1; i < scenes_.size(); ++i)
        for (auto& root : scenes_[i]->roots_) QueueDestroy(*root);
    // The old scenes' OnDisable and OnDestroy run here, while those scenes still exist and before
    // the new builder creates anything.
    ProcessDestroyQueue();
    scenes_.erase(scenes_.begin() + 1, scenes_.end());
    scenes_.push_back(std::make_unique<Scene>(name));
    active_ = scenes_.back().get();
    ++scenesActivated_;
    MarkVisualChange();
    // A copy, so the builder stays intact even if it registers another one under the same name.
    auto builder = builders_[name];
    // Closes at the end of the function, after building_ is restored: the new components wake once
    // the whole scene is built.
    BuildScope scope(*this);
    Scene* previous = building_;
    building_ = active_;
    builder();
    building_ = previous;
}

Scene& Engine::SceneForNewObjects() { return building_ ? *building_ : *active_; }

// Objects ------------------------------------------------------------------------------------

GameObject& Engine::Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent) {
    // Holds back Awake until build has set the fields. With no outer scope open, the components
    // wake before the caller receives the reference.
    BuildScope scope(*this);
    GameObject& root = parent ? GameObject::Create(objectTemplate.name, *parent) : GameObject::Create(objectTemplate.name);
    if (objectTemplate.build)
        objectTemplate.build(root);
    else
        Log::Error("Template '" + objectTemplate.name + "' has no builder; an empty object was made");
    return root;
}

std::size_t Engine::ComponentCount() const {
    return static_cast<std::size_t>(std::count_if(components_.begin(), components_.end(), [](Component* c) { return c != nullptr; }));
}

// Objects waiting for destruction are hidden although still listed. enabled_ is not checked, so
// disabled components are found.
bool Engine::Findable(const Component& c) const {
    return !c.IsDestroyPending() && !c.gameObject().IsDestroyPending() && c.gameObject().ActiveInHierarchy();
}

Engine::BuildScope::BuildScope(Engine& e) : engine_(e) { ++engine_.buildDepth_; }

Engine::BuildScope::~BuildScope() {
    // An Instantiate inside a scene builder takes the depth from 1 to 2 and back to 1, which wakes
    // nothing; only the return to 0 does.
    if (--engine_.buildDepth_ > 0) return;
    // Waking may create more components (inside no scope): they wake at once.
    auto waiting = std::move(engine_.waiting_);
    // Must be empty before the loop, since RefreshComponent can skip components still listed here.
    // Refs are used because one component's Awake may destroy another.
    engine_.waiting_.clear();
    std::vector<Ref<Component>> refs(waiting.begin(), waiting.end());
    for (auto& r : refs)
        if (Component* c = r.get()) engine_.RefreshComponent(*c);
}

void Engine::OnComponentAttached(Component& c) {
    // Equals the index of the slot filled next; OnComponentGone uses it to find that slot without
    // a search.
    c.order_ = components_.size();
    components_.push_back(&c);
    MarkVisualChange();
    if (buildDepth_ > 0)
        waiting_.push_back(&c);
    else
        RefreshComponent(c);
}

// Calls only the hooks that the current state still lacks, so repeated calls are harmless. Each
// flag is set before its hook, which keeps a re-entrant call from running the hook twice.
void Engine::RefreshComponent(Component& c) {
    if (c.IsDestroyPending()) return;
    // An activation change during building must not wake a component whose fields may be
    // unfinished.
    if (buildDepth_ > 0 && std::find(waiting_.begin(), waiting_.end(), &c) != waiting_.end()) return;
    const bool active = c.gameObject().ActiveInHierarchy() && !c.gameObject().IsDestroyPending();
    if (!active) {
        if (c.live_) {
            c.live_ = false;
            c.OnDisable();
        }
        return;
    }
    // Comes before the enabled_ test, so a disabled component on an active object still gets
    // Awake, but no OnEnable.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        // Awake may have destroyed the component or deactivated its object; OnEnable must not
        // follow then.
        if (c.IsDestroyPending() || !c.gameObject().ActiveInHierarchy()) return;
    }
    if (c.enabled_ && !c.live_) {
        c.live_ = true;
        c.OnEnable();
    } else if (!c.enabled_ && c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
}

void Engine::WakeNow(Component& c) {
    // Removed from the list first, otherwise RefreshComponent would return early inside an open
    // scope.
    std::erase(waiting_, &c);
    RefreshComponent(c);
}

void Engine::RefreshHierarchy(GameObject& root) {
    MarkVisualChange();
    // Collect first: hooks may change the hierarchy.
    std::vector<Ref<Component>> list;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        for (auto& c : g->components_) list.emplace_back(c.get());
        // Pushed in reverse so that the stack pops children in their list order, each parent
        // before its children.
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
    }
    for (auto& r : list)
        if (Component* c = r.get()) RefreshComponent(*c);
}

void Engine::QueueDestroy(Object& object) {
    object.destroyPending_ = true;
    // Queues the id, not the pointer: an object already gone when its turn comes, such as a child
    // destroyed with its parent, no longer resolves and is skipped.
    destroyQueue_.push_back(object.Id());
    MarkVisualChange();
}

void Engine::ProcessDestroyQueue() {
    // Hooks may destroy more: keep going until the queue stays empty.
    while (!destroyQueue_.empty()) {
        // Taken out first because hooks may append to destroyQueue_ during the loop; those entries
        // form the next round.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (ObjectId id : queue) {
            Object* o = registry_.Resolve(id);
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyNow(*c);
        }
    }
}

// Works in passes over the whole subtree: mark everything and disable the live components, then
// stop routines and call OnDestroy. No component is freed by these passes, so OnDestroy can still
// reach its neighbours.
void Engine::DestroyNow(GameObject& go) {
    std::vector<Ref<Component>> list;
    std::vector<GameObject*> stack{&go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroyPending_ = true;
        for (auto& c : g->components_) list.emplace_back(c.get());
        for (auto& child : g->children_) stack.push_back(child.get());
    }
    for (auto& r : list)
        if (Component* c = r.get()) {
            c->destroyPending_ = true;
            if (c->live_) {
                c->live_ = false;
                c->OnDisable();
            }
        }
    for (auto& r : list)
        if (Component* c = r.get()) {
            routines_.StopAllOf(c->Id());
            if (c->awoken_) c->OnDestroy();
        }
    // Hooks have run since the start, so the object is looked up again before it is detached and
    // freed.
    if (registry_.Resolve(go.Id()) != &go) return;
    auto owned = go.DetachFromParentOrScene();
    owned.reset();
}

void Engine::DestroyNow(Component& c) {
    c.destroyPending_ = true;
    if (c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
    routines_.StopAllOf(c.Id());
    if (c.awoken_) c.OnDestroy();
    auto& list = c.gameObject().components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    // Erasing the owning pointer frees the component, so c must not be used after this.
    if (it != list.end()) list.erase(it);
}

void Engine::OnComponentGone(Component& c) {
    // The slot is nulled, not erased, so the indices of a running walk and the other components'
    // order_ stay correct.
    if (c.order_ < components_.size() && components_[c.order_] == &c) components_[c.order_] = nullptr;
    std::erase(waiting_, &c);
    componentsDirty_ = true;
}

void Engine::CompactComponents() {
    if (!componentsDirty_) return;
    componentsDirty_ = false;
    std::erase(components_, nullptr);
    // Erasing shifts later entries: in A, null, C, the component C moves from index 2 to 1 and its
    // order_ must follow.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->order_ = i;
}

int Engine::AddInputProcessor(std::function<void()> processor) {
    int id = nextProcessorId_++;
    inputProcessors_.emplace(id, std::move(processor));
    return id;
}

void Engine::RemoveInputProcessor(int id) { inputProcessors_.erase(id); }

bool Engine::HasPendingFrameWork() const {
    if (!pendingLoad_.empty() || pendingAsync_ || !destroyQueue_.empty()) return true;
    // Only a wake due at once counts; a routine with time left to wait does not keep frames
    // running.
    if (routines_.SecondsUntilNextWake() == 0.0) return true;
    for (Component* c : components_)
        if (c && c->live_ && !c->started_) return true;
    return false;
}

// Time shorthands ----------------------------------------------------------------------------

float Time::deltaTime() { return Engine::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
double Time::time() { return Engine::Current().time().time; }
float Time::timeScale() { return Engine::Current().time().timeScale; }
// Negative scales become 0, so game time set through this call can stop but not run backwards.
void Time::SetTimeScale(float scale) { Engine::Current().time().timeScale = scale < 0 ? 0 : scale; }
std::int64_t Time::frameCount() { return Engine::Current().time().frameCount; }

}  // namespace engine

/*
 * Builds and rearranges the tree of scene objects, in which a linked object is held by one
 * unique_ptr, in its parent's children_ or in its scene's roots_. A move takes that pointer out of
 * one list and puts it into another, while parent_ and scene_ are plain back pointers that must be
 * kept in step. A change of the active state in the hierarchy goes to the engine through
 * RefreshHierarchy, a visible change through MarkVisualChange.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"

namespace engine {

GameObject::GameObject(std::string name) : transform_(*this) { SetName(std::move(name)); }

GameObject::~GameObject() {
    // Children first, then components, so no component outlives the object it belongs to.
    children_.clear();
    // Left to implicit destruction, components_ would go before children_, as members die in
    // reverse order of declaration.
    components_.clear();
}

GameObject& GameObject::Create(std::string name) {
    Engine& e = Engine::Current();
    Scene& scene = e.SceneForNewObjects();
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    go->scene_ = &scene;
    GameObject& ref = *go;
    scene.roots_.push_back(std::move(go));
    e.MarkVisualChange();
    return ref;
}

GameObject& GameObject::Create(std::string name, GameObject& parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    // Needed for a child too: SetParent(nullptr) uses scene_ to pick the root list the object
    // moves to.
    go->scene_ = parent.scene_;
    go->parent_ = &parent;
    GameObject& ref = *go;
    parent.children_.push_back(std::move(go));
    Engine::Current().MarkVisualChange();
    return ref;
}

namespace {
GameObject* FindIn(GameObject& go, std::string_view name) {
    // An inactive or dying object hides its whole subtree, so testing activeSelf on the way down
    // is enough.
    if (!go.activeSelf() || go.IsDestroyPending()) return nullptr;
    if (go.name() == name) return &go;
    for (auto& c : go.children())
        if (GameObject* f = FindIn(*c, name)) return f;
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    for (Scene* s : Engine::Current().loadedScenes())
        for (auto& root : s->roots())
            if (GameObject* f = FindIn(*root, name)) return f;
    return nullptr;
}

// Unlike Find, this also returns inactive objects. The descendants of one child are searched
// before the next child is looked at.
GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto& c : children_) {
        if (c->name() == name) return c.get();
        if (GameObject* f = c->FindChild(name)) return f;
    }
    return nullptr;
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the flag changes. Under an inactive parent it is false before and after, so the
    // flag is stored but no refresh runs.
    const bool before = ActiveInHierarchy();
    activeSelf_ = active;
    if (ActiveInHierarchy() != before) Engine::Current().RefreshHierarchy(*this);
    Engine::Current().MarkVisualChange();
}

GameObject* GameObject::Child(std::size_t index) const {
    if (index >= children_.size()) {
        Log::Error("'" + name() + "' has no child " + std::to_string(index) + " (it has " +
                   std::to_string(children_.size()) + ")");
        return nullptr;
    }
    return children_[index].get();
}

// The object must already be in the list, since the search result is used directly. scene_ is left
// as it was, so SetParent can still reach the root list. Dropping the returned pointer destroys
// the object.
std::unique_ptr<GameObject> GameObject::DetachFromParentOrScene() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    return owned;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Starts at the new parent itself, so an object is also refused as its own parent. A cycle
    // would leave the subtree owning itself, cut off from the scene.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::Error("'" + name() + "' cannot become a child of its own descendant '" + parent->name() + "'");
            return;
        }
    const bool wasActive = ActiveInHierarchy();
    // The world values must be read while the old parent chain is still in place.
    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    glm::vec3 worldScale = transform_.localScale();
    for (Transform* t = transform_.parent(); t; t = t->parent()) worldScale *= t->localScale();

    auto owned = DetachFromParentOrScene();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(owned));
        SetSceneOfSubtree(parent->scene_);
    } else {
        scene_->roots_.push_back(std::move(owned));
    }
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        glm::vec3 parentScale(1.0f);
        for (Transform* t = transform_.parent(); t; t = t->parent()) parentScale *= t->localScale();
        glm::vec3 local = worldScale;
        // The scale is divided per axis, without regard to rotation: a world scale of 6 under
        // parents whose scales multiply to 2 gives a local scale of 3. An axis with parent scale 0
        // keeps the world value, which avoids dividing by zero.
        for (int i = 0; i < 3; ++i) local[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : worldScale[i];
        transform_.SetLocalScale(local);
    }
    if (ActiveInHierarchy() != wasActive) Engine::Current().RefreshHierarchy(*this);
    Engine::Current().MarkVisualChange();
}

void GameObject::SetSceneOfSubtree(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetSceneOfSubtree(scene);
}

int GameObject::SiblingIndex() const {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int from = SiblingIndex();
    if (from < 0) return;
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    auto owned = std::move(list[from]);
    list.erase(list.begin() + from);
    // The index counts after the removal, so it is the final position: moving A from 0 to 2 in A B
    // C D leaves B C D, then B C A D.
    list.insert(list.begin() + to, std::move(owned));
    Engine::Current().MarkVisualChange();
}

void GameObject::SetAsLastSibling() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner is set before the engine hears of the component, so code run from
    // OnComponentAttached can already use it.
    c.owner_ = this;
    components_.push_back(std::move(component));
    Engine::Current().OnComponentAttached(c);
}

}  // namespace engine

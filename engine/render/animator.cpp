/*
 * Turns bones towards the pose of a named state and stores named parameters. Play records where
 * the bones are now, and Update then advances the time each frame and blends from those rotations
 * to the pose until it is reached. The parameters do not choose states here; the caller reads them
 * and calls Play.
 */
#include "engine/render/animator.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/platform/log.h"

namespace engine {

void Animator::WarnOnce(const std::string& what) const {
    // The whole message is the key, so an integer and a boolean parameter of the same name are
    // each reported once per animator.
    if (warned_.insert(what).second) Log::Warning("Animator on '" + gameObject().name() + "': " + what);
}

void Animator::AddState(State state) {
    std::string name = state.name;
    // Replacing the state being played changes its target from the next Update on, since states
    // are looked up by name each time.
    states_[name] = std::move(state);
}

bool Animator::HasState(const std::string& name) const { return states_.count(name) != 0; }

const Animator::State* Animator::FindState(const std::string& name) const {
    auto it = states_.find(name);
    return it == states_.end() ? nullptr : &it->second;
}

bool Animator::Play(const std::string& name) {
    const State* state = FindState(name);
    if (!state) {
        WarnOnce("there is no state '" + name + "'");
        return false;
    }
    current_ = name;
    from_.clear();
    for (const BonePose& p : state->pose) {
        GameObject* bone = p.bone.get();
        // A bone that has gone still gets an entry, because from_ and the pose are matched by
        // index.
        from_.push_back(bone ? bone->transform().localRotation() : p.localRotation);
    }
    elapsed_ = 0;
    moving_ = true;
    // A state without a duration is reached within this call, and Apply clears moving_ again.
    if (state->moveSeconds <= 0) Apply(1.0f);
    return true;
}

void Animator::Update() {
    if (!moving_) return;
    const State* state = FindState(current_);
    if (!state) {
        moving_ = false;
        return;
    }
    elapsed_ += Engine::Current().time().deltaTime;
    Apply(state->moveSeconds > 0 ? elapsed_ / state->moveSeconds : 1.0f);
}

void Animator::Apply(float t) {
    const State* state = FindState(current_);
    if (!state) return;
    t = std::clamp(t, 0.0f, 1.0f);
    // With moveSeconds 0.15 and 0.0375 s elapsed, t is 0.25 and eased is 0.0625 * 2.5 = 0.15625;
    // halfway, both are 0.5.
    const float eased = t * t * (3.0f - 2.0f * t);  // starts and ends at rest
    // The second bound matters when the state was replaced by one with more bones after Play:
    // those extra bones have no starting rotation and are left alone.
    for (std::size_t i = 0; i < state->pose.size() && i < from_.size(); ++i)
        if (GameObject* bone = state->pose[i].bone.get())
            bone->transform().SetLocalRotation(glm::slerp(from_[i], state->pose[i].localRotation, eased));
    // The clamp above makes a late frame end at exactly 1, so the full pose is written before
    // motion stops.
    if (t >= 1.0f) moving_ = false;
}

// Adding a name that exists resets its value without a warning.
void Animator::AddInteger(const std::string& name, int value) { ints_[name] = value; }
void Animator::AddBool(const std::string& name, bool value) { bools_[name] = value; }

void Animator::SetInteger(const std::string& name, int value) {
    auto it = ints_.find(name);
    // Setting does not create a parameter, so a misspelt name is reported and leaves the map
    // unchanged.
    if (it == ints_.end()) return WarnOnce("there is no integer parameter '" + name + "'");
    it->second = value;
}

int Animator::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    if (it == ints_.end()) {
        WarnOnce("there is no integer parameter '" + name + "'");
        return 0;
    }
    return it->second;
}

void Animator::SetBool(const std::string& name, bool value) {
    auto it = bools_.find(name);
    if (it == bools_.end()) return WarnOnce("there is no boolean parameter '" + name + "'");
    it->second = value;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    if (it == bools_.end()) {
        WarnOnce("there is no boolean parameter '" + name + "'");
        return false;
    }
    return it->second;
}

}  // namespace engine

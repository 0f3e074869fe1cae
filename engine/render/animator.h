#pragma once
// Animator: named states that pose bones, and named parameters for whoever drives it.
//
//   AddState / HasState / Play   a state is a target pose (a local rotation per bone) reached
//                                over `moveSeconds` of game time from wherever the bones are
//                                when it is played; Play switches to it at once (no
//                                cross-fade between states), an unknown name is logged once
//                                and changes nothing
//   currentState / isMoving
//   AddInteger / AddBool, SetInteger / GetInteger, SetBool / GetBool
//                                parameters by name; an unknown name is logged once and reads
//                                as 0 / false
// Bones that have gone are skipped. Once a pose is reached the animator writes nothing, so an
// idle animator costs no redraw.

#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace engine {

class Animator : public Component {
public:
    struct BonePose {
        Ref<GameObject> bone;
        glm::quat localRotation{1, 0, 0, 0};
    };
    struct State {
        std::string name;
        std::vector<BonePose> pose;
        float moveSeconds = 0.15f;
    };

    /// Adds a state, or replaces the state of the same name.
    void AddState(State state);
    bool HasState(const std::string& name) const;
    std::size_t stateCount() const { return states_.size(); }
    /// The state of that name, or nullptr.
    const State* FindState(const std::string& name) const;
    /// Switches to the state at once; its motion starts from the bones' present rotations.
    /// False (logged once per name) when there is no such state.
    bool Play(const std::string& name);
    /// The state played last; empty before the first Play.
    const std::string& currentState() const { return current_; }
    /// True while the bones are still on their way to the current state's pose.
    bool isMoving() const { return moving_; }

    void AddInteger(const std::string& name, int value = 0);
    void AddBool(const std::string& name, bool value = false);
    bool HasParameter(const std::string& name) const { return ints_.count(name) || bools_.count(name); }
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

protected:
    void Update() override;

private:
    void Apply(float t);
    void WarnOnce(const std::string& what) const;

    std::map<std::string, State> states_;
    std::string current_;
    std::vector<glm::quat> from_;  ///< the bones' rotations when the current state was played
    float elapsed_ = 0;
    bool moving_ = false;
    std::map<std::string, int> ints_;
    std::map<std::string, bool> bools_;
    mutable std::set<std::string> warned_;
};

}  // namespace engine

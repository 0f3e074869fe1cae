#pragma once
// Manager3dMode: the 3D instrument's manager. Instance is the most recently enabled one;
// PlayNote makes the hands take the fingering of a holes string.

#include <string>
#include <vector>

#include "engine/core/component.h"

class Manager3dMode : public engine::Component {
public:
    /// The most recently enabled instance, or nullptr (none, or it has gone).
    static Manager3dMode* Instance() { return instance_.get(); }

    std::vector<engine::Ref<engine::GameObject>> holes;

    /// Plays the hand pose named by the holes string.
    void PlayNote(const std::string& holesIndexes);
    const std::string& lastPlayed() const { return lastPlayed_; }

protected:
    void OnEnable() override { instance_ = this; }

private:
    static inline engine::Ref<Manager3dMode> instance_;
    std::string lastPlayed_;
};

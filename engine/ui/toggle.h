#pragma once
// Toggle: an on/off control. Its change listeners run on every real change, by a tap or by code,
// and never when it is set to the state it already has. In a ToggleGroup at most one is on.
// `graphic` (the check mark, or a highlight) is shown while it is on.

#include "engine/core/callbacks.h"
#include "engine/ui/button.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Callbacks<bool> onValueChanged;
    Ref<GameObject> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    /// Sets the state without telling the listeners (scene set-up).
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    /// When false, tapping the toggle that is on leaves it on.
    bool allowSwitchOff = false;

    void Register(Toggle& t);
    void Unregister(Toggle& t);
    /// Turns every other toggle of the group off (with their notifications).
    void NotifyToggleOn(Toggle& t);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> toggles() const;

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine

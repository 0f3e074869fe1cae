/*
 * Keeps a toggle's state, its graphic and its group in step. Taps and code both end in Set, which
 * stores the state, shows or hides the graphic, has the group switch the others off and then tells
 * the listeners.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

namespace engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }
// Silent for this toggle only: others that the group switches off still notify their listeners.
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    // Stored before the group and listeners run, so a nested call with the same state returns
    // above.
    isOn_ = on;
    if (GameObject* g = graphic.get()) g->SetActive(on);
    // Others of the group go off first, so listeners see a group with one toggle on.
    if (on)
        if (ToggleGroup* group = group_.get()) group->NotifyToggleOn(*this);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->Unregister(*this);
    group_ = group;
    if (group) group->Register(*this);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (isOn_ && group_ && !group_->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->Unregister(*this);
}

void ToggleGroup::Register(Toggle& t) {
    if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& r) { return r.get() == &t; }))
        toggles_.emplace_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

void ToggleGroup::NotifyToggleOn(Toggle& t) {
    // toggles() returns a copy, so listeners may register or unregister toggles without disturbing
    // this loop.
    for (Toggle* other : toggles())
        if (other != &t && other->isOn()) other->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.get()) out.push_back(t);
    return out;
}

}  // namespace engine

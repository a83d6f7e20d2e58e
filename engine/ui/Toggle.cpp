/*
 * Holds an on/off state and, through ToggleGroup, keeps active toggles exclusive. Clicks and
 * setters go through Set, which may refuse a switch-off, then lets the group turn the others off,
 * and last fades the graphic and raises the event. Toggle and group point at each other, so
 * joining, leaving and destruction update both sides. Disabled toggles stay registered, which is
 * why the group checks for active ones.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_ == group) return;
    if (group_) group_->Unregister(*this);
    group_ = group;
    if (group_) group_->Register(*this);
    // Joining a group that already has one on: this one gives way.
    if (group_ && isOn_ && isActiveAndEnabled()) group_->NotifyToggleOn(*this);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    // Without switch-off, the last toggle on in a group stays on.
    if (!on && group_ && !group_->allowSwitchOff && isActiveAndEnabled()) {
        bool otherOn = false;
        for (Toggle* t : group_->toggles_)
            if (t != this && t->isOn_ && t->isActiveAndEnabled()) otherOn = true;
        if (!otherOn) return;
    }
    isOn_ = on;
    // The others are switched off first, so their listeners hear false before this toggle's
    // listeners hear true.
    if (on && group_ && isActiveAndEnabled()) group_->NotifyToggleOn(*this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (ClickCounts()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Runs on each enable; Register ignores a toggle it already has.
    if (group_) group_->Register(*this);  // a group read from data joins here
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (group_) group_->Unregister(*this);
    group_ = nullptr;
}

void Toggle::Start() {
    // When the data has several toggles on, the first to start silently turns off the active ones
    // already registered.
    if (group_ && isOn_) group_->NotifyToggleOn(*this, false);
    ShowGraphic();
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(),
                       [](const Toggle* t) { return t->isOn() && t->isActiveAndEnabled(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_)
        if (t->isOn() && t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool keep = allowSwitchOff;
    // Without this, Set would refuse to turn off the last active toggle.
    allowSwitchOff = true;
    for (Toggle* t : std::vector<Toggle*>(toggles_)) t->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Iterates over a copy, since a listener may change the group's list.
    for (Toggle* t : std::vector<Toggle*>(toggles_)) {
        if (t == &toggle || !t->isOn_ || !t->isActiveAndEnabled()) continue;
        t->isOn_ = false;
        t->ShowGraphic();
        if (notify) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn()) return;
    for (Toggle* t : toggles_)
        if (t->isActiveAndEnabled()) return t->SetIsOn(true);
}

void ToggleGroup::Start() {
    EnsureValidState();
}

void ToggleGroup::OnDestroy() {
    // Clears the back pointers, so that no toggle calls into a destroyed group.
    for (Toggle* t : toggles_) t->group_ = nullptr;
    toggles_.clear();
}

void ToggleGroup::Register(Toggle& t) {
    if (std::find(toggles_.begin(), toggles_.end(), &t) == toggles_.end()) toggles_.push_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
    std::erase(toggles_, &t);
}

}  // namespace engine

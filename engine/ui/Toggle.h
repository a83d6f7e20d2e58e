#pragma once
// On/off switch with a check-mark graphic; toggles of one group behave as radio buttons.

#include <vector>

#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle final : public Selectable {
  public:
    UiEvent<bool> onValueChanged;
    Graphic* graphic = nullptr;  // shown while on

    [[nodiscard]] bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    [[nodiscard]] ToggleGroup* group() const { return group_; }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEvent& ev) override;
    void OnEnable() override;
    void OnDestroy() override;
    void Start() override;
    void Load(ComponentReader& reader) override;

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
};

class ToggleGroup final : public Component {
  public:
    bool allowSwitchOff = false;

    [[nodiscard]] bool AnyTogglesOn() const;
    [[nodiscard]] std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    // Turns the others off when `toggle` turns on.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    // Without switch-off, one toggle stays on.
    void EnsureValidState();

    void Start() override;
    void OnDestroy() override;
    void Load(ComponentReader& reader) override;

  private:
    friend class Toggle;
    void Register(Toggle& t);
    void Unregister(Toggle& t);
    std::vector<Toggle*> toggles_;  // every toggle naming this group; only active ones count
};

}  // namespace engine

#pragma once
// Base of the interface controls: interactable flag (and the canvas groups above), the pressed
// state, and the press transition: a colour tint of the target graphic and/or a scale punch.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1;
};

enum class SelectionState { Normal, Pressed, Disabled };

class Selectable : public Component {
  public:
    // Which press feedback to show; both may be on.
    bool colorTint = true;
    bool scalePunch = false;
    ColorBlock colors;
    float pressedScale = 0.92f;        // scale factor while pressed
    float scaleDuration = 0.08f;       // seconds (real time) to reach it
    Graphic* targetGraphic = nullptr;  // the graphic of this object when not set

    [[nodiscard]] bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Own flag and every canvas group above.
    [[nodiscard]] bool IsInteractable() const;
    [[nodiscard]] bool isPressed() const { return pressed_; }
    [[nodiscard]] SelectionState currentState() const;

    [[nodiscard]] bool WantsPointerEvents() const override { return true; }
    void OnPointerDown(const PointerEvent& ev) override;
    void OnPointerUp(const PointerEvent& ev) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Load(ComponentReader& reader) override { LoadSelectable(reader); }

  protected:
    void LoadSelectable(ComponentReader& reader);
    // True for a click that counts: interactable, and the press did not become a scroll.
    [[nodiscard]] bool ClickCounts() const;
    void ApplyTransition();

  private:
    [[nodiscard]] Graphic* Target() const;
    bool interactable_ = true;
    bool pressed_ = false;
    float scaleFactor_ = 1;  // current punch factor applied over baseScale_
    Vec3 baseScale_ = Vec3::One();
};

class Button : public Selectable {
  public:
    UiEvent<> onClick;
    void OnPointerClick(const PointerEvent& ev) override;
    void Load(ComponentReader& reader) override;
};

}  // namespace engine

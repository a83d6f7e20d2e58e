#pragma once
// Scroll view: dragging moves the content inside the viewport, kept inside its bounds, with a
// little inertia. A drag that starts on a control inside the content scrolls too, and that
// control then does not click.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

enum class ScrollMovementType { Unrestricted, Elastic, Clamped };

class ScrollRect final : public Component {
  public:
    UiEvent<Vec2> onValueChanged;
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // this object's rect when not set
    bool horizontal = true;
    bool vertical = true;
    ScrollMovementType movementType = ScrollMovementType::Clamped;  // Elastic clamps too
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float dragThreshold = 10;         // canvas units before a press on a child control scrolls

    // 0..1 per axis: (0, 0) bottom-left, (0, 1) top-left of the content shown.
    [[nodiscard]] Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    [[nodiscard]] float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    [[nodiscard]] float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    [[nodiscard]] Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    [[nodiscard]] bool isDragging() const { return dragging_; }

    [[nodiscard]] bool WantsPointerEvents() const override { return true; }
    void OnPointerDown(const PointerEvent& ev) override;
    void OnPointerDrag(const PointerEvent& ev) override;
    void OnPointerUp(const PointerEvent& ev) override;
    void LateUpdate() override;
    void OnDisable() override;
    void Load(ComponentReader& reader) override;

  private:
    [[nodiscard]] Rect ViewRect() const;
    void BeginDrag(Vec2 screen);
    void DragTo(Vec2 screen);
    void EndDrag();
    // Moves the content by a screen delta, kept inside the bounds; returns the move done.
    Vec2 MoveContent(Vec2 delta);
    // Screen delta that brings the content back inside the bounds.
    [[nodiscard]] Vec2 ClampOffset() const;
    bool dragging_ = false;
    bool childPress_ = false;  // watching a press that began on a control inside
    Vec2 pressScreen_;
    Vec2 lastScreen_;
    Vec2 velocity_;
    Vec2 lastNormalized_{-1, -1};
};

}  // namespace engine

#pragma once
// Value between min and max set by dragging; shows it with a fill rect and a handle.

#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable {
  public:
    UiEvent<float> onValueChanged;
    RectTransform* fillRect = nullptr;    // its anchors follow the value (or its Filled image's amount)
    RectTransform* handleRect = nullptr;  // its anchors sit at the value

    [[nodiscard]] float minValue() const { return minValue_; }
    [[nodiscard]] float maxValue() const { return maxValue_; }
    [[nodiscard]] float value() const { return value_; }
    [[nodiscard]] bool wholeNumbers() const { return wholeNumbers_; }
    [[nodiscard]] SliderDirection direction() const { return direction_; }
    [[nodiscard]] float normalizedValue() const;
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);
    void SetDirection(SliderDirection d);
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEvent& ev) override;
    void OnPointerDrag(const PointerEvent& ev) override;
    void OnEnable() override;
    void Load(ComponentReader& reader) override;

  private:
    void Set(float v, bool notify);
    [[nodiscard]] float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(Vec2 screen);
    [[nodiscard]] int axis() const;
    [[nodiscard]] bool reversed() const;
    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Vec2 dragOffset_;
};

}  // namespace engine

#pragma once
// Layout helpers, applied once per frame before drawing: size fitters first (deepest first),
// then the groups (outermost first), which place and size their active children.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

// Base of components that take part in the layout pass.
class LayoutController : public Component {
  public:
    // Fitters run before groups.
    [[nodiscard]] virtual bool isFitter() const { return false; }
    virtual void ApplyLayout() = 0;
    // Size this object wants from its content; negative when it has no opinion.
    [[nodiscard]] virtual Vec2 PreferredSize() const { return {-1, -1}; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
    // Layout runs in the draw phase, before the first graphic of the frame.
    void Draw(DrawList& list) final;
    [[nodiscard]] bool IsDrawable() const final { return true; }
};

// Overrides what the layout reads from a child.
class LayoutElement final : public Component {
  public:
    bool ignoreLayout = false;
    float preferredWidth = -1;
    float preferredHeight = -1;
    void Load(ComponentReader& reader) override;
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public LayoutController {
  public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

  protected:
    void LoadGroup(ComponentReader& reader);
    [[nodiscard]] std::vector<RectTransform*> Children() const;
    // Places a child with its top-left corner at (x, y) below the group's top-left, size w x h.
    void Place(RectTransform& child, float x, float y, float w, float h) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    void ApplyLayout() override;
    [[nodiscard]] Vec2 PreferredSize() const override;
    void Load(ComponentReader& reader) override;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

  private:
    bool vertical_;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
enum class GridAxis { Horizontal, Vertical };

class GridLayoutGroup final : public LayoutGroup {
  public:
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    GridAxis startAxis = GridAxis::Horizontal;  // fills rows first, from the upper left
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void ApplyLayout() override;
    [[nodiscard]] Vec2 PreferredSize() const override;
    void Load(ComponentReader& reader) override;

  private:
    // Columns and rows for `count` children.
    void GridShape(int count, int& columns, int& rows) const;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its object to the preferred size of its content (its layout group, or its text).
class ContentSizeFitter final : public LayoutController {
  public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    [[nodiscard]] bool isFitter() const override { return true; }
    void ApplyLayout() override;
    void Load(ComponentReader& reader) override;
};

// Preferred size of a child as a layout reads it: layout element, then layout group or text,
// then its current size.
[[nodiscard]] Vec2 LayoutPreferredSize(const RectTransform& rt);

}  // namespace engine

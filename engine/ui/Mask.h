#pragma once
// Masks clip the drawing and the raycasts of their subtree to their rectangle. Mask may also
// hide its own graphic; RectMask2D has none.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class MaskBase : public Component {
  public:
    [[nodiscard]] Rect clipRect() const;
    void Draw(DrawList& list) final;
    [[nodiscard]] bool IsDrawable() const final { return true; }
};

class Mask final : public MaskBase {
  public:
    bool showMaskGraphic = true;
    void Load(ComponentReader& reader) override;
};

class RectMask2D final : public MaskBase {};

}  // namespace engine

#pragma once
// Fades, disables or makes click-through a whole subtree of the interface.

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void SetAlpha(float a) { alpha = a < 0 ? 0 : (a > 1 ? 1 : a); }
    void Load(ComponentReader& reader) override;
};

}  // namespace engine

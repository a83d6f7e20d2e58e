#pragma once
// Scene marker for the interface input. Canvases install the raycaster themselves; an
// EventSystem in a scene only makes sure it is installed even before any canvas exists.

#include "engine/core/Component.h"

namespace engine {

class EventSystem final : public Component {
  public:
    void OnEnable() override;
};

}  // namespace engine

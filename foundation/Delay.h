#pragma once
// Pushes back the start of every particle system on its object and below, once: the first
// switch-on adds delayTime to their start delays; later switch-ons change nothing.

#include "engine/core/Component.h"

namespace game {

class Delay : public engine::Component {
  public:
    float delayTime = 1;
    bool isInit = false;

    void OnEnable() override;
    void Load(engine::ComponentReader& reader) override;
};

}  // namespace game

#pragma once
// Switches its object off a while after each switch-on: after `t` seconds of game time, or
// of real time when unTimescale is set (so it still runs while the game is paused).

#include "engine/core/Component.h"

namespace game {

class AutoDestroy : public engine::Component {
  public:
    float t = 0;
    bool unTimescale = false;
    double realBeginTime = 0;  // real time of the last switch-on

    void OnEnable() override;
    void Update() override;
    void Load(engine::ComponentReader& reader) override;
};

}  // namespace game

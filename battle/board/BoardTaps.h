#pragma once
// Taps on the board (a press and release that did not drag), raised for the info panel above.

#include "engine/Signal.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace game {

class Tower;

struct BoardTaps {
    // Farther than this between press and release (screen pixels) is a drag, not a tap.
    static constexpr float kTapDistance = 12;

    engine::Signal<void(Tower&)> towerTapped;

    [[nodiscard]] static BoardTaps& Of(engine::World& world) { return world.Slot<BoardTaps>(); }
    [[nodiscard]] static bool IsTap(engine::Vec2 press, engine::Vec2 release) {
        const engine::Vec2 d{release.x - press.x, release.y - press.y};
        return d.x * d.x + d.y * d.y <= kTapDistance * kTapDistance;
    }
};

}  // namespace game

#pragma once
// The enemy under a screen point: the camera ray swept as a sphere against each living enemy's
// body. Enemies carry no colliders (the input's world ray would let a walking enemy catch a
// press meant for a tower behind it), so the sweep tests their aim points directly.

#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace game {

class EnemyBase;

// Forgiving for a finger: small moving targets are hard to hit with a thin ray.
inline constexpr float kEnemyPickRadius = 0.6f;

// The living enemy nearest the camera whose body the ray through `screen` passes within
// kEnemyPickRadius of, or nullptr.
[[nodiscard]] EnemyBase* EnemyUnder(engine::World& world, engine::Vec2 screen);

}  // namespace game

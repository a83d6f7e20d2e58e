#pragma once
// The enemy under a screen point: a sphere cast from the camera against the enemy layer.

#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace game {

class EnemyBase;

// Forgiving for a finger: small moving targets are hard to hit with a thin ray.
inline constexpr float kEnemyPickRadius = 0.35f;

// The living enemy under `screen`, or nullptr.
[[nodiscard]] EnemyBase* EnemyUnder(engine::World& world, engine::Vec2 screen);

}  // namespace game

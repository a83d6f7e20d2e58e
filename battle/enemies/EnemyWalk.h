#pragma once
// What every frame's walk, search refresh and effect ticks read of an enemy, and nothing
// else of it, in one block of two cache lines (facts checked in the battle tests' Assumptions).

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "foundation/config/Enums.h"

namespace engine {
class Transform;
}

namespace game {

class EnemyGenerator;
class TowerDot;

// One point of the path being walked, copied at set-up so a scene change cannot pull it away.
struct WalkPoint {
    engine::Vec3 position;
    bool linkToNext = true;
    float delay = 1;
};

struct alignas(64) EnemyWalk {
    static constexpr std::uint32_t kNoPointAhead = 0xffffffffu;

    PathType pathType = PathType::Surficial;  // set on the template
    EnemyState state = EnemyState::Dead;
    int pathIndex = 0;
    float disToNextPoint = 0;
    float speed = 1;
    engine::Vec3 mDirection;

    // The generator's search arrays: which list the enemy is in, and where.
    engine::Vec2 searchPosition;
    EnemyGenerator* searchOwner = nullptr;
    int searchSlot = -1;
    // The point walked toward, copied from `path` when first read for that index, so a frame's
    // step does not reach into the path's own memory (one more cache miss per enemy).
    std::uint32_t aheadIndex = kNoPointAhead;

    // Set up by EnemyBase::Init and replaced only by it.
    std::vector<WalkPoint> path;
    // Active effects, ticked in this order (at most one per type).
    std::vector<TowerDot*> dotEvnts;

    engine::Vec3 aheadPoint;
    bool turning = false;  // still blending toward the leg's facing
    bool ticking = false;
    std::uint16_t ownedCount = 0;  // owned effects, up to the cap, read without their vector

    engine::Transform* shadow = nullptr;  // kept on the ground below a flying body
};

}  // namespace game

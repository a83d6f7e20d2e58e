#pragma once
// The towers' inner search over the generator's packed enemy arrays: the best rank among
// the points within a range. Kept apart from the tower so the wide and the portable form
// can be checked against each other.

#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"

namespace game {

// The towers' target order as one number, the larger the better: air above ground, then the
// higher path index, then the smaller squared distance to the next point; 0 for an enemy that
// is not walking (never a target). Equal ranks keep the earlier enemy.
[[nodiscard]] std::uint64_t TargetRank(bool walking, bool air, int pathIndex, float disToNextPoint);
// Below every walking enemy's rank: the search's start (no target yet).
inline constexpr std::uint64_t kNoTargetRank = 0xffffffffull & ~0x7f800000ull;  // ground, index -1, infinity

struct RangeQuery {
    const engine::Vec2* positions = nullptr;  // (x, z) per enemy
    const std::uint64_t* ranks = nullptr;     // higher is better; the same order as positions
    std::size_t count = 0;
    engine::Vec2 origin;
    float rangeSq = 0;
    std::uint64_t floor = 0;  // a rank must be above this to count
};

// Index of the highest rank above `floor` whose point lies within the range (the earliest
// on a tie), or `count` when there is none. Uses the widest lanes the processor has.
[[nodiscard]] std::size_t BestInRange(const RangeQuery& query);
// The same with four-wide lanes any x86-64 (or plain scalar code elsewhere) runs.
[[nodiscard]] std::size_t BestInRangePortable(const RangeQuery& query);
// Whether BestInRange takes the wide path on this processor.
[[nodiscard]] bool BestInRangeIsWide();

}  // namespace game

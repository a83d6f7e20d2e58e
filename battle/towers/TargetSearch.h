#pragma once
// The towers' inner search over the generator's packed enemy arrays: the best rank among
// the points within a range. Kept apart from the tower so the wide and the portable form
// can be checked against each other.

#include <cstddef>
#include <cstdint>

#include "engine/Math.h"

namespace game {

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

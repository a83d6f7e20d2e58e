#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "battle/towers/TargetSearch.h"

using namespace game;

namespace {

std::size_t Reference(const RangeQuery& q) {
    std::size_t best = q.count;
    std::uint64_t bestRank = q.floor;
    for (std::size_t i = 0; i < q.count; ++i) {
        const engine::Vec2 d = q.positions[i] - q.origin;
        if (!(d.x * d.x + d.y * d.y <= q.rangeSq)) continue;
        if (q.ranks[i] > bestRank) {
            bestRank = q.ranks[i];
            best = i;
        }
    }
    return best;
}

struct Field {
    std::vector<engine::Vec2> positions;
    std::vector<std::uint64_t> ranks;
    RangeQuery Query(engine::Vec2 origin, float range, std::uint64_t floor) const {
        return {positions.data(), ranks.data(), positions.size(), origin, range * range, floor};
    }
};

// Few distinct ranks so ties across lanes and groups are common; air ranks use the top bit.
Field RandomField(std::mt19937& rng, std::size_t n) {
    std::uniform_real_distribution<float> coord(-4.0f, 4.0f);
    std::uniform_int_distribution<int> rankPick(0, 5);
    const std::uint64_t choices[] = {
        0, 5, 5ull << 32, 7ull << 32 | 9, 1ull << 63 | 3, 1ull << 63 | 3ull << 32};
    Field f;
    for (std::size_t i = 0; i < n; ++i) {
        f.positions.push_back({coord(rng), coord(rng)});
        f.ranks.push_back(choices[rankPick(rng)]);
    }
    return f;
}

void ExpectAllFormsAgree(const RangeQuery& q, const char* what) {
    const std::size_t want = Reference(q);
    EXPECT_EQ(BestInRangePortable(q), want) << what;
    EXPECT_EQ(BestInRange(q), want) << what << (BestInRangeIsWide() ? " (wide)" : "");
}

}  // namespace

// Every length covers the four-wide groups and the tail; ties must keep the earliest
// index even when the tied enemies sit in different lanes.
TEST(TargetSearch, WideAndPortableFormsPickTheEarliestHighestRankInRange) {
    std::mt19937 rng(7);
    for (std::size_t n = 0; n <= 37; ++n) {
        for (int round = 0; round < 20; ++round) {
            const Field f = RandomField(rng, n);
            ExpectAllFormsAgree(f.Query({0.5f, -0.25f}, 2.5f, 0), "random field");
            ExpectAllFormsAgree(f.Query({0.5f, -0.25f}, 2.5f, 5ull << 32), "raised floor");
        }
    }
}

TEST(TargetSearch, EdgeOfRangeNanPositionsAndTheFloor) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Field f;
    // Index 0: exactly on the edge (inside); 1: NaN (never inside); 2: just outside with the
    // best rank; 3..5: a tie with index 0 in other lanes and the tail.
    f.positions = {{3, 0}, {nan, 0}, {0, 3.001f}, {0, -3}, {-3, 0}, {0, 3}};
    f.ranks = {10, 99, 99, 10, 10, 10};
    ExpectAllFormsAgree(f.Query({0, 0}, 3.0f, 0), "edge");
    EXPECT_EQ(BestInRange(f.Query({0, 0}, 3.0f, 0)), 0u);
    // Nothing above the floor: no target.
    EXPECT_EQ(BestInRange(f.Query({0, 0}, 3.0f, 10)), f.positions.size());
    EXPECT_EQ(BestInRangePortable(f.Query({0, 0}, 3.0f, 10)), f.positions.size());
    // A zero rank never wins even with a zero floor.
    Field zeros;
    zeros.positions.assign(9, {0, 0});
    zeros.ranks.assign(9, 0);
    ExpectAllFormsAgree(zeros.Query({0, 0}, 1.0f, 0), "zero ranks");
    EXPECT_EQ(BestInRange(zeros.Query({0, 0}, 1.0f, 0)), 9u);
}

// Each row must outrank the next: air first, then the path index, then the nearer point.
TEST(TargetSearch, RanksOrderAirThenPathIndexThenNearness) {
    struct Row {
        bool air;
        int pathIndex;
        float toNext;
    };
    const Row order[] = {{true, 0, 0.0f},  {true, 0, 4.0f},  {false, 7, 0.0f},  {false, 7, 1e-30f},
                         {false, 7, 2.0f}, {false, 3, 0.5f}, {false, 0, 1e30f}, {false, -1, 0.0f}};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        const Row& a = order[i];
        const Row& b = order[i + 1];
        EXPECT_GT(TargetRank(true, a.air, a.pathIndex, a.toNext),
                  TargetRank(true, b.air, b.pathIndex, b.toNext))
            << "row " << i;
    }
    for (const Row& r : order) {
        EXPECT_EQ(TargetRank(false, r.air, r.pathIndex, r.toNext), 0u) << "not walking: never a target";
        EXPECT_GT(TargetRank(true, r.air, r.pathIndex, r.toNext), kNoTargetRank);
    }
    // An unknown distance counts as the farthest, never as the nearest.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_LT(TargetRank(true, false, 2, nan), TargetRank(true, false, 2, 1e30f));
    EXPECT_EQ(TargetRank(true, false, -1, std::numeric_limits<float>::infinity()), kNoTargetRank);
}

#include "battle/towers/TargetSearch.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MD_WIDE_SEARCH 1
#endif

namespace game {
namespace {

// Selects rather than branches: whether an enemy is in range or better is a coin toss the
// branch predictor keeps losing.
struct Best {
    std::uint64_t rank;
    std::size_t at;
    void Consider(std::uint64_t candidate, std::size_t i, bool inRange) {
        const std::uint64_t r = inRange ? candidate : 0;
        const bool better = r > rank;
        rank = better ? r : rank;
        at = better ? i : at;
    }
};

void ScalarTail(const RangeQuery& q, std::size_t from, Best& best) {
    for (std::size_t i = from; i < q.count; ++i) {
        const engine::Vec2 d = q.positions[i] - q.origin;
        best.Consider(q.ranks[i], i, d.x * d.x + d.y * d.y <= q.rangeSq);
    }
}

using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int __attribute__((vector_size(16)));

// Bit k set when the k-th of four packed (x, z) points lies within the range.
unsigned InRangeMask(const engine::Vec2* points, engine::Vec2 origin, float rangeSq) {
    static_assert(sizeof(engine::Vec2) == 2 * sizeof(float));
    Lanes first;
    Lanes second;
    std::memcpy(&first, points, sizeof first);
    std::memcpy(&second, points + 2, sizeof second);
    const Lanes o{origin.x, origin.y, origin.x, origin.y};
    first = (first - o) * (first - o);
    second = (second - o) * (second - o);
#if defined(__clang__)
    const Lanes xs = __builtin_shufflevector(first, second, 0, 2, 4, 6);
    const Lanes zs = __builtin_shufflevector(first, second, 1, 3, 5, 7);
#else
    const Lanes xs = __builtin_shuffle(first, second, LaneMask{0, 2, 4, 6});
    const Lanes zs = __builtin_shuffle(first, second, LaneMask{1, 3, 5, 7});
#endif
    const LaneMask inside = xs + zs <= Lanes{rangeSq, rangeSq, rangeSq, rangeSq};
#if defined(__SSE__)
    return static_cast<unsigned>(_mm_movemask_ps(reinterpret_cast<__m128>(inside)));
#else
    const LaneMask hit = inside & LaneMask{1, 2, 4, 8};
    return static_cast<unsigned>(hit[0] | hit[1] | hit[2] | hit[3]);
#endif
}

#if defined(MD_WIDE_SEARCH)
// Four enemies per step in 256-bit lanes: a point's (x, z) pair and its 64-bit rank share a
// lane, so the range test masks the ranks directly and each lane keeps its own best; the
// lanes are merged at the end (highest rank, then earliest index).
__attribute__((target("avx2"))) std::size_t BestInRangeWide(const RangeQuery& q) {
    const std::size_t n = q.count;
    const __m256 origin = _mm256_setr_ps(q.origin.x, q.origin.y, q.origin.x, q.origin.y, q.origin.x,
                                         q.origin.y, q.origin.x, q.origin.y);
    const __m256 range = _mm256_set1_ps(q.rangeSq);
    // Ranks are unsigned; flipping the top bit lets the signed compare order them.
    const __m256i flip = _mm256_set1_epi64x(static_cast<long long>(1ull << 63));
    __m256i best = _mm256_xor_si256(_mm256_set1_epi64x(static_cast<long long>(q.floor)), flip);
    __m256i bestAt = _mm256_set1_epi64x(static_cast<long long>(n));
    __m256i at = _mm256_setr_epi64x(0, 1, 2, 3);
    const __m256i step = _mm256_set1_epi64x(4);
    std::size_t base = 0;
    for (; base + 4 <= n; base += 4) {
        __m256 d = _mm256_sub_ps(_mm256_loadu_ps(&q.positions[base].x), origin);
        d = _mm256_mul_ps(d, d);
        const __m256 distSq = _mm256_add_ps(d, _mm256_permute_ps(d, 0xb1));  // x+z in both halves
        const __m256i inside = _mm256_castps_si256(_mm256_cmp_ps(distSq, range, _CMP_LE_OQ));
        const __m256i rank =
            _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(q.ranks + base)), inside);
        const __m256i flipped = _mm256_xor_si256(rank, flip);
        const __m256i better = _mm256_cmpgt_epi64(flipped, best);
        best = _mm256_blendv_epi8(best, flipped, better);
        bestAt = _mm256_blendv_epi8(bestAt, at, better);
        at = _mm256_add_epi64(at, step);
    }
    alignas(32) std::uint64_t laneRank[4];
    alignas(32) std::uint64_t laneAt[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(laneRank), _mm256_xor_si256(best, flip));
    _mm256_store_si256(reinterpret_cast<__m256i*>(laneAt), bestAt);
    Best result{q.floor, n};
    for (int k = 0; k < 4; ++k) {
        const bool better =
            laneRank[k] > result.rank || (laneRank[k] == result.rank && laneAt[k] < result.at);
        if (better) result = {laneRank[k], static_cast<std::size_t>(laneAt[k])};
    }
    ScalarTail(q, base, result);
    return result.at;
}

const bool kWide = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

}  // namespace

std::uint64_t TargetRank(bool walking, bool air, int pathIndex, float disToNextPoint) {
    if (!walking) return 0;
    // Index -1 (before the first point) is the lowest; 31 bits hold any real path.
    const std::int64_t index = std::clamp<std::int64_t>(std::int64_t{pathIndex} + 1, 0, 0x7fffffff);
    // A squared distance is not negative, so its bits order like the value; NaN is never near.
    std::uint32_t bits = 0x7f800000u;
    if (disToNextPoint >= 0) std::memcpy(&bits, &disToNextPoint, sizeof bits);
    return std::uint64_t{air} << 63 | static_cast<std::uint64_t>(index) << 32 | (~bits & 0xffffffffu);
}

std::size_t BestInRangePortable(const RangeQuery& q) {
    Best best{q.floor, q.count};
    // Most enemies are out of range: that test goes first, four at a time over the packed
    // positions; only groups with one in range are compared by rank.
    std::size_t base = 0;
    for (; base + 4 <= q.count; base += 4) {
        const unsigned inRange = InRangeMask(q.positions + base, q.origin, q.rangeSq);
        if (!inRange) continue;
        for (std::size_t k = 0; k < 4; ++k)
            best.Consider(q.ranks[base + k], base + k, (inRange >> k & 1u) != 0);
    }
    ScalarTail(q, base, best);
    return best.at;
}

bool BestInRangeIsWide() {
#if defined(MD_WIDE_SEARCH)
    return kWide;
#else
    return false;
#endif
}

std::size_t BestInRange(const RangeQuery& q) {
#if defined(MD_WIDE_SEARCH)
    if (kWide) return BestInRangeWide(q);
#endif
    return BestInRangePortable(q);
}

}  // namespace game

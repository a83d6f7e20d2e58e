#include "progression/cards/TowerDraw.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace game {

namespace {

// The towers of `type` once every equal pair has merged: one flag per level (index = level).
// `extraLevel` above 0 adds one more tower of that level first.
std::vector<int> MergedLevels(std::span<const BoardTower> towers, TOWER_TYPE type, int extraLevel = 0) {
    int top = std::max(extraLevel, 1);
    for (const BoardTower& t : towers)
        if (t.type == type) top = std::max(top, t.level);
    // Room for the carries: n towers at most add log2(n) levels.
    std::vector<int> count(static_cast<std::size_t>(top) + 34, 0);
    for (const BoardTower& t : towers)
        if (t.type == type && t.level >= 1) ++count[static_cast<std::size_t>(t.level)];
    if (extraLevel >= 1) ++count[static_cast<std::size_t>(extraLevel)];
    for (std::size_t l = 1; l + 1 < count.size(); ++l) {
        count[l + 1] += count[l] / 2;
        count[l] %= 2;
    }
    return count;
}

int Sum(const std::vector<int>& v) {
    return std::accumulate(v.begin(), v.end(), 0);
}

bool Known(std::span<const TOWER_TYPE> seen, TOWER_TYPE type) {
    return std::find(seen.begin(), seen.end(), type) != seen.end();
}

}  // namespace

int TowerDraw::MergedCount(std::span<const BoardTower> towers) {
    std::vector<TOWER_TYPE> types;
    int total = 0;
    for (const BoardTower& t : towers) {
        if (Known(types, t.type)) continue;
        types.push_back(t.type);
        total += Sum(MergedLevels(towers, t.type));
    }
    return total;
}

int TowerDraw::Growth(std::span<const BoardTower> towers, TOWER_TYPE type, int level) {
    return Sum(MergedLevels(towers, type, level)) - Sum(MergedLevels(towers, type));
}

int TowerDraw::ChainAbove(std::span<const BoardTower> towers, TOWER_TYPE type, int level) {
    const std::vector<int> merged = MergedLevels(towers, type);
    int chain = 0;
    for (std::size_t l = static_cast<std::size_t>(std::max(level, 0)) + 1; l < merged.size() && merged[l];
         ++l)
        ++chain;
    return chain;
}

std::vector<double> TowerDraw::Weights(std::span<const TOWER_TYPE> types, int level,
                                       const TowerDrawBoard& board) {
    const std::size_t n = types.size();
    std::vector<double> weights(n, 0.0);
    if (n == 0) return weights;
    if (board.cells <= 0) {
        std::fill(weights.begin(), weights.end(), 1.0 / static_cast<double>(n));
        return weights;
    }
    std::vector<int> growth(n, 1);
    std::vector<int> chain(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        growth[i] = Growth(board.towers, types[i], level);
        chain[i] = ChainAbove(board.towers, types[i], level);
    }
    // How much of the board a type holds, in towers of the bought level.
    std::vector<double> mass(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        for (const BoardTower& t : board.towers)
            if (t.type == types[i]) mass[i] += std::ldexp(1.0, std::clamp(t.level - level, -60, 60));
    const int freeCells = board.cells - MergedCount(board.towers);

    // A type listed twice counts once, at its first place.
    auto first = [&](std::size_t i) { return !Known(types.first(i), types[i]); };
    // The type that frees most, then the one whose chain merges furthest later, then the one
    // holding most of the board: one type's towers pack the board tightest.
    auto better = [&](std::size_t i, std::size_t b) {
        if (growth[i] != growth[b]) return growth[i] < growth[b];
        if (chain[i] != chain[b]) return chain[i] > chain[b];
        return mass[i] > mass[b];
    };
    std::size_t best = n;
    for (std::size_t i = 0; i < n; ++i)
        if (first(i) && (best == n || better(i, best))) best = i;
    std::vector<std::size_t> top;
    std::size_t drawable = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!first(i)) continue;
        ++drawable;
        if (!better(best, i)) top.push_back(i);
    }
    // Variety only while the board has room to spare; filling up, the best type is taken.
    const bool tight = freeCells < kVarietyFreeCells || freeCells * 3 <= board.cells * 2;
    const double share = tight ? 1.0 : kBestShare;
    for (std::size_t i = 0; i < n; ++i)
        if (first(i)) weights[i] = (1 - share) / static_cast<double>(drawable);
    for (std::size_t i : top) weights[i] += share / static_cast<double>(top.size());
    return weights;
}

TOWER_TYPE TowerDraw::Pick(std::span<const TOWER_TYPE> types, std::span<const double> weights, float roll) {
    if (types.empty()) return TOWER_TYPE::None;
    const double target = std::clamp(static_cast<double>(roll), 0.0, 1.0);
    double sum = 0;
    std::size_t last = types.size();
    for (std::size_t i = 0; i < types.size() && i < weights.size(); ++i) {
        if (weights[i] <= 0) continue;
        last = i;
        sum += weights[i];
        if (target < sum) return types[i];
    }
    // A roll of 1 (or rounding) lands on the last type that can be drawn.
    return last < types.size() ? types[last] : types.front();
}

}  // namespace game

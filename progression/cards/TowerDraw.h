#pragma once
// The weighted draw of a bought tower's type. A player who only buys and merges fills the board
// with towers that have no partner when every purchase is uniform, so the draw leans towards
// types whose new tower finds a partner (and merges furthest), and leaves nothing to chance once
// the board is nearly full. Equal towers of one type behave like a binary counter: a type's
// towers after every merge are the set bits of its sum, so each type's merge result is known.

#include <span>
#include <vector>

#include "foundation/config/Enums.h"

namespace game {

// One tower standing on a cell of the board (bench or battle).
struct BoardTower {
    TOWER_TYPE type = TOWER_TYPE::None;
    int level = 1;
};

// What the draw looks at: the board's towers and how many cells (unlocked, bench and battle) it has.
struct TowerDrawBoard {
    std::vector<BoardTower> towers;
    int cells = 0;
};

struct TowerDraw {
    // Share of the draw that goes to the best type (a partner first), while the board has room;
    // the rest is spread over every type.
    static constexpr double kBestShare = 0.85;
    // Variety only while the board has room to spare: with fewer free cells than this (after the
    // board's own merges), or two thirds of the cells or fewer, the best type is taken. Every
    // tower of a second type holds a cell for long, and n cells hold 2^n - 1 bought towers of one.
    static constexpr int kVarietyFreeCells = 6;

    // Towers left of each type once every equal pair has merged, summed over the types.
    [[nodiscard]] static int MergedCount(std::span<const BoardTower> towers);
    // How many towers the board gains when a tower of `type` at `level` arrives and every merge
    // it sets off has run: 1 for no partner, 0 for one merge, -1 for two merges in a row, and so on.
    [[nodiscard]] static int Growth(std::span<const BoardTower> towers, TOWER_TYPE type, int level);
    // How many levels in a row above `level` hold a tower of `type` once the board has merged:
    // a new chain of that type will merge that far.
    [[nodiscard]] static int ChainAbove(std::span<const BoardTower> towers, TOWER_TYPE type, int level);

    // Probability weights of `types` (in order) for a tower bought at `level`; they sum to 1
    // unless `types` is empty. Without a board (no cells) the draw is uniform. The best type
    // finds a partner (the longest merge run first), else lines up with a chain, else holds most
    // of the board; equally good types share.
    [[nodiscard]] static std::vector<double> Weights(std::span<const TOWER_TYPE> types, int level,
                                                     const TowerDrawBoard& board);
    // The type the weights give to `roll` in [0, 1]; None when `types` is empty.
    [[nodiscard]] static TOWER_TYPE Pick(std::span<const TOWER_TYPE> types, std::span<const double> weights,
                                         float roll);
};

}  // namespace game

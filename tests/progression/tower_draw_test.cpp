// The weighted draw of a bought tower: which types find a partner, how far their merges run,
// and how the weights lean towards them (all the way once the board is nearly full).

#include "progression/cards/TowerDraw.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using game::BoardTower;
using game::TOWER_TYPE;
using game::TowerDraw;
using game::TowerDrawBoard;

constexpr TOWER_TYPE A = TOWER_TYPE::GuangFa;
constexpr TOWER_TYPE B = TOWER_TYPE::NiuTou;
constexpr TOWER_TYPE C = TOWER_TYPE::HuoQiangShou;
const std::vector<TOWER_TYPE> kTypes = {A, B, C};

TEST(TowerDraw, GrowthFollowsTheMergesATowerSetsOff) {
    struct Case {
        std::vector<BoardTower> board;
        int level, growth, chain;
    };
    const Case cases[] = {
        {{}, 1, 1, 0},                         // nothing to merge with
        {{{A, 1}}, 1, 0, 0},                   // one merge
        {{{A, 1}, {A, 2}, {A, 3}}, 1, -2, 2},  // merges run up three levels
        {{{A, 2}}, 1, 1, 1},                   // a lone tower that lines up with a level-2
        {{{A, 1}, {A, 1}}, 1, 1, 1},           // an unmerged pair already makes a level-2
        {{{B, 1}, {A, 2}}, 1, 1, 1},           // other types do not merge
        {{{A, 3}, {A, 5}}, 3, 0, 0},           // the chain stops at the gap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "towers " << c.board.size() << " level " << c.level);
        EXPECT_EQ(TowerDraw::Growth(c.board, A, c.level), c.growth);
        EXPECT_EQ(TowerDraw::ChainAbove(c.board, A, c.level), c.chain);
    }
    EXPECT_EQ(TowerDraw::MergedCount(std::vector<BoardTower>{{A, 1}, {A, 1}, {B, 1}, {A, 2}}), 2);
}

TEST(TowerDraw, WeightsLeanTowardsPartnersAndTakeTheBestWhenTight) {
    struct Case {
        const char* what;
        TowerDrawBoard board;
        int level;
        std::vector<double> weights;
    };
    const double rest = (1 - TowerDraw::kBestShare) / 3;
    const double best = TowerDraw::kBestShare + rest;
    const Case cases[] = {
        {"no board: uniform", {{}, 0}, 1, {1.0 / 3, 1.0 / 3, 1.0 / 3}},
        {"empty board: all equally good", {{}, 16}, 1, {1.0 / 3, 1.0 / 3, 1.0 / 3}},
        {"a lone level-1 B draws its partner", {{{B, 1}, {C, 4}}, 16}, 1, {rest, best, rest}},
        {"no partner: the type lining up with a level-2", {{{B, 2}, {C, 3}}, 16}, 1, {rest, best, rest}},
        {"the longer merge run wins", {{{A, 1}, {B, 1}, {B, 2}}, 16}, 1, {rest, best, rest}},
        {"two partners alike share",
         {{{A, 1}, {B, 1}}, 16},
         1,
         {rest + TowerDraw::kBestShare / 2, rest + TowerDraw::kBestShare / 2, rest}},
        {"two free cells: only the partner", {{{A, 1}, {B, 3}, {C, 5}}, 5}, 1, {1, 0, 0}},
        {"tight without a partner: the type whose chain runs", {{{C, 2}, {C, 3}, {B, 5}}, 5}, 1, {0, 0, 1}},
        {"tight, nothing lines up: the type holding most of the board", {{{B, 4}, {C, 1}}, 4}, 2, {0, 1, 0}},
        {"bought at the tool's level 2: a level-1 tower is no partner",
         {{{A, 1}, {C, 2}}, 16},
         2,
         {rest, rest, best}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<double> w = TowerDraw::Weights(kTypes, c.level, c.board);
        ASSERT_EQ(w.size(), c.weights.size());
        for (std::size_t i = 0; i < w.size(); ++i) EXPECT_NEAR(w[i], c.weights[i], 1e-9) << "type " << i;
    }
}

TEST(TowerDraw, PickWalksTheWeightsAndSkipsZeroes) {
    const std::vector<double> w = {0.5, 0.0, 0.5};
    EXPECT_EQ(TowerDraw::Pick(kTypes, w, 0.0f), A);
    EXPECT_EQ(TowerDraw::Pick(kTypes, w, 0.49f), A);
    EXPECT_EQ(TowerDraw::Pick(kTypes, w, 0.5f), C);
    EXPECT_EQ(TowerDraw::Pick(kTypes, w, 1.0f), C);  // the top of the roll lands on a drawable type
    EXPECT_EQ(TowerDraw::Pick(kTypes, std::vector<double>{0, 1, 0}, 1.0f), B);
    EXPECT_EQ(TowerDraw::Pick({}, w, 0.3f), TOWER_TYPE::None);
}

}  // namespace

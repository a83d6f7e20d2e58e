// A player who only buys and merges, never selling, on the shipped board through the managers:
// levels 1 to 30 with the gold their kills pay (twice, for boosts and replays), the platforms
// their progress opens, a card of each class from the first boss box on and the level tool
// raised as the early boss boxes allow. The bench must
// never lock up: an equal pair or a free cell is always there.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/CombatComponents.h"
#include "battle/board/Platform.h"
#include "battle/towers/Tower.h"
#include "flow_fixture.h"
#include "platform/Random.h"
#include "progression/cards/ToolCardAttr.h"
#include "progression/cards/ToolCardDataManage.h"
#include "progression/cards/TowerAttr.h"
#include "progression/cards/TowerDataManage.h"
#include "progression/items/CurrencyAttr.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/levels/CheckPointDataManager.h"

namespace {

using game::Platform;
using game::PlatformState;
using game::Tower;

struct DrawWorld : flow_test::FlowWorld {
    DrawWorld() { game::RegisterCombatComponents(world->registry()); }
    game::PlatformMgr& board() { return *game::PlatformMgr::Instance(); }
    void Seconds(float s) { Step(static_cast<int>(s / flow_test::kFrame + 0.999f)); }
};

bool Equal(const Tower* a, const Tower* b) {
    return a && b && a != b && a->tType == b->tType && a->Level() == b->Level();
}

bool Usable(const Platform* p) {
    return p->State() != PlatformState::Locked && !p->Selected() && !p->IncomingMerge();
}

// One merge or one move onto an empty battle platform, as the basic player makes them; false when
// neither is left.
bool PlayOneMove(DrawWorld& w) {
    game::PlatformMgr& board = w.board();
    const std::vector<Platform*>& all = board.allPlatforms;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!Usable(all[i]) || !all[i]->RelativeTower()) continue;
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            if (!Usable(all[j]) || !Equal(all[i]->RelativeTower(), all[j]->RelativeTower())) continue;
            // The merged tower stays on the battle platform when one of the two is there.
            Platform& from = all[i]->inBattle && !all[j]->inBattle ? *all[j] : *all[i];
            Platform& to = &from == all[i] ? *all[j] : *all[i];
            from.MergeTo(to);
            w.Seconds(1.5f);
            return true;
        }
    }
    for (Platform* cell : board.platformsBattle) {
        if (cell->State() != PlatformState::Empty) continue;
        for (Platform* bench : board.platformsIlde) {
            Tower* t = Usable(bench) ? bench->RelativeTower() : nullptr;
            if (t == nullptr) continue;
            bench->SetRelativeTower(nullptr);
            t->ChangePlatform(cell);
            t->GotoPlatform();
            board.Save();
            return true;
        }
    }
    return false;
}

bool FreeBenchCell(game::PlatformMgr& board) {
    for (const Platform* p : board.platformsIlde)
        if (p->State() == PlatformState::Empty) return true;
    return false;
}

std::string Describe(game::PlatformMgr& board) {
    std::string out;
    for (const Platform* p : board.allPlatforms) {
        if (p->State() == PlatformState::Locked) continue;
        const Tower* t = p->RelativeTower();
        out += "[" + std::to_string(p->index) +
               (t ? " " + std::string(game::EnumName(t->tType)) + " " + std::to_string(t->Level())
                  : std::string(" -")) +
               "]";
    }
    return out;
}

// The gold one try of `level` pays for its kills.
float KillGold(DrawWorld& w, int level) {
    game::CheckPointDataManager& checkpoints = *game::CheckPointDataManager::Instance();
    const auto waves = checkpoints.GetEnemyLevelData(game::LEVEL_TYPE::Normal, level);
    if (!waves) return 0;
    float gold = 0;
    const bool bossLevel = level % 5 == 0;
    for (std::size_t g = 0; g < waves->num.size(); ++g) {
        const bool boss = bossLevel && g + 1 == waves->num.size();
        gold += static_cast<float>(waves->num[g] * w.data().GetKillGold(boss));
    }
    return gold;
}

constexpr int kFirstBoxLevel = 5;

void EquipOneCardPerClass(game::TowerDataManage& cards) {
    for (const auto& card : cards.TowerAttrs()) {
        const auto c = static_cast<std::size_t>(card->Classify());
        if (c >= cards.GetAttackTower().size() || cards.GetAttackTower()[c] != game::TOWER_TYPE::None)
            continue;
        card->Unlock();
        card->SetAttack(true);
    }
}

struct DrawCase {
    const char* name;
    std::vector<int> toolUpgradeLevels;  // levels at whose start the level tool goes up one
};

class BuyAndMergeOnly : public ::testing::TestWithParam<DrawCase> {};

TEST_P(BuyAndMergeOnly, NeverLocksUpBeforeLevelThirty) {
    const DrawCase c = GetParam();
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        DrawWorld w;
        w.world->random().Seed(seed);
        w.LoadChapter();
        game::TowerDataManage& cards = *game::TowerDataManage::Instance();
        ASSERT_EQ(cards.EquippedTypes().size(), 1u) << "a new player starts with one card";
        game::CheckPointDataManager& checkpoints = *game::CheckPointDataManager::Instance();
        game::CurrencyAttr& gold = *game::CurrencyDataManage::Instance()->GetData(game::CurrencyType::Coin);
        game::ToolCardAttr& tool =
            *game::ToolCardDataManage::Instance()->GetData(game::ToolCardType::LevelUpTool);
        int bought = 0;
        for (int level = 1; level <= 30; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            checkpoints.PassLevel = level;
            checkpoints.CurLevel = level;
            w.flow().UnlockPlatform();
            // The first boss box brings a card of each other class, equipped.
            if (level == kFirstBoxLevel + 1) EquipOneCardPerClass(cards);
            for (int at : c.toolUpgradeLevels)
                if (at == level) {
                    tool.UpgradeCard();
                    w.board().ResetLevelAndStar();
                }
            gold.SetCount(gold.Count() + 2 * KillGold(w, level));
            while (true) {
                while (PlayOneMove(w)) {
                }
                if (!FreeBenchCell(w.board())) {
                    FAIL() << "locked up after " << bought << " purchases: " << Describe(w.board());
                }
                if (!w.board().BuyTowerWithGold()) break;
                ++bought;
                w.Seconds(0.6f);
            }
        }
        EXPECT_GT(bought, 100) << "the run buys a real game's worth of towers";
        EXPECT_EQ(cards.EquippedTypes().size(), 4u);
    }
}

INSTANTIATE_TEST_SUITE_P(Tool, BuyAndMergeOnly,
                         ::testing::Values(DrawCase{"NoToolUpgrade", {}},
                                           DrawCase{"ToolAfterEarlyBossBoxes", {6, 11, 16}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

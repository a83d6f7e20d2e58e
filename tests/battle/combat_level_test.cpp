/*
 * Plays whole levels without player input and checks the outcome and the gold earned. Four towers
 * are placed, enemies are generated for a level, and the world is stepped until the level-ended
 * signal raises the win or loss counter. Both levels run on one board, so the counters carry over
 * from the first to the second.
 */
#include "foundation/save/PlayerSaveTool.h"
#include "foundation/save/SaveRecords.h"
#include "progression/items/CurrencyAttr.h"
#include "tests/battle/combat_fixture.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"

using namespace game;
using combat_test::CombatWorld;

namespace {

struct ScriptedBoard : CombatWorld {
    ScriptedBoard() {
        LoadScene();
        listening = UIManager::Signals(*world).levelEnded.Connect(
            [this](bool won, int) { (won ? wins : losses) += 1; });
        // A few towers on the battle row, as a player would have after the first purchases.
        Place(TOWER_TYPE::HuoQiangShou, 15, 2);
        Place(TOWER_TYPE::XiaoPao, 14, 2);
        Place(TOWER_TYPE::BingNv, 10, 2);
        Place(TOWER_TYPE::ZhouSi, 12, 2);
    }
    int wins = 0;
    int losses = 0;
    // Declared after the counters its callback writes to, so it is destroyed before them and
    // before the base's world.
    engine::ScopedConnection listening;
    // Plays the level until a result arrives (at most `seconds`).
    void Play(int level, float seconds) {
        CheckPointDataManager::Instance()->CurLevel = level;
        DataManager::Instance()->canJump = true;
        generator().GenerateEnemy(LEVEL_TYPE::Normal, level);
        // Comparing with the earlier total makes a second call wait for a new result. On a timeout
        // the counters stay unchanged.
        const int before = wins + losses;
        StepUntil([&] { return wins + losses > before; }, seconds);
    }
    float StoredGold() {
        return PlayerSaveTool::LoadData<CurrencySaveData>(CurrencyAttr::kSaveKey, ToInt(CurrencyType::Coin))
            .count;
    }
};

}  // namespace

TEST(ScriptedBattle, WinsLevelOneAndLosesAFarHarderLevel) {
    ScriptedBoard b;
    const float gold = b.Gold();
    const int perKill = DataManager::Instance()->GetKillGold(false);
    b.Play(1, 120);
    ASSERT_EQ(b.wins, 1);
    EXPECT_EQ(b.losses, 0);
    const GameLevelData* waves = ConfigMgr::Instance()->FindGameLevel(1);
    int enemies = 0;
    // The gold check below needs every enemy of every wave killed: their number x the gold per
    // kill.
    for (int n : waves->num) enemies += n;
    EXPECT_FLOAT_EQ(b.Gold(), gold + static_cast<float>(enemies * perKill));
    EXPECT_FLOAT_EQ(b.StoredGold(), b.Gold()) << "the gold earned is in the store";

    b.Play(600, 300);
    EXPECT_EQ(b.wins, 1);
    EXPECT_EQ(b.losses, 1);
    EXPECT_TRUE(b.generator().Enemies().empty());
}

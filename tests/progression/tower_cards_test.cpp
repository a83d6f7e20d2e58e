/*
 * Checks the tower cards from unlocking to starring up, along with the random draw, the chapter's
 * tower level and the loading of damaged records. Each test builds a Game over a key-value store,
 * reaches the cards through the TowerDataManage singleton, and compares the live saveData or the
 * exact JSON stored under the card's key. A second Game over the same store acts as a restart, so
 * what it shows must have come from stored values. The manager is found through Instance(), so a
 * Game has to be alive before a card is touched.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>

#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "progression/cards/ToolCardDataManage.h"
#include "progression/cards/TowerDataManage.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression_fixture.h"

namespace {

using namespace game;
using progression_test::Game;
using progression_test::PartCoins;
using progression_test::SetPartCoins;

// Gives the manager's own card, so changes made through the reference are seen by later manager
// calls. The pointer is dereferenced unchecked: the id must be in the card table. Of the ids used
// here, 4096 and 4097 are Hunters, 4352 is a Mage and 4608 a Warrior.
TowerAttr& Card(int id) {
    return *TowerDataManage::Instance()->GetData(id);
}

class TowerTest : public progression_test::StoreTest {};

TEST_F(TowerTest, FirstStartUnlocksAndEquipsTheFirstCardOnce) {
    {
        // The inner scope ends this Game before the second one is built on the same store.
        Game game(*store);
        TowerDataManage* towers = TowerDataManage::Instance();
        // The whole string is compared, so field names, their order and the boolean spelling are
        // all held fixed.
        EXPECT_EQ(store->GetString("TOWER_DATA_KEY4096"),
                  R"({"star":1,"debrisNum":0,"isNew":true,"isAttack":true})");
        EXPECT_EQ(store->GetInt("TOWER_DATA_KEYFirst"), 1);
        EXPECT_EQ(store->GetInt("Chapter_Tower_Level_Key"), 1);
        EXPECT_FALSE(store->HasKey("TOWER_DATA_KEY4097"));
        EXPECT_EQ(towers->GetAttackTower(), (std::array{TOWER_TYPE::HuoQiangShou, TOWER_TYPE::None,
                                                        TOWER_TYPE::None, TOWER_TYPE::None}));
        EXPECT_EQ(towers->GetTowerStar(TOWER_TYPE::HuoQiangShou), 1);
        EXPECT_EQ(towers->GetTowerStar(TOWER_TYPE::XiaoHei), 0);  // has a card, still locked
        EXPECT_FALSE(towers->HasUpgrade());
        // Unlocking sets isNew to true, so a flag still false after the restart shows both that
        // this change was saved and that the starter card was not granted again.
        Card(4096).SetNewFlagFalse();
    }
    Game again(*store);
    EXPECT_FALSE(Card(4096).saveData.isNew);  // not unlocked a second time
}

TEST_F(TowerTest, FirstDebrisUnlocksAndEquipsOnlyWhereTheClassHasNone) {
    Game game(*store);
    Card(4352).GetReward(5);  // Mage, none equipped
    Card(4097).GetReward(5);  // Hunter, HuoQiangShou equipped

    EXPECT_EQ(store->GetString("TOWER_DATA_KEY4352"),
              R"({"star":1,"debrisNum":5,"isNew":true,"isAttack":true})");
    EXPECT_EQ(store->GetString("TOWER_DATA_KEY4097"),
              R"({"star":1,"debrisNum":5,"isNew":true,"isAttack":false})");
    // A reward to an unlocked card only adds up: 5 + 3 = 8 pieces, with the star left at 1.
    Card(4352).GetReward(3);
    EXPECT_EQ(Card(4352).saveData.star, 1);
    EXPECT_EQ(Card(4352).saveData.debrisNum, 8);
}

TEST_F(TowerTest, EquippingMovesWithinTheClassOnly) {
    Game game(*store);
    Card(4352).GetReward(1);
    Card(4097).GetReward(1);
    Card(4097).SetAttack(true);

    EXPECT_FALSE(Card(4096).saveData.isAttack);
    EXPECT_TRUE(Card(4352).saveData.isAttack);
    // The card that lost its place must be saved too, or a restart would find two equipped Hunters
    // in the store.
    EXPECT_EQ(store->GetString("TOWER_DATA_KEY4096"),
              R"({"star":1,"debrisNum":0,"isNew":true,"isAttack":false})");
    EXPECT_EQ(TowerDataManage::Instance()->GetAttackTower(),
              (std::array{TOWER_TYPE::XiaoHei, TOWER_TYPE::GuangFa, TOWER_TYPE::None, TOWER_TYPE::None}));
}

// Star 1 of the first card costs the table's debris and card parts. The check wants more parts than
// the price; the star-up itself takes the price when the balance equals it.
TEST_F(TowerTest, StarUpNeedsDebrisAndPartsAndTakesBoth) {
    // Amounts are offsets from the table's prices, so the cases keep their meaning when the prices
    // change.
    struct Case {
        const char* what;
        int debrisOverNeed;
        float partsOverPrice;
        bool canUpgrade;
        bool starUp;
    };
    const Case cases[] = {
        {"one debris short", -1, 700, false, false},
        {"one part short", 0, -1, false, false},
        {"parts equal to the price", 0, 0, false, true},
        {"more than the price", 0, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh store and Game for each case put the card back at star 1 with no debris, so the
        // reward below is its whole balance.
        auto caseStore = platform::MakeMemoryStore();
        Game game(*caseStore);
        TowerAttr& card = Card(4096);
        // The price lists are indexed by the current star, so entry 1 is the step from star 1 to
        // star 2.
        const int need = card.cfg->starUpDerisNumArr.at(1);
        const float price = static_cast<float>(card.cfg->upPriceNumArr.at(1));
        const int debris = need + c.debrisOverNeed;
        const float parts = price + c.partsOverPrice;
        card.GetReward(debris);
        SetPartCoins(parts);
        EXPECT_EQ(card.TargetDebrisNum(), need);
        // Asked before StarUp, which changes the balances this answer depends on.
        EXPECT_EQ(card.CheckCanUpgrade(), c.canUpgrade);
        ASSERT_EQ(card.StarUp(), c.starUp);
        if (c.starUp) {
            EXPECT_EQ(card.saveData.star, 2);
            EXPECT_EQ(card.saveData.debrisNum, debris - need);
            EXPECT_FLOAT_EQ(PartCoins(), parts - price);
            // The literal zero holds because both succeeding cases bring exactly the needed
            // debris; a case with debris to spare would need another string.
            EXPECT_EQ(caseStore->GetString("TOWER_DATA_KEY4096"),
                      R"({"star":2,"debrisNum":0,"isNew":true,"isAttack":true})");
            EXPECT_TRUE(TowerDataManage::Instance()->HasUpgrade());
        } else {
            // A refused star-up must leave star, debris and parts alone, so neither cost may be
            // taken before both are known to be covered.
            EXPECT_EQ(card.saveData.star, 1);
            EXPECT_EQ(card.saveData.debrisNum, debris);
            EXPECT_FLOAT_EQ(PartCoins(), parts);
        }
    }
}

TEST_F(TowerTest, TheHighestStarTakesNoMore) {
    Game game(*store);
    TowerAttr& card = Card(4096);
    card.saveData.star = card.cfg->maxStar;
    // Large amounts of both costs are given so that the star cap is what refuses the star-up.
    card.GetReward(1000);
    SetPartCoins(1e6f);

    EXPECT_TRUE(card.IsMaxStar());
    EXPECT_EQ(card.TargetDebrisNum(), card.cfg->starUpDerisNumArr.back());  // the list's last entry
    EXPECT_FALSE(card.CheckCanUpgrade());
    EXPECT_FALSE(card.StarUp());
    EXPECT_EQ(card.saveData.debrisNum, 1000);
    EXPECT_FLOAT_EQ(card.GetUpStarValue(0, false, true), card.cfg->attackDamgeArr.back());
    EXPECT_FLOAT_EQ(card.GetUpStarValue(0, true, false),
                    card.cfg->attackDamgeArr.back());  // star 11, cut to the list
    EXPECT_EQ(card.GetUpStarValue(7, false, false), 1.0f);
}

TEST_F(TowerTest, RandomTowerIsUniformOverEquippedCardsInCardOrder) {
    constexpr std::uint64_t kSeed = 7;
    Game game(*store, kSeed);
    TowerDataManage* towers = TowerDataManage::Instance();
    Card(4608).GetReward(1);  // Warrior NiuTou, after HuoQiangShou in card order
    Card(4097).GetReward(1);  // unlocked, not equipped: never drawn

    // Replays the manager's rolls from the same seed. This works only while each GetRandomTower
    // makes one RandomInt(0, 2) call and nothing else takes a roll from the Game's generator
    // first; one extra roll would shift every later comparison. The upper bound is exclusive, as
    // the result indexes two entries.
    platform::Random reference(kSeed);
    const TOWER_TYPE order[] = {TOWER_TYPE::HuoQiangShou, TOWER_TYPE::NiuTou};
    std::set<TOWER_TYPE> seen;
    for (int i = 0; i < 200; ++i) {
        const TOWER_TYPE drawn = towers->GetRandomTower();
        ASSERT_EQ(drawn, order[reference.RandomInt(0, 2)]) << "draw " << i;
        seen.insert(drawn);
    }
    EXPECT_EQ(seen.size(), 2u);

    // With both cards taken off, no card is left to draw from, and the fallback comes back
    // although that card is itself unequipped.
    Card(4608).SetAttack(false);
    Card(4096).SetAttack(false);
    EXPECT_EQ(towers->GetRandomTower(), TOWER_TYPE::HuoQiangShou);  // the fallback when none is equipped
    Card(4608).SetAttack(true);
    EXPECT_EQ(towers->GetRandomTower(), TOWER_TYPE::NiuTou);
}

TEST_F(TowerTest, TowerLevelIsTheLevelToolsAndIsKeptPerChapter) {
    {
        Game game(*store);
        TowerDataManage* towers = TowerDataManage::Instance();
        EXPECT_EQ(towers->GetTowerLevel(), 1);
        ToolCardDataManage::Instance()->GetData(ToolCardType::LevelUpTool)->UpgradeCard();
        ToolCardDataManage::Instance()->GetData(ToolCardType::LevelUpTool)->UpgradeCard();
        EXPECT_EQ(towers->GetTowerLevel(), 3);
        // GetTowerLevel follows the tool at once, from 1 to 3 after two upgrades, while
        // ChapterTowerLevel keeps its old value until SaveChapterTowerLevel copies the level over
        // and stores it.
        EXPECT_EQ(towers->ChapterTowerLevel, 1);
        towers->SaveChapterTowerLevel();
        EXPECT_EQ(store->GetInt("Chapter_Tower_Level_Key"), 3);
    }
    Game again(*store);
    EXPECT_EQ(TowerDataManage::Instance()->ChapterTowerLevel, 3);
}

TEST_F(TowerTest, DamagedStoredCardsLoadSafely) {
    // Marks the first start as done, so the starter grant does not interfere with the records
    // planted below. They are all written before the Game is built, because the cards are loaded
    // then.
    store->SetInt("TOWER_DATA_KEYFirst", 1);
    store->SetString("TOWER_DATA_KEY4096", R"({"star":1,"debrisNum":0,"isNew":false,"isAttack":true})");
    store->SetString("TOWER_DATA_KEY4097", R"({"star":2,"debrisNum":3,"isNew":false,"isAttack":true})");
    // Not valid JSON: the card is expected to stay locked and its key to be logged, while the
    // other records still load.
    store->SetString("TOWER_DATA_KEY4098", "{oops");
    // Both numbers are out of range: 99 is cut to the card's maxStar and -4 is raised to 0.
    store->SetString("TOWER_DATA_KEY4352", R"({"star":99,"debrisNum":-4,"isNew":false,"isAttack":false})");
    store->SetString("TOWER_DATA_KEY4608", R"({"star":0,"debrisNum":0,"isNew":false,"isAttack":true})");
    // Capturing starts before the Game so that messages from loading are caught.
    platform::LogCapture log;
    Game game(*store);
    ASSERT_NE(TowerDataManage::Instance(), nullptr);

    EXPECT_TRUE(log.Contains("TOWER_DATA_KEY4098"));
    EXPECT_FALSE(Card(4098).IsUnlock());
    EXPECT_TRUE(Card(4096).saveData.isAttack);
    EXPECT_FALSE(Card(4097).saveData.isAttack);                    // a second equipped card of the class
    EXPECT_EQ(Card(4352).saveData.star, Card(4352).cfg->maxStar);  // held at the top
    EXPECT_EQ(Card(4352).saveData.debrisNum, 0);
    EXPECT_FALSE(Card(4608).saveData.isAttack);  // locked cards are not equipped
}

}  // namespace

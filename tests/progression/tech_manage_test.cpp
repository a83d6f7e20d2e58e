/*
 * Checks technology cores through their whole life: granted, placed in slots, summed into totals,
 * upgraded, dismantled for debris and reloaded from the store. Each test opens a Game over a
 * store, reaches the manager through Instance(), and compares live objects with what was saved.
 * Cores are saved under Technology_DATA_KEY as JSON pieces joined by '#', in the order they were
 * gained. Player level decides which slots are open, so it is set before a core is placed. The
 * manager owns the cores, and the raw pointers used here hold only while the core is owned and its
 * Game is open.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/config/ConfigMgr.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/levels/CheckPointDataManager.h"
#include "progression/technology/TechnologyDataManage.h"
#include "progression_fixture.h"

namespace {

using namespace game;
using progression_test::Game;
using progression_test::SetPlayerLevel;
using progression_test::SetTechRecordValue;

float Debris() {
    return CurrencyDataManage::Instance()->GetCount(CurrencyType::TechDebirs);
}
// Adds to the balance and does not set it: 399 and then 1 make 400.
void AddDebris(int n) {
    CurrencyDataManage::Instance()->GetData(CurrencyType::TechDebirs)->GetReward(n);
}

// The record is dereferenced unchecked, so the id must exist in the table. Each call adds a
// separate core, even for a record already owned.
TechnologyData* Grant(int recordId) {
    TechnologyDataManage* tech = TechnologyDataManage::Instance();
    return tech->RewardTechnology(*tech->GetStaticData(recordId));
}

// The store comes from the base fixture and outlives each Game opened on it, which lets a test
// start the game twice.
class TechTest : public progression_test::StoreTest {};

TEST_F(TechTest, NewGameOwnsOneUnplacedStartingCoreOnce) {
    {
        // The inner block closes this game before the second one opens over the same store.
        Game game(*store);
        TechnologyDataManage* tech = TechnologyDataManage::Instance();
        ASSERT_EQ(tech->technologyDatas().size(), 1u);
        const TechnologyData& core = *tech->technologyDatas().front();
        EXPECT_EQ(core.staticAttr->id, TechnologyDataManage::First_Technology_ID);
        EXPECT_EQ(core.Type(), Technology::Damage);
        EXPECT_FALSE(core.IsEquiped());
        // Owning a core is not enough: with nothing placed, the list has no entries and the lookup
        // gives 0.
        EXPECT_TRUE(tech->calculateReslut().empty());
        EXPECT_EQ(tech->GetTechnology(Technology::Damage), 0.0f);
        EXPECT_EQ(store->GetString("Technology_DATA_KEY"), R"({"technology":3,"level":1,"equipPosID":-1})");
        // This mark records that the starting core was handed out. The second start below
        // therefore loads one core and adds no other.
        EXPECT_EQ(store->GetInt("Technology_DATA_KEYFirst"), 1);
    }
    Game again(*store);
    EXPECT_EQ(TechnologyDataManage::Instance()->technologyDatas().size(), 1u);
}

// A granted core used to start at level 1 whatever its record; it now keeps the record's level.
TEST_F(TechTest, GrantedCoresKeepTheirRecordsLevel) {
    Game game(*store);
    TechnologyDataManage* tech = TechnologyDataManage::Instance();
    // The argument is a number of cores, not a level: two separate cores are added behind the
    // starting one, at indexes 1 and 2.
    tech->GetStaticData(18)->GetReward(2);  // Damage level 3

    ASSERT_EQ(tech->technologyDatas().size(), 3u);
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(tech->technologyDatas()[i]->Level(), 3);
        EXPECT_EQ(tech->technologyDatas()[i]->staticAttr->id, 18);
    }
    EXPECT_EQ(store->GetString("Technology_DATA_KEY"),
              R"({"technology":3,"level":1,"equipPosID":-1}#{"technology":3,"level":3,"equipPosID":-1}#)"
              R"({"technology":3,"level":3,"equipPosID":-1})");
    // The index goes from record id to level to the cores held, so equal cores end up in one
    // group.
    EXPECT_EQ(tech->infoDic().at(18).at(3).size(), 2u);
}

TEST_F(TechTest, PlacementNeedsAnOpenSlotOfTheCoresClass) {
    Game game(*store);
    SetPlayerLevel(60);  // slots 1 (Elite, 51) and 2 (Attack, 60) are open, 3 (Defend, 70) is not
    TechnologyDataManage* tech = TechnologyDataManage::Instance();
    TechnologyData* elite = tech->technologyDatas().front().get();
    TechnologyData* attack = Grant(6);   // CriticalDamage, Attack
    TechnologyData* defend = Grant(31);  // MonsterHpReduce, Defend

    struct Case {
        const char* what;
        TechnologyData* core;
        int slot;
        bool placed;
    };
    const Case cases[] = {
        {"elite into the attack slot", elite, 2, false},
        {"defend core into a slot above the level", defend, 3, false},
        {"unknown slot", attack, 99, false},
        {"elite into the elite slot", elite, 1, true},
        {"a placed core again", elite, 1, false},
        {"attack into the attack slot", attack, 2, true},
    };
    // The cases run in order and build on each other: the fifth is refused only because the fourth
    // has placed that core. Refused attempts must leave the slots as they were, which the three
    // checks after the loop confirm.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tech->PlaceInSlot(*c.core, c.slot), c.placed);
    }
    EXPECT_EQ(elite->saveData->equipPosID, 1);
    EXPECT_EQ(attack->saveData->equipPosID, 2);
    EXPECT_EQ(defend->saveData->equipPosID, -1);

    // A second elite core takes the occupied slot; the first comes out.
    TechnologyData* second = Grant(17);
    // An occupied slot is no obstacle to a different core, although placing the same core again
    // was refused above.
    EXPECT_TRUE(tech->PlaceInSlot(*second, 1));
    EXPECT_FALSE(elite->IsEquiped());
    EXPECT_EQ(tech->GetSlotedTechData(1), second);
    // The saved order follows the grants and not the slots: the starting core, then records 6, 31
    // and 17. The core that was pushed out is back at -1.
    EXPECT_EQ(store->GetString("Technology_DATA_KEY"),
              R"({"technology":3,"level":1,"equipPosID":-1}#{"technology":1,"level":1,"equipPosID":2}#)"
              R"({"technology":6,"level":1,"equipPosID":-1}#{"technology":3,"level":2,"equipPosID":1})");
}

TEST_F(TechTest, TotalsSumPlacedCoresOnlyAndTellListeners) {
    Game game(*store);
    SetPlayerLevel(400);  // elite slots 1 and 11
    TechnologyDataManage* tech = TechnologyDataManage::Instance();
    int refreshes = 0;
    // Listeners are told apart by owner and name, so the second registration is ignored. Were both
    // kept, the final count would be 12 and not 6.
    tech->Regsiter(Callback::Bind(this, "count", [&] { ++refreshes; }));
    tech->Regsiter(Callback::Bind(this, "count", [&] { ++refreshes; }));  // no duplicate

    TechnologyData* first = tech->technologyDatas().front().get();  // Damage 0.1
    TechnologyData* second = Grant(17);                             // Damage 0.2
    TechnologyData* range = Grant(11);                              // TowerRange 0.1
    EXPECT_EQ(tech->GetTechnology(Technology::Damage), 0.0f);

    // The range core goes in first on purpose, so that the order of the totals below can't come
    // from the order of placement.
    ASSERT_TRUE(tech->PlaceInSlot(*range, 2));
    ASSERT_TRUE(tech->PlaceInSlot(*first, 1));
    ASSERT_TRUE(tech->PlaceInSlot(*second, 11));
    // 0.1 and 0.2 from the two placed Damage cores add up to 0.3. They share one entry, so three
    // placed cores give two totals.
    EXPECT_FLOAT_EQ(tech->GetTechnology(Technology::Damage), 0.3f);
    ASSERT_EQ(tech->calculateReslut().size(), 2u);
    EXPECT_EQ(tech->calculateReslut()[0].first, Technology::Damage);  // table order of owned cores
    EXPECT_EQ(tech->calculateReslut()[1].first, Technology::TowerRange);
    // The text format depends on the kind: Damage 0.3 is shown as a percentage, TowerRange 0.1 as
    // a plain number.
    EXPECT_EQ(tech->TotalsText(), "Tower damage +30%\nTower range +0.1\n");

    // Removal goes through the core itself, yet the manager's total falls from 0.3 to 0.1 and the
    // listener is called.
    second->SlotOut();
    EXPECT_FLOAT_EQ(tech->GetTechnology(Technology::Damage), 0.1f);
    EXPECT_EQ(refreshes, 6);  // two grants, three placements, one removal
}

// Reduction totals of 1 or more would leave enemies without hit points or skills without a
// charge; they are read as at most 0.95, other kinds unbounded.
TEST_F(TechTest, ReductionTotalsAreHeldBelowOne) {
    struct Case {
        Technology kind;
        int record;
        // Both slots must accept the record's class and be open at level 400, or the placement
        // below fails before any total is read.
        int slots[2];
        float expected;
    };
    const Case cases[] = {
        {Technology::MonsterHpReduce, 35, {3, 6}, 0.95f},
        {Technology::BossHpReduce, 40, {1, 11}, 0.95f},
        {Technology::SkillChargeReduce, 45, {3, 6}, 0.95f},
        {Technology::Damage, 20, {1, 11}, 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.kind)));
        // A store per case keeps one case's cores and slots out of the next. It is declared before
        // the Game so that it outlives it.
        auto caseStore = platform::MakeMemoryStore();
        Game game(*caseStore);
        // Two cores at 0.6 make 1.2, which is past the limit. The three reductions are then read
        // as 0.95, while Damage keeps 1.2.
        SetTechRecordValue(c.record, 0.6f);
        SetPlayerLevel(400);
        TechnologyDataManage* tech = TechnologyDataManage::Instance();
        for (int slot : c.slots) ASSERT_TRUE(tech->PlaceInSlot(*Grant(c.record), slot));
        EXPECT_FLOAT_EQ(tech->GetTechnology(c.kind), c.expected);
        // The starting core is unplaced and adds nothing, so the last entry is the kind under
        // test.
        EXPECT_FLOAT_EQ(tech->calculateReslut().back().second, 1.2f);  // the shown total is the real sum
    }
}

TEST_F(TechTest, DismantlePaysPerClassAndLevelAndTakesTheNewestCores) {
    Game game(*store);
    SetPlayerLevel(60);
    TechnologyDataManage* tech = TechnologyDataManage::Instance();
    std::vector<TechnologyData*> attack = {Grant(7), Grant(7), Grant(7)};    // CriticalDamage level 2
    std::vector<TechnologyData*> elite = {Grant(17), Grant(17), Grant(17)};  // Damage level 2
    // Remembers the first of the three equal cores, to prove later that it is the one left over.
    const TechnologySaveData* oldestAttack = attack[0]->saveData;
    // The newest core is the placed one, so dismantling from the newest end has to empty slot 2 as
    // well.
    ASSERT_TRUE(tech->PlaceInSlot(*attack[2], 2));

    // Zero and more than the group holds (4 of 3) are both refused outright, with no part payment.
    EXPECT_FALSE(tech->Dismantle(attack, 0));
    EXPECT_FALSE(tech->Dismantle(attack, 4));
    EXPECT_EQ(Debris(), 0.0f);

    // The two newest cores pay 200 each, 400 in all. After this, attack[1] and attack[2] no longer
    // stand for owned cores.
    ASSERT_TRUE(tech->Dismantle(attack, 2));
    EXPECT_EQ(Debris(), 400.0f);
    EXPECT_EQ(tech->GetSlotedTechData(2), nullptr);  // the placed one went with them
    ASSERT_EQ(tech->infoDic().at(7).at(2).size(), 1u);
    EXPECT_EQ(tech->infoDic().at(7).at(2).front()->saveData, oldestAttack);

    // Elite cores of the same level pay 400 each, so three add 1200 to the 400 already there.
    ASSERT_TRUE(tech->Dismantle(elite, 3));
    EXPECT_EQ(Debris(), 1600.0f);
    // Seven cores were owned, the starting one and six grants; five are gone.
    EXPECT_EQ(tech->technologyDatas().size(), 2u);
    EXPECT_EQ(store->GetString("Technology_DATA_KEY"),
              R"({"technology":3,"level":1,"equipPosID":-1}#{"technology":1,"level":2,"equipPosID":-1})");
}

TEST_F(TechTest, UpgradeCostsTheRecordsDebrisAndStopsAtTheTop) {
    Game game(*store);
    TechnologyDataManage* tech = TechnologyDataManage::Instance();
    TechnologyData* core = tech->technologyDatas().front().get();  // Damage 1, up price 400

    // One short of the price of 400: the refusal must spend nothing and leave the level alone.
    AddDebris(399);
    EXPECT_FALSE(tech->UpgradeCore(*core));
    EXPECT_EQ(Debris(), 399.0f);
    EXPECT_EQ(core->Level(), 1);

    AddDebris(1);
    // The upgrade changes the core in place: the same object moves to record 17, and its saved
    // piece is rewritten with no second one added.
    ASSERT_TRUE(tech->UpgradeCore(*core));
    EXPECT_EQ(Debris(), 0.0f);
    EXPECT_EQ(core->staticAttr->id, 17);
    EXPECT_FLOAT_EQ(core->CurValue(), 0.2f);
    EXPECT_EQ(store->GetString("Technology_DATA_KEY"), R"({"technology":3,"level":2,"equipPosID":-1})");

    TechnologyData* top = Grant(20);
    // Far more debris than needed, so only the top level can be the reason for the refusal.
    AddDebris(100000);
    EXPECT_TRUE(top->IsMax());
    EXPECT_FALSE(tech->UpgradeCore(*top));
    EXPECT_EQ(Debris(), 100000.0f);
}

TEST_F(TechTest, StoredCoresAreCheckedAtLoad) {
    // Marks the starting core as already given, so the game loads just the pieces below and adds
    // none of its own.
    store->SetInt("Technology_DATA_KEYFirst", 1);
    // Three kinds of trouble in one text: slot 77 does not exist, the middle piece is not JSON,
    // and level 9 has no record.
    store->SetString(
        "Technology_DATA_KEY",
        R"({"technology":3,"level":2,"equipPosID":77}#not json#{"technology":3,"level":9,"equipPosID":1})");
    // Capturing has to begin before the game opens, because the damaged piece is logged during
    // loading.
    platform::LogCapture log;
    Game game(*store);
    TechnologyDataManage* tech = TechnologyDataManage::Instance();

    // The unknown slot is cleared; the unknown level gets no core but stays stored; the
    // damaged piece is logged and dropped.
    ASSERT_EQ(tech->technologyDatas().size(), 1u);
    EXPECT_EQ(tech->technologyDatas().front()->Level(), 2);
    EXPECT_FALSE(tech->technologyDatas().front()->IsEquiped());
    // Two saved entries stand against one live core, so an index into one list does not fit the
    // other.
    EXPECT_EQ(tech->technologSaveDatas().size(), 2u);
    EXPECT_TRUE(log.Contains("Technology_DATA_KEY"));

    // Granting any core writes the list out again, which shows what loading kept: the cleared slot
    // is now -1, and the level 9 piece still has its slot 1.
    Grant(1);
    EXPECT_EQ(store->GetString("Technology_DATA_KEY"),
              R"({"technology":3,"level":2,"equipPosID":-1}#{"technology":3,"level":9,"equipPosID":1}#)"
              R"({"technology":0,"level":1,"equipPosID":-1})");
}

TEST_F(TechTest, NewSlotBadgeFollowsTheFirstOpenSlot) {
    Game game(*store);
    TechnologyDataManage* tech = TechnologyDataManage::Instance();
    // One level below the 51 that opens slot 1.
    SetPlayerLevel(50);
    EXPECT_FALSE(tech->GetUnlockNewTechnology());  // no slot open yet

    SetPlayerLevel(60);
    EXPECT_TRUE(tech->GetUnlockNewTechnology());
    // Marks every slot open at this level as seen. At level 60 those are 1 and 2; slot 3 opens at
    // 70 and gets no key.
    tech->SetUnlockNewTechnology();
    EXPECT_EQ(store->GetInt("NEWTECHNOLOGY_KEY1"), 1);
    EXPECT_EQ(store->GetInt("NEWTECHNOLOGY_KEY2"), 1);
    EXPECT_FALSE(store->HasKey("NEWTECHNOLOGY_KEY3"));
    EXPECT_FALSE(tech->GetUnlockNewTechnology());

    // Only the first open slot's mark counts, so slot 3 opening shows no badge.
    SetPlayerLevel(70);
    EXPECT_FALSE(tech->GetUnlockNewTechnology());
    // Clearing slot 1's mark directly in the store brings the badge back without a restart, so the
    // mark is read at the time of the call.
    store->SetInt("NEWTECHNOLOGY_KEY1", 0);
    EXPECT_TRUE(tech->GetUnlockNewTechnology());
}

TEST_F(TechTest, LessonIsOfferedUntilItsRecordIsOwned) {
    Game game(*store);
    TechnologyDataManage* tech = TechnologyDataManage::Instance();
    // The starting core does not count here, because the lesson looks for one particular record.
    // Owning that record ends the offer, even unplaced.
    EXPECT_TRUE(tech->CheckTeach());
    Grant(TechnologyDataManage::kTeachTechnologyID);
    EXPECT_FALSE(tech->CheckTeach());
}

}  // namespace

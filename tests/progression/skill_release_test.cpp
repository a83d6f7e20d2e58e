/*
 * Charges, fires and levels up the player's skill, and checks what of it survives in the key-value
 * store. Charge builds up to a target that technology cores lower; a release empties it and counts
 * towards the next level, which sets the damage share. Each world is opened over a store the test
 * holds, so stored state must be written before the Game is created, and a second Game over the
 * same store acts as a restart. Table changes must come before the manager that reads them is
 * first used.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/config/ConfigMgr.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/cards/SkillDataManage.h"
#include "progression/levels/CheckPointDataManager.h"
#include "progression/technology/TechnologyDataManage.h"
#include "progression_fixture.h"

namespace {

using namespace game;
using progression_test::Game;
using progression_test::SetPlayerLevel;
using progression_test::SetTechRecordValue;

// Places `count` skill-charge cores worth `value` each (the Defend slots open by level 250).
void PlaceChargeReduction(float value, int count) {
    // Must run before TechnologyDataManage is first used below, because the manager reads the
    // record's value from the tables.
    SetTechRecordValue(45, value);  // SkillChargeReduce level 5
    SetPlayerLevel(250);
    TechnologyDataManage* tech = TechnologyDataManage::Instance();
    // Three slots, so count may be at most 3.
    const int defendSlots[] = {3, 6, 9};
    // Every slot gets a core of its own from RewardTechnology, so the reductions add up: two cores
    // of 0.6 make 1.2.
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(tech->PlaceInSlot(*tech->RewardTechnology(*tech->GetStaticData(45)), defendSlots[i]));
}

class SkillTest : public progression_test::StoreTest {};

// Lighting needs 600: with a 0.25 reduction 450; a total of 1.2 is read as 0.95, leaving 30
// where it used to leave nothing to charge.
TEST_F(SkillTest, ChargeStopsAtTheTargetLessTheReduction) {
    struct Case {
        float value;
        int cores;
        int target;
    };
    for (const Case& c : {Case{0, 0, 600}, Case{0.25f, 1, 450}, Case{0.6f, 2, 30}}) {
        SCOPED_TRACE(c.value * static_cast<float>(c.cores));
        // A store for each case, so that saved cores and skill state do not carry over into the
        // next one.
        auto caseStore = platform::MakeMemoryStore();
        Game game(*caseStore);
        PlaceChargeReduction(c.value, c.cores);
        SkillDataManage* skills = SkillDataManage::Instance();
        SkillAttr* skill = skills->CurSkillAttr;
        ASSERT_NE(skill, nullptr);
        EXPECT_EQ(skill->id, 12288);
        EXPECT_EQ(skill->TargetPower(), c.target);

        // Charge starts at 0, so this stops one point short, where both the query and the release
        // itself must refuse.
        skills->AddPower(c.target - 1);
        EXPECT_FALSE(skill->IsCanRelese());
        EXPECT_FALSE(skills->ReleaseSkill());
        skills->AddPower(SkillDataManage::kPowerPerKill);
        EXPECT_EQ(skill->PowerPoint, c.target);  // the excess is dropped
        EXPECT_TRUE(skill->IsCanRelese());
    }
}

// upPoint is 0, 3, 5, ...: the third release leaves level 1 and already uses level 2's share.
TEST_F(SkillTest, ReleasesRaiseTheLevelAndTheBossShare) {
    Game game(*store);
    SkillDataManage* skills = SkillDataManage::Instance();
    SkillAttr* skill = skills->CurSkillAttr;
    int refreshes = 0;
    skills->RegsiterRefresh(Callback::Bind(this, "count", [&] { ++refreshes; }));

    EXPECT_FLOAT_EQ(skills->SkillHurtValue(), 0.1f);
    for (int release = 1; release <= 3; ++release) {
        // Fills the charge at once; ReleaseSkill would refuse an empty skill, and each release
        // leaves it at 0 again.
        skills->SetTeachSkill();
        ASSERT_TRUE(skills->ReleaseSkill());
        EXPECT_EQ(skill->PowerPoint, 0);
    }
    EXPECT_EQ(skill->Level(), 2);
    EXPECT_EQ(skill->CurReleaseNum(), 0);
    EXPECT_FLOAT_EQ(skills->SkillHurtValue(), 0.122f);
    // The release saves by itself: the record is already in the store with no call to save it,
    // under a key that ends in the skill id.
    EXPECT_EQ(store->GetString("SKILL_DATA_KEY12288"), R"({"level":2,"releaseNum":0})");
    EXPECT_EQ(refreshes, 6);  // each charge and each release

    // At the highest level the counter fills and stays full.
    skill->saveData = {10, 49};
    // DoRelease is called directly because the charge is 0 and ReleaseSkill would refuse. The
    // first call takes the counter from 49 to 50, the second leaves it there.
    skill->DoRelease();
    skill->DoRelease();
    EXPECT_EQ(skill->Level(), 10);
    EXPECT_TRUE(skill->IsMax());
    EXPECT_EQ(store->GetString("SKILL_DATA_KEY12288"), R"({"level":10,"releaseNum":50})");
    EXPECT_FLOAT_EQ(skills->SkillHurtValue(), 0.3f);
}

TEST_F(SkillTest, SkillsUnlockByPlayerLevelAndMarkTheNewOne) {
    Game game(*store);
    SkillDataManage* skills = SkillDataManage::Instance();
    // One level below the first skill's unlock at 20, so no skill may be reported as new yet.
    SetPlayerLevel(19);
    EXPECT_FALSE(skills->GetData(12288)->IsUnlock());
    EXPECT_FALSE(skills->CheckSkillFirstUnlock());
    EXPECT_FALSE(skills->GetUnLockNewSkill());

    SetPlayerLevel(20);
    EXPECT_TRUE(skills->GetData(12288)->IsUnlock());
    EXPECT_FALSE(skills->GetData(12289)->IsUnlock());
    EXPECT_TRUE(skills->CheckSkillFirstUnlock());
    EXPECT_TRUE(skills->GetUnLockNewSkill());
    // Marks only the skills unlocked so far. Skill 12289 is still locked and gets no key, so it
    // can be announced when its own level comes.
    skills->SetUnLockNewSkill();
    EXPECT_EQ(store->GetInt("CurSkillType12288"), 1);
    EXPECT_FALSE(store->HasKey("CurSkillType12289"));
    EXPECT_FALSE(skills->GetUnLockNewSkill());
}

TEST_F(SkillTest, EquippedSkillIsKeptAndAnUnknownOneLeavesNone) {
    {
        // The inner scopes close one world before the next opens, so the second can learn the
        // choice only from the store.
        Game game(*store);
        SkillDataManage::Instance()->SetSkill(SkillType::Fire);
        EXPECT_EQ(store->GetInt("PLayerSKillType"), 12289);
    }
    {
        Game game(*store);
        EXPECT_EQ(SkillDataManage::Instance()->CurSkillAttr->id, 12289);
    }
    store->SetInt("PLayerSKillType", 999);
    platform::LogCapture log;
    Game game(*store);
    SkillDataManage* skills = SkillDataManage::Instance();
    EXPECT_EQ(skills->CurSkillAttr, nullptr);
    EXPECT_TRUE(log.Contains("999"));
    // With no skill equipped, charging must do nothing, releasing must fail and the damage share
    // must be 0, all without touching the null CurSkillAttr.
    skills->AddPower(10);
    EXPECT_FALSE(skills->ReleaseSkill());
    EXPECT_EQ(skills->SkillHurtValue(), 0.0f);
}

TEST_F(SkillTest, DamagedStoredSkillsStartAtLevelOne) {
    store->SetString("SKILL_DATA_KEY12288", "not json");
    // This one parses but is out of range, so it is clamped rather than reset: level 40 becomes 10
    // and the count -2 becomes 0. The unreadable record above falls back to level 1 and is logged.
    store->SetString("SKILL_DATA_KEY12289", R"({"level":40,"releaseNum":-2})");
    platform::LogCapture log;
    Game game(*store);
    SkillDataManage* skills = SkillDataManage::Instance();

    EXPECT_TRUE(log.Contains("SKILL_DATA_KEY12288"));
    EXPECT_EQ(skills->GetData(12288)->Level(), 1);
    EXPECT_EQ(skills->GetData(12289)->Level(), 10);
    EXPECT_EQ(skills->GetData(12289)->CurReleaseNum(), 0);
    EXPECT_EQ(skills->GetData(12290)->Level(), 1);  // never stored
}

}  // namespace

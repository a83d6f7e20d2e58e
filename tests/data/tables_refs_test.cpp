// Cross-references between the progression tables, read with the game's typed loader: every id
// a reward, price or draw names exists with the item type its consumer expects, and the fixed
// ids the code names are present.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "foundation/config/ConfigLoader.h"
#include "tables_fixture.h"

namespace {

using namespace game;
using tables_test::Load;

// Collects the `id` field of each record, not the text key of the map, so a reward id can be
// looked up without converting text and whole tables can be compared as sets. Records sharing an
// id collapse into one entry.
template <class Map>
std::set<int> Ids(const Map& table) {
    std::set<int> ids;
    for (const auto& [key, rec] : table.mDataMap) ids.insert(rec.id);
    return ids;
}

// What DataManager.CollectData can pay, by item type (id >> 12).
class Items : public ::testing::Test {
  protected:
    // Googletest builds a fresh fixture for each TEST_F, so the six tables are read again each
    // time. Only ids are kept; a test that needs other fields of a record loads the table itself.
    void SetUp() override {
        tech = Ids(Load<CfgTechnologyStatic>());
        towers = Ids(Load<CfgTower>());
        currencies = Ids(Load<CfgCurrency>());
        store = Ids(Load<CfgStore>());
        tools = Ids(Load<CfgToolCard>());
        packs = Ids(Load<CfgNumberOfItem>());
    }

    // True when paying `id` reaches a receiver (packs only through store purchases).
    [[nodiscard]] bool Payable(int id, bool packsAllowed) const {
        // The bits above the low twelve choose the table, and the whole id is then looked up in
        // it. 8197 >> 12 is 2, so 8197 must be a currency; 0x7002 >> 12 is 7, a pack. Types
        // without a case, such as 3 (12288 >> 12, a skill), count as not payable even when their
        // own table has the id.
        switch (id >> 12) {
            case 0:
                return tech.count(id) > 0;
            case 1:
                return towers.count(id) > 0;
            case 2:
                return currencies.count(id) > 0;
            case 4:
                // 0x4000 is the one id of this type that stands for another entry: it is payable
                // when store row 38 exists. A plain 38 would not get here, since 38 >> 12 is 0 and
                // it would be searched among the technology ids.
                return id == 0x4000 ? store.count(38) > 0 : store.count(id) > 0;
            case 6:
                return tools.count(id) > 0;
            case 7:
                // The store loop below passes true, while tasks, daily awards and achievements
                // pass false, so an existing pack such as 0x7001 still fails when one of those
                // names it.
                return packsAllowed && packs.count(id) > 0;
            default:
                return false;
        }
    }

    std::set<int> tech, towers, currencies, store, tools, packs;
};

// The set comparisons are exact, so a new currency, skill, tool, time item or pack row means
// extending the list here too. The store and technology checks only ask that the listed ids exist,
// and other rows may join them.
TEST_F(Items, FixedIdsOfTheItemSchemeExist) {
    EXPECT_EQ(currencies, (std::set<int>{8192, 8193, 8194, 8195, 8196, 8197, 8198}));
    EXPECT_EQ(Ids(Load<CfgSkill>()), (std::set<int>{12288, 12289, 12290}));
    EXPECT_EQ(tools, (std::set<int>{24576, 24577}));
    EXPECT_EQ(Ids(Load<CfgTimeItem>()), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(packs, (std::set<int>{0x7000, 0x7001, 0x7002, 0x7003}));
    // A pack's award id is its own id without the type bits, so 0x7002 must carry awardId 2.
    for (const auto& [key, p] : Load<CfgNumberOfItem>().mDataMap) EXPECT_EQ(p.awardId, p.id - 0x7000);
    for (int id : {1, 2, 37, 38, 39, 42, 43, 44, 45, 46, 47, 48, 49, 50, 53, 54})
        EXPECT_TRUE(store.count(id)) << id;
    EXPECT_TRUE(tech.count(16)) << "the core of a first start";
    EXPECT_TRUE(tech.count(4)) << "the record the technology lesson checks";
    // An id of 0x1000 or more would shift to a type other than 0, and Payable would search a
    // different table for it.
    for (int id : tech) EXPECT_LT(id, 0x1000);
}

// Expected ids are built as 0x1000 + class * 0x100 + quality, so class 2 with quality 3 is 0x1203,
// or 4611. The box test relies on the same layout when it takes the quality from the low byte.
TEST_F(Items, TowerCardsFollowTheClassAndQualityScheme) {
    std::set<int> expected;
    for (int cls = 0; cls < 4; ++cls)
        for (int q = 0; q < 4; ++q) expected.insert(0x1000 + cls * 0x100 + q);
    EXPECT_EQ(towers, expected);
    const CfgTower cards = Load<CfgTower>();
    // begin() is dereferenced next, which an empty map does not allow, so this has to end the
    // test.
    ASSERT_FALSE(cards.mDataMap.empty());
    EXPECT_EQ(cards.mDataMap.begin()->first, "4096")
        << "the first card in file order is the one unlocked at the start";
    std::set<std::string> types;
    for (const auto& [key, c] : cards.mDataMap) {
        SCOPED_TRACE(c.tType);
        types.insert(c.tType);
        const size_t stars = static_cast<size_t>(c.maxStar) + 1;  // indexed by star 0..maxStar
        // Pairing each size with its list's name lets one loop compare them all and still say
        // which list is wrong. With maxStar 4 each list needs five entries, because star 0 has its
        // own.
        const std::pair<const char*, size_t> lists[] = {
            {"upPriceNumArr", c.upPriceNumArr.size()},   {"starUpDerisNumArr", c.starUpDerisNumArr.size()},
            {"attackDamgeArr", c.attackDamgeArr.size()}, {"holdAttack", c.holdAttack.size()},
            {"fightPowerArr", c.fightPowerArr.size()},   {"attackSpeedArr", c.attackSpeedArr.size()},
            {"attackDistance", c.attackDistance.size()},
        };
        for (const auto& [list, size] : lists) EXPECT_EQ(size, stars) << list;
        const size_t extras = c.extraUnlockLevel.size();
        EXPECT_EQ(c.extraAttr.size(), extras);
        EXPECT_EQ(c.extraValue.size(), extras);
        // The size checks above are EXPECTs and let the test go on, so the second bound keeps a
        // short extraAttr from being read past its end. extraValue is compared by length only.
        for (size_t i = 0; i < extras && i < c.extraAttr.size(); ++i) {
            const int unlock = c.extraUnlockLevel[i];
            EXPECT_TRUE(unlock >= 1 && unlock <= c.maxStar);
            const int attr = c.extraAttr[i];
            EXPECT_TRUE(attr >= 0 && attr <= 4) << "TOWER_EXTRA value";
        }
        for (int h : c.hurtType) EXPECT_TRUE(h >= 1 && h <= 6);
        EXPECT_GT(c.damage, 0);
        EXPECT_GT(c.attackInterval, 0.0f);
        EXPECT_GT(c.increasePercent, 0.0f);
    }
    EXPECT_EQ(types.size(), 16u) << "one card per TOWER_TYPE";
    EXPECT_TRUE(types.count("HuoQiangShou") && types.count("SiLingFaShi") && types.count("TongKuNvWang"));
}

// Puts the item ids of four paying tables through Payable, so a reward without a receiver fails
// with its record named. Broken list lengths are ASSERTs: the first one ends the whole test, and
// the tables after it are not looked at in that run.
TEST_F(Items, EveryRewardAndAwardNamesAPayableItem) {
    const std::regex decimal("[0-9]+");
    for (const auto& [key, s] : Load<CfgStore>().mDataMap) {
        SCOPED_TRACE("store " + key);
        ASSERT_EQ(s.awardID.size(), s.awardCount.size());
        ASSERT_FALSE(s.awardID.empty());
        for (size_t i = 0; i < s.awardID.size(); ++i) {
            const std::string& id = s.awardID[i];
            const std::string& count = s.awardCount[i];
            // std::stoi throws on text that does not start with a number and would read "12x" as
            // 12; matching the whole text rules out both, along with signs and spaces.
            ASSERT_TRUE(std::regex_match(id, decimal)) << id;
            ASSERT_TRUE(std::regex_match(count, decimal)) << count;
            EXPECT_TRUE(Payable(std::stoi(id), true)) << id;
        }
        // The optional is dereferenced by the two checks below, so an unknown price type has to
        // end the test here.
        ASSERT_TRUE(s.priceTypeValue.has_value()) << s.priceType << " is no CurrencyType";
        if (*s.priceTypeValue == CurrencyType::Money) {
            EXPECT_NE(s.chargeID, 0) << "a money entry always carries a charge id";
        }
        if (*s.priceTypeValue == CurrencyType::ADS) {
            EXPECT_TRUE(s.priceNum <= -1 && s.priceNum >= -9) << "a rewarded-video placement";
        }
    }
    for (const auto& [key, t] : Load<CfgDailyTask>().mDataMap)
        EXPECT_TRUE(Payable(t.rewardID, false)) << "task " << key;
    for (const auto& [key, a] : Load<CfgDailyAward>().mDataMap)
        EXPECT_TRUE(a.awardID == 8197 || a.awardID == 8198 || Payable(a.awardID, false))
            << "daily award " << key;
    for (const auto& [key, a] : Load<CfgAchievement>().mDataMap) {
        SCOPED_TRACE("achievement " + key);
        ASSERT_FALSE(a.targetNum.empty());
        ASSERT_EQ(a.rewardID.size(), a.targetNum.size());
        ASSERT_EQ(a.rewardNum.size(), a.targetNum.size());
        for (int r : a.rewardID) EXPECT_TRUE(Payable(r, false)) << r;
    }
}

// Checks card boxes against the tower table and core boxes against the technology table, then the
// six draw rules in their fixed order. The last part shows that a draw can be filled even when
// only quality 0 is available.
TEST_F(Items, BoxesDrawExistingCardsAndCoresAndAlwaysReachTheirCount) {
    std::set<int> boxCards;
    std::map<int, int> firstLevelOfQuality;
    for (const auto& [key, b] : Load<CfgBox>().mDataMap) {
        EXPECT_TRUE(towers.count(b.itemID)) << b.itemID;
        EXPECT_EQ(b.quality, b.itemID & 0xFF);
        ASSERT_FALSE(b.levelLimited.empty());
        boxCards.insert(b.itemID);
        firstLevelOfQuality[b.itemID & 0xFF] = b.levelLimited[0];
    }
    // Equality works both ways: a box row for an unknown tower fails, and so does a tower that no
    // box row names.
    EXPECT_EQ(boxCards, towers) << "every card can drop";
    EXPECT_EQ(firstLevelOfQuality[0], 0) << "quality 0 must drop from the first box";
    // Read with the box table's own wrapper, as the game reads it.
    for (const auto& [key, b] : Load<CfgBox>("CfgBoxTech").mDataMap)
        EXPECT_TRUE(tech.count(b.itemID)) << b.itemID;

    // Position is part of the data: row k must be of kind kinds[k], and the count check below
    // treats index 2 as Super. Reordering one side alone breaks the match.
    const char* kinds[] = {"ADS", "Normal", "Super", "Chapter", "Boss", "CardLevel"};
    const CfgBoxCard draws = Load<CfgBoxCard>();
    // The loop uses k for both the rows and the six names, so an extra row must end the test
    // before `kinds` is read out of bounds.
    ASSERT_EQ(draws.mDataList.size(), 6u);
    const std::regex range("([0-9]+)_([0-9]+)");
    for (size_t k = 0; k < draws.mDataList.size(); ++k) {
        const BoxCardData& d = draws.mDataList[k];
        SCOPED_TRACE(kinds[k]);
        EXPECT_EQ(d.boxType, kinds[k]);
        ASSERT_EQ(d.rate.size(), 4u);
        ASSERT_EQ(d.minMax.size(), 4u);
        ASSERT_EQ(d.techMinMax.size(), 2u);
        EXPECT_LE(d.techMinMax[0], d.techMinMax[1]);
        EXPECT_LE(d.minClassify, d.maxClassify);
        EXPECT_GT(d.rate[0], 0.0f);
        std::vector<int> maxPerKey;
        for (const std::string& text : d.minMax) {
            std::smatch m;
            // Each text is two decimal numbers joined by an underscore: "2_5" gives lo 2 and hi 5.
            // The strict comparison below refuses a fixed amount such as "3_3".
            ASSERT_TRUE(std::regex_match(text, m, range)) << text;
            const int lo = std::stoi(m[1]), hi = std::stoi(m[2]);
            EXPECT_GE(lo, 1) << "a group never adds nothing";
            EXPECT_LT(lo, hi) << text;
            maxPerKey.push_back(hi);
        }
        // The group draw retries with more groups until it holds the card count; with only quality 0
        // reachable (the first levels), four classes of capped quality-0 keys must be enough.
        const int need = d.cardNumber - (k == 2 ? 2 : 0) + 1;  // Super -2, VIP +1
        // With cardNumber 20 an ADS box needs 20 - 0 + 1 = 21 cards, so the quality 0 maximum must
        // be at least 6, as 4 * 5 is only 20. A Super box of 20 needs 20 - 2 + 1 = 19, and a
        // maximum of 5 is enough.
        EXPECT_LE(need, 4 * maxPerKey[0]);
    }
}

TEST_F(Items, TechnologyKindsHaveContiguousLevelsAndSlotsCannotZeroHp) {
    std::map<std::string, std::map<int, TechnologyStaticData>> byKind;
    // A second record of the same kind and level replaces the first, and the loss shows up in the
    // size check below: levels 1, 2, 2, 4, 5 leave four entries where a maxlevel of 5 wants five.
    for (const auto& [key, r] : Load<CfgTechnologyStatic>().mDataMap) byKind[r.type][r.level] = r;
    EXPECT_EQ(byKind.size(), 14u) << "every Technology kind";
    std::map<std::string, int> slotsOf;
    // Counted by slotType and later looked up with a record's classify, so both tables have to
    // spell the class names alike.
    for (const auto& [key, s] : Load<CfgTechnologySlot>().mDataMap) ++slotsOf[s.slotType];
    EXPECT_EQ(slotsOf.size(), 4u) << "slots of every TechnologyType";
    for (const auto& [kind, levels] : byKind) {
        SCOPED_TRACE(kind);
        const int maxlevel = levels.begin()->second.maxlevel;
        // Exactly maxlevel distinct levels, together with the presence of 1 to maxlevel checked in
        // the loop, leaves no gap, no level 0 and none above the top.
        ASSERT_EQ(static_cast<int>(levels.size()), maxlevel);
        const std::string cls = levels.begin()->second.classify;
        for (int l = 1; l <= maxlevel; ++l) {
            ASSERT_TRUE(levels.count(l)) << "level " << l;
            EXPECT_EQ(levels.at(l).classify, cls) << "one class per kind";
            // The top level has no next one to pay for, so its price is not checked.
            if (l < maxlevel) {
                EXPECT_GT(levels.at(l).upPriceNum, 0);
            }
        }
        // For these three kinds the test takes the extreme case, the top core's value added up
        // over each slot of its class. With four slots a top value of 0.2 gives 0.8 and passes,
        // while 0.25 reaches 1.0 and fails.
        if (kind == "MonsterHpReduce" || kind == "BossHpReduce" || kind == "SkillChargeReduce") {
            const double top = levels.at(maxlevel).value;
            EXPECT_LT(top * slotsOf[cls], 1.0) << "every slot of its class filled with top cores";
        }
    }
}

TEST_F(Items, DailyTasksSignInAchievementsAndActivitiesAreComplete) {
    std::map<std::string, int> taskKinds;
    for (const auto& [key, t] : Load<CfgDailyTask>().mDataMap) {
        ++taskKinds[t.taskType];
        EXPECT_GT(t.targetNum, 0);
    }
    // operator[] gives 0 for a kind that has no task, so a missing kind fails the comparison
    // instead of throwing.
    EXPECT_EQ(taskKinds["WatchADS"], 1);
    EXPECT_EQ(taskKinds["FinishAll"], 1);
    int drawable = 0;
    for (const char* k : {"KillEnemy", "BuyTower", "MergeTower", "KillBoss", "FinishMission"})
        drawable += taskKinds[k];
    EXPECT_GE(drawable, 3) << "three tasks are drawn each day";
    // The lookups above have already inserted the seven known names, so this fails when the table
    // holds a task kind outside them.
    EXPECT_EQ(taskKinds.size(), 7u);

    EXPECT_EQ(Ids(Load<CfgDailyAward>()), (std::set<int>{1, 2, 3, 4, 5, 6, 7}));

    std::set<std::string> achievementKinds;
    for (const auto& [key, a] : Load<CfgAchievement>().mDataMap) achievementKinds.insert(a.achievementType);
    EXPECT_EQ(achievementKinds,
              (std::set<std::string>{"KillEnemy", "BuyTower", "HasLevelTower", "TowerLevelUp",
                                     "FinishMission", "FinishFirstChapter", "MergeTower", "KillBoss",
                                     "WatchADS", "WatchAwardADS", "WatchAttackADS", "WatchAutoADS"}));

    std::map<int, std::string> activities;
    // Keyed by id, so the comparison ties each number to its activity name whatever the order of
    // the records.
    for (const auto& [key, a] : Load<CfgActivity>().mDataMap) activities[a.id] = a.activityType;
    EXPECT_EQ(activities,
              (std::map<int, std::string>{{1, "Activity_Coin"}, {2, "Activity_Card2"}, {3, "Activity_PVP"}}));
}

// The name and description keys of one table's records.
template <class T>
void CollectTextKeys(std::vector<std::pair<std::string, std::string>>& out) {
    const auto add = [&](const std::string& key) { out.emplace_back(std::string(T::kTypeName), key); };
    const T table = Load<T>();
    // The requires test is settled at compile time for each T and the branch not taken is not
    // instantiated, which lets one template serve tables that have only mDataMap or only
    // mDataList.
    if constexpr (requires { table.mDataMap; }) {
        for (const auto& [id, rec] : table.mDataMap) {
            if constexpr (requires { rec.name; }) add(rec.name);
            add(rec.desc);
        }
    } else {
        for (const auto& rec : table.mDataList) add(rec.desc);
    }
}

// Builds the key set while checking each row, then looks up the keys named by the table records
// and the fixed page keys in it. Matching is exact, case included: "SKILL" and "Skill" are two
// keys and each needs a row.
TEST(TablesTexts, KeysAreUniqueAndCoverTheTablesAndPages) {
    std::set<std::string> keys;
    for (const LanguageData& row : Load<CfgLanguage>().mDataList) {
        EXPECT_TRUE(keys.insert(row.Key).second)
            << "duplicate key " << row.Key << " (the first row would win)";
        const std::pair<const char*, const std::string*> columns[] = {
            {"Chinese", &row.Chinese}, {"English", &row.English}, {"TrChinese", &row.TrChinese}};
        for (const auto& [column, text] : columns) {
            EXPECT_FALSE(text->empty()) << row.Key << " " << column;
            // Pages format a single argument: any other placeholder breaks the label.
            std::string rest = std::regex_replace(*text, std::regex("\\{0\\}"), "");
            // Once each {0} is removed no opening brace may remain: "Lv {0}" passes, while
            // "{0}/{1}" leaves "/{1}" and fails.
            EXPECT_EQ(rest.find('{'), std::string::npos) << row.Key << " " << column << ": " << *text;
        }
    }
    std::vector<std::pair<std::string, std::string>> used;
    CollectTextKeys<CfgTower>(used);
    CollectTextKeys<CfgCurrency>(used);
    CollectTextKeys<CfgSkill>(used);
    CollectTextKeys<CfgToolCard>(used);
    CollectTextKeys<CfgTimeItem>(used);
    CollectTextKeys<CfgNumberOfItem>(used);
    CollectTextKeys<CfgTechnologyStatic>(used);
    CollectTextKeys<CfgStore>(used);
    CollectTextKeys<CfgDailyTask>(used);
    CollectTextKeys<CfgDailyAward>(used);
    CollectTextKeys<CfgAchievement>(used);
    CollectTextKeys<CfgActivity>(used);
    CollectTextKeys<CfgEnemy>(used);
    for (const auto& [table, key] : used) EXPECT_TRUE(keys.count(key)) << table << " \"" << key << "\"";
    // Spellings such as "EQIUP" and "Destory_The_Tower" are the keys themselves, so changing one
    // here without its CfgLanguage row makes the lookup below fail.
    const char* pageKeys[] = {"MESSAGE_POP_TITLE",
                              "Confirm",
                              "Cancel",
                              "Destory_The_Tower",
                              "Tower",
                              "SHOP",
                              "SKILL",
                              "Technology",
                              "AutoMerge",
                              "Map",
                              "Option",
                              "MapOver",
                              "DoBoss",
                              "ActivityNotOpen",
                              "WATCH_FAILED",
                              "Auto_Merger",
                              "Watch_Five_Get_Award",
                              "Minute",
                              "CLICK_AWAY",
                              "Start_Level",
                              "Coin_Level",
                              "Card_Level",
                              "BossComing",
                              "Game_Failed",
                              "Game_Failed_Pop_Des",
                              "GoTo",
                              "DoubleDamage",
                              "UpgradeTower",
                              "UpgradeTechnology",
                              "DoubleDamage_Fail_Dec",
                              "UpgradeTower_Fail_Dec",
                              "UpgradeTechnology_Fail_Dec",
                              "UnTechnology",
                              "GameFailed",
                              "Activity_Remaining_Times",
                              "UnSKILL",
                              "ToolCard",
                              "TOWER_CLASSIFY_Hunter",
                              "TOWER_CLASSIFY_Mage",
                              "TOWER_CLASSIFY_Warrior",
                              "TOWER_CLASSIFY_Warlcok",
                              "New",
                              "Get_More_Tower_Card",
                              "Fight_Power",
                              "Tower_Attribute",
                              "Tower_Attribute_Damage",
                              "Tower_Attribute_HoldDamage",
                              "Tower_Attribute_AttackSpeed",
                              "Tower_Attribute_AttackDistance",
                              "Equiped",
                              "Equip",
                              "MAX_LEVEL",
                              "STAR_UP",
                              "Mat_Is_Lack",
                              "Star_Unlock",
                              "TOWER_EXTRA_Damage",
                              "TOWER_EXTRA_Crit",
                              "TOWER_EXTRA_Range",
                              "TOWER_EXTRA_CriticalDamage",
                              "TOWER_EXTRA_BulletRange",
                              "Skill",
                              "limited",
                              "EQIUPED",
                              "EQIUP",
                              "Upgrade_Skill_Info_Title",
                              "Basic_Turret_Level",
                              "UPGRADE",
                              "Got",
                              "Number_Count",
                              "WATCH_ADS",
                              "BuyTimesToday",
                              "Purchased_key",
                              "First_Buy",
                              "Store_Debris_Title",
                              "Technology_Unlock",
                              "Purchase_Failed",
                              "TechnologyPool",
                              "LV_LIMITED",
                              "Change_Technology",
                              "TakeOff_Tech",
                              "Technology_Info_Title",
                              "Star_Level",
                              "Change_Core",
                              "Level",
                              "Elite",
                              "Attack",
                              "Defend",
                              "Assist",
                              "Technology_Reduce_Title",
                              "Reduce_Core",
                              "Reduce_Core_Tip",
                              "MAX",
                              "DailyTask_Title",
                              "Achievement_Title",
                              "DailyAwardPop_Title",
                              "Sign_Up",
                              "DAILY",
                              "Reward",
                              "NowIsInActivity",
                              "In_Activity",
                              "In_Level",
                              "Redeem_Code",
                              "SETTING",
                              "Language",
                              "ActiveCode",
                              "IsOtherUI_Set",
                              "INPUT_YOUR_REEDOM_CODE",
                              "UID",
                              "REEDOM_FAILED",
                              "REEDOM_SUCCESS",
                              "Congratulations",
                              "Main_ADS_With_Card",
                              "Get_Soon",
                              "ThreeTimes_Reward",
                              "Offline_Title",
                              "You_Get_Offline_Gold"};
    for (const char* key : pageKeys) EXPECT_TRUE(keys.count(key)) << key;
}

}  // namespace

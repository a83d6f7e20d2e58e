/*
 * Pins the names and numbers of the game's enumerations and the functions that convert between
 * them. One test hands a complete table of members per enumeration to a shared template, which
 * compares the count and converts each entry in both directions. A second test covers input that
 * matches no member, both with the silent result and with the logged one. Adding, renaming or
 * renumbering a member therefore means changing its table here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/config/Enums.h"
#include "platform/Log.h"

namespace {

using namespace game;
using Members = std::vector<std::pair<std::string_view, int>>;

// Every member converts name -> value -> name, and the enumeration has no other names.
template <class E>
void ExpectMembers(std::string_view typeName, const Members& members) {
    // One test checks many enumerations with the same lines, so this adds the type's name to any
    // failure raised below.
    SCOPED_TRACE(std::string(typeName));
    // The same name appears in the message for an unknown member, as the last test shows.
    EXPECT_EQ(EnumTypeName<E>(), typeName);
    // The loop below can't notice a member that is absent from the table; the count does. Together
    // they show that the two sets are equal.
    EXPECT_EQ(EnumEntries<E>().size(), members.size());
    for (const auto& [name, value] : members) {
        std::optional<E> parsed = EnumFromName<E>(name);
        // Guards the dereference on the next line. A failure leaves just this helper, so the
        // enumerations after it are still checked.
        ASSERT_TRUE(parsed) << name;
        EXPECT_EQ(static_cast<int>(*parsed), value) << name;
        // A value gives back a single name, so two names sharing one number would fail here for at
        // least one of them.
        EXPECT_EQ(EnumName(static_cast<E>(value)), name);
    }
}

TEST(Enums, EveryMemberConvertsByExactNameBothWays) {
    // "None" is a real member with the value -1: its text converts like any other and it counts
    // towards the size. It differs from a failed conversion, which gives an empty optional.
    ExpectMembers<TOWER_TYPE>("TOWER_TYPE", {{"None", -1},
                                             {"GuangFa", 0},
                                             {"BingNv", 1},
                                             {"HuoNv", 2},
                                             {"ZhouSi", 3},
                                             {"XiaoNaJia", 4},
                                             {"LianJinDaShi", 5},
                                             {"NiuTou", 6},
                                             {"FuWang", 7},
                                             {"XiaoPao", 8},
                                             {"HuoQiangShou", 9},
                                             {"XiaoHei", 10},
                                             {"MeiDuSha", 11},
                                             {"ChenMoShuShi", 12},
                                             {"SiLingFaShi", 13},
                                             {"XiaoY", 14},
                                             {"TongKuNvWang", 15}});
    // Values start at 1, so a zero-initialised variable of this type holds no member.
    ExpectMembers<TOWER_HURT_TYPE>("TOWER_HURT_TYPE", {{"Hurt_Single", 1},
                                                       {"Hurt_Group", 2},
                                                       {"Hurt_Burn", 3},
                                                       {"Hurt_Control", 4},
                                                       {"Hurt_Far", 5},
                                                       {"Hurt_Static", 6}});
    // Matching is letter by letter, so "Warlcok" is the spelling that converts. The corrected word
    // would be an unknown name. The same holds for "TechDebirs" and "SceondBuy" below.
    ExpectMembers<TOWER_CLASSIFY>("TOWER_CLASSIFY",
                                  {{"None", -1}, {"Hunter", 0}, {"Mage", 1}, {"Warrior", 2}, {"Warlcok", 3}});
    // Member names mean nothing without their type: "Damage" is 0 here, 3 in Technology and 1 in
    // TimeItemType.
    ExpectMembers<TOWER_EXTRA>(
        "TOWER_EXTRA", {{"Damage", 0}, {"Crit", 1}, {"Range", 2}, {"CriticalDamage", 3}, {"BulletRange", 4}});
    ExpectMembers<TowerDamageType>("TowerDamageType", {{"Normal", 0}, {"Thunder", 1}, {"Bomber", 2}});
    ExpectMembers<DotType>(
        "DotType", {{"None", -1}, {"Slow", 0}, {"Freeze", 1}, {"Paralysis", 2}, {"Poison", 3}, {"Fire", 4}});
    // The number in a name is one more than its value: Normal1 is 0 and Normal15 is 14. Code that
    // goes from one to the other has to allow for that step.
    ExpectMembers<EnemyType>("EnemyType", {{"None", -1},
                                           {"Normal1", 0},
                                           {"Normal2", 1},
                                           {"Normal3", 2},
                                           {"Normal4", 3},
                                           {"Normal5", 4},
                                           {"Normal6", 5},
                                           {"Normal7", 6},
                                           {"Normal8", 7},
                                           {"Normal9", 8},
                                           {"Normal10", 9},
                                           {"Normal11", 10},
                                           {"Normal12", 11},
                                           {"Normal13", 12},
                                           {"Normal14", 13},
                                           {"Normal15", 14},
                                           {"Special1", 15}});
    ExpectMembers<PathType>("PathType", {{"Surficial", 0}, {"Aerial", 1}});
    ExpectMembers<EnemyState>("EnemyState", {{"Move", 0}, {"Hide", 1}, {"Dead", 2}});
    // Three of the four values are below zero, so the conversion back to a name must accept
    // negative numbers, and a value can't serve directly as an array index.
    ExpectMembers<LEVEL_TYPE>("LEVEL_TYPE", {{"CHALLENGE", -3}, {"PVP", -2}, {"Coin", -1}, {"Normal", 0}});
    // CriticalDamage is 1 here but 3 in TOWER_EXTRA, so a number must not be carried from one type
    // to the other by cast.
    ExpectMembers<Technology>("Technology", {{"OfflineReward", 0},
                                             {"CriticalDamage", 1},
                                             {"TowerRange", 2},
                                             {"Damage", 3},
                                             {"CriticalProbability", 4},
                                             {"ShootSpeed", 5},
                                             {"MonsterHpReduce", 6},
                                             {"BossHpReduce", 7},
                                             {"SkillChargeReduce", 8},
                                             {"PropProbability", 9},
                                             {"AutoMergeTime", 10},
                                             {"BuyTowerUpgrade", 11},
                                             {"DebrisUseReduce", 12},
                                             {"DebrisGotIncrease", 13}});
    // The values are separate bits, 1, 2, 4 and 8, so that several can be combined in one number.
    // Such a sum is not itself a member.
    ExpectMembers<TechnologyType>("TechnologyType",
                                  {{"Elite", 1}, {"Attack", 2}, {"Defend", 4}, {"Assist", 8}});
    // NumberOfItems is tested as an ordinary member with the value 7, and it is one of the nine
    // entries counted.
    ExpectMembers<ItemType>("ItemType", {{"None", -1},
                                         {"TechDebris", 0},
                                         {"Tower", 1},
                                         {"Currency", 2},
                                         {"Skill", 3},
                                         {"Store", 4},
                                         {"TimeItem", 5},
                                         {"ToolCard", 6},
                                         {"NumberOfItems", 7}});
    // The values jump from 0 to 8192, so a lookup has to search the entries instead of indexing by
    // value.
    ExpectMembers<CurrencyType>("CurrencyType", {{"ADS", -1},
                                                 {"Money", 0},
                                                 {"Coin", 8192},
                                                 {"Diamond", 8193},
                                                 {"PartCoin", 8194},
                                                 {"TechDebirs", 8195},
                                                 {"ADSBox", 8196},
                                                 {"ClassicBox", 8197},
                                                 {"SuperBox", 8198}});
    // ADS is 0 here and -1 in CurrencyType, while Normal is 1 here and 0 in LEVEL_TYPE.
    ExpectMembers<BoxType>(
        "BoxType", {{"ADS", 0}, {"Normal", 1}, {"Super", 2}, {"Chapter", 3}, {"Boss", 4}, {"CardLevel", 5}});
    ExpectMembers<TimeItemType>("TimeItemType", {{"Damage", 1}, {"Reward", 2}, {"AutoMerge", 3}});
    // "Fire" and "Freeze" are also members of DotType, with the values 4 and 1.
    ExpectMembers<SkillType>("SkillType", {{"Lighting", 12288}, {"Fire", 12289}, {"Freeze", 12290}});
    ExpectMembers<ToolCardType>("ToolCardType", {{"LevelUpTool", 24576}, {"SlotPosTool", 24577}});
    // Here the number in the name equals the value, unlike in EnemyType.
    ExpectMembers<NumberOfItemsType>(
        "NumberOfItemsType",
        {{"QualityCard0", 0}, {"QualityCard1", 1}, {"QualityCard2", 2}, {"QualityCard3", 3}});
    ExpectMembers<DailyTaskType>("DailyTaskType", {{"FinishAll", 1},
                                                   {"WatchADS", 2},
                                                   {"KillEnemy", 3},
                                                   {"BuyTower", 4},
                                                   {"MergeTower", 5},
                                                   {"KillBoss", 6},
                                                   {"FinishMission", 7}});
    // Shares names with DailyTaskType under other numbers: KillEnemy is 1 here and 3 there, and
    // KillBoss is 8 against 6.
    ExpectMembers<AchievementType>("AchievementType", {{"KillEnemy", 1},
                                                       {"BuyTower", 2},
                                                       {"HasLevelTower", 3},
                                                       {"TowerLevelUp", 4},
                                                       {"FinishMission", 5},
                                                       {"FinishFirstChapter", 6},
                                                       {"MergeTower", 7},
                                                       {"KillBoss", 8},
                                                       {"WatchADS", 9},
                                                       {"WatchAwardADS", 10},
                                                       {"WatchAttackADS", 11},
                                                       {"WatchAutoADS", 12}});
    ExpectMembers<ActivityType>("ActivityType",
                                {{"Activity_Coin", 0}, {"Activity_Card2", 1}, {"Activity_PVP", 2}});
    // The member is "NONE" in capitals, where other types have "None". Since case counts, neither
    // spelling converts for the other's type.
    ExpectMembers<TeachStep>("TeachStep", {{"NONE", -1},
                                           {"FirstBuy", 0},
                                           {"SceondBuy", 1},
                                           {"DoMerge", 2},
                                           {"DoMove", 3},
                                           {"TowerUp", 4},
                                           {"OpenBox", 5},
                                           {"LevelCard", 6},
                                           {"Skill", 7},
                                           {"Score", 8},
                                           {"Teach_End", 9}});
    ExpectMembers<PlatformState>("PlatformState", {{"Locked", 0}, {"Empty", 1}, {"Filled", 2}});
}

TEST(Enums, ANameThatIsNoMemberIsAnError) {
    // The rejected texts are a wrong case, a trailing space, a qualified name, a number, an empty
    // text and a member of another enumeration. Nothing is trimmed, folded or read as a value.
    for (std::string_view name : {"guangfa", "GuangFa ", "TOWER_TYPE.GuangFa", "0", "", "Normal1"})
        EXPECT_EQ(EnumFromName<TOWER_TYPE>(name), std::nullopt) << name;
    // A value outside the members (combined technology bits, a cast number) has no name.
    EXPECT_EQ(EnumName(static_cast<TechnologyType>(3)), "");
    // 1 lies in the gap between Money at 0 and Coin at 8192.
    EXPECT_EQ(EnumName(static_cast<CurrencyType>(1)), "");

    // Created after the silent conversions above, so the message found below can only come from
    // ParseEnumName.
    platform::LogCapture log;
    // Returns the same empty result as EnumFromName, but also logs the name, the type and the
    // place given by the caller, so that a bad cell can be found in its table.
    EXPECT_EQ(ParseEnumName<CurrencyType>("Gold", "CfgStore 37 priceType"), std::nullopt);
    EXPECT_TRUE(log.Contains("\"Gold\" is not a member of CurrencyType (CfgStore 37 priceType)"));
    EXPECT_EQ(ParseEnumName<CurrencyType>("Diamond", "CfgStore 38 priceType"), CurrencyType::Diamond);
}

}  // namespace

/*
 * Supplies the text side of the enumerations: for each one listed, its members as pairs of name
 * and value, and its own name for messages. EnumEntriesOf and EnumTypeNameOf are overloads picked
 * by the type of their argument, whose value is ignored, so any value of the enumeration will do.
 * LogEnumNameError reports a text that matches no member. A member added to an enumeration has no
 * text until it is also added to its list here.
 */
#include "foundation/config/Enums.h"

#include <string>

#include "platform/Log.h"

namespace game {

// The member list is written once per enumeration; `using enum` lets each entry name its
// member once, so a name can never drift from its value.
#define MD_M(member)    \
    EnumEntry<Self> {   \
#member, member \
    }
// Defines both overloads for one enumeration. `Self` exists because MD_M is not given the
// enumeration: inside DotType's list, MD_M(Slow) becomes EnumEntry<DotType>{"Slow", Slow}. The
// array is static because the returned span only points at it; a plain local array would be gone
// once the function returned. `using enum` stays inside the function body, so names that several
// enumerations share, such as None or Normal, do not clash.
#define MD_DEFINE_ENUM_NAMES(E, ...)                              \
    std::span<const EnumEntry<E>> EnumEntriesOf(E) {              \
        using Self = E;                                           \
        using enum E;                                             \
        static constexpr EnumEntry<E> kEntries[] = {__VA_ARGS__}; \
        return kEntries;                                          \
    }                                                             \
    std::string_view EnumTypeNameOf(E) {                          \
        return #E;                                                \
    }

// The text of an entry is the member's spelling, letter for letter, so renaming a member also
// changes the text that data files must use for it. The order of a list sets only the order of the
// span; the values come from the enumeration itself. A misspelt member does not compile, but one
// left out goes unnoticed by the compiler.
MD_DEFINE_ENUM_NAMES(TOWER_TYPE, MD_M(None), MD_M(GuangFa), MD_M(BingNv), MD_M(HuoNv), MD_M(ZhouSi),
                     MD_M(XiaoNaJia), MD_M(LianJinDaShi), MD_M(NiuTou), MD_M(FuWang), MD_M(XiaoPao),
                     MD_M(HuoQiangShou), MD_M(XiaoHei), MD_M(MeiDuSha), MD_M(ChenMoShuShi), MD_M(SiLingFaShi),
                     MD_M(XiaoY), MD_M(TongKuNvWang))
MD_DEFINE_ENUM_NAMES(TOWER_HURT_TYPE, MD_M(Hurt_Single), MD_M(Hurt_Group), MD_M(Hurt_Burn),
                     MD_M(Hurt_Control), MD_M(Hurt_Far), MD_M(Hurt_Static))
MD_DEFINE_ENUM_NAMES(TOWER_CLASSIFY, MD_M(None), MD_M(Hunter), MD_M(Mage), MD_M(Warrior), MD_M(Warlcok))
MD_DEFINE_ENUM_NAMES(TOWER_EXTRA, MD_M(Damage), MD_M(Crit), MD_M(Range), MD_M(CriticalDamage),
                     MD_M(BulletRange))
MD_DEFINE_ENUM_NAMES(TowerDamageType, MD_M(Normal), MD_M(Thunder), MD_M(Bomber))
MD_DEFINE_ENUM_NAMES(DotType, MD_M(None), MD_M(Slow), MD_M(Freeze), MD_M(Paralysis), MD_M(Poison), MD_M(Fire))
MD_DEFINE_ENUM_NAMES(EnemyType, MD_M(None), MD_M(Normal1), MD_M(Normal2), MD_M(Normal3), MD_M(Normal4),
                     MD_M(Normal5), MD_M(Normal6), MD_M(Normal7), MD_M(Normal8), MD_M(Normal9),
                     MD_M(Normal10), MD_M(Normal11), MD_M(Normal12), MD_M(Normal13), MD_M(Normal14),
                     MD_M(Normal15), MD_M(Special1))
MD_DEFINE_ENUM_NAMES(PathType, MD_M(Surficial), MD_M(Aerial))
MD_DEFINE_ENUM_NAMES(EnemyState, MD_M(Move), MD_M(Hide), MD_M(Dead))
MD_DEFINE_ENUM_NAMES(LEVEL_TYPE, MD_M(CHALLENGE), MD_M(PVP), MD_M(Coin), MD_M(Normal))
MD_DEFINE_ENUM_NAMES(Technology, MD_M(OfflineReward), MD_M(CriticalDamage), MD_M(TowerRange), MD_M(Damage),
                     MD_M(CriticalProbability), MD_M(ShootSpeed), MD_M(MonsterHpReduce), MD_M(BossHpReduce),
                     MD_M(SkillChargeReduce), MD_M(PropProbability), MD_M(AutoMergeTime),
                     MD_M(BuyTowerUpgrade), MD_M(DebrisUseReduce), MD_M(DebrisGotIncrease))
MD_DEFINE_ENUM_NAMES(TechnologyType, MD_M(Elite), MD_M(Attack), MD_M(Defend), MD_M(Assist))
MD_DEFINE_ENUM_NAMES(ItemType, MD_M(None), MD_M(TechDebris), MD_M(Tower), MD_M(Currency), MD_M(Skill),
                     MD_M(Store), MD_M(TimeItem), MD_M(ToolCard), MD_M(NumberOfItems))
MD_DEFINE_ENUM_NAMES(CurrencyType, MD_M(ADS), MD_M(Money), MD_M(Coin), MD_M(Diamond), MD_M(PartCoin),
                     MD_M(TechDebirs), MD_M(ADSBox), MD_M(ClassicBox), MD_M(SuperBox))
MD_DEFINE_ENUM_NAMES(BoxType, MD_M(ADS), MD_M(Normal), MD_M(Super), MD_M(Chapter), MD_M(Boss),
                     MD_M(CardLevel))
MD_DEFINE_ENUM_NAMES(TimeItemType, MD_M(Damage), MD_M(Reward), MD_M(AutoMerge))
MD_DEFINE_ENUM_NAMES(SkillType, MD_M(Lighting), MD_M(Fire), MD_M(Freeze))
MD_DEFINE_ENUM_NAMES(ToolCardType, MD_M(LevelUpTool), MD_M(SlotPosTool))
MD_DEFINE_ENUM_NAMES(NumberOfItemsType, MD_M(QualityCard0), MD_M(QualityCard1), MD_M(QualityCard2),
                     MD_M(QualityCard3))
MD_DEFINE_ENUM_NAMES(DailyTaskType, MD_M(FinishAll), MD_M(WatchADS), MD_M(KillEnemy), MD_M(BuyTower),
                     MD_M(MergeTower), MD_M(KillBoss), MD_M(FinishMission))
MD_DEFINE_ENUM_NAMES(AchievementType, MD_M(KillEnemy), MD_M(BuyTower), MD_M(HasLevelTower),
                     MD_M(TowerLevelUp), MD_M(FinishMission), MD_M(FinishFirstChapter), MD_M(MergeTower),
                     MD_M(KillBoss), MD_M(WatchADS), MD_M(WatchAwardADS), MD_M(WatchAttackADS),
                     MD_M(WatchAutoADS))
MD_DEFINE_ENUM_NAMES(ActivityType, MD_M(Activity_Coin), MD_M(Activity_Card2), MD_M(Activity_PVP))
MD_DEFINE_ENUM_NAMES(TeachStep, MD_M(NONE), MD_M(FirstBuy), MD_M(SceondBuy), MD_M(DoMerge), MD_M(DoMove),
                     MD_M(TowerUp), MD_M(OpenBox), MD_M(LevelCard), MD_M(Skill), MD_M(Score), MD_M(Teach_End))
MD_DEFINE_ENUM_NAMES(PlatformState, MD_M(Locked), MD_M(Empty), MD_M(Filled))

#undef MD_DEFINE_ENUM_NAMES
#undef MD_M

void LogEnumNameError(std::string_view enumName, std::string_view name, std::string_view where) {
    // With "BoxType", "Big" and "CfgBoxCard" the line reads: Enum name error: "Big" is not a
    // member of BoxType (CfgBoxCard). The quotes keep an empty name or stray spaces visible in the
    // log.
    std::string line = "Enum name error: \"";
    line += name;
    line += "\" is not a member of ";
    line += enumName;
    // An empty `where` drops the brackets as well, so the line then ends with the enumeration's
    // name.
    if (!where.empty()) {
        line += " (";
        line += where;
        line += ")";
    }
    // The line is built first and logged in one call, so its parts stay together. Nothing is
    // returned, so what to use in place of the unknown name is left to the caller.
    platform::LogError(line);
}

}  // namespace game

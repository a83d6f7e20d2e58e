#pragma once
// The enumerations shared across the game, with fixed values, and their conversion by exact
// member name (configuration tables name enumeration values by text).

#include <concepts>
#include <optional>
#include <span>
#include <string_view>

namespace game {

enum class TOWER_TYPE : int {
    None = -1,
    GuangFa = 0,
    BingNv = 1,
    HuoNv = 2,
    ZhouSi = 3,
    XiaoNaJia = 4,
    LianJinDaShi = 5,
    NiuTou = 6,
    FuWang = 7,
    XiaoPao = 8,
    HuoQiangShou = 9,
    XiaoHei = 10,
    MeiDuSha = 11,
    ChenMoShuShi = 12,
    SiLingFaShi = 13,
    XiaoY = 14,
    TongKuNvWang = 15,
};

enum class TOWER_HURT_TYPE : int {
    Hurt_Single = 1,
    Hurt_Group = 2,
    Hurt_Burn = 3,
    Hurt_Control = 4,
    Hurt_Far = 5,
    Hurt_Static = 6,
};

enum class TOWER_CLASSIFY : int { None = -1, Hunter = 0, Mage = 1, Warrior = 2, Warlcok = 3 };

enum class TOWER_EXTRA : int { Damage = 0, Crit = 1, Range = 2, CriticalDamage = 3, BulletRange = 4 };

enum class TowerDamageType : int { Normal = 0, Thunder = 1, Bomber = 2 };

enum class DotType : int { None = -1, Slow = 0, Freeze = 1, Paralysis = 2, Poison = 3, Fire = 4 };

enum class EnemyType : int {
    None = -1,
    Normal1 = 0,
    Normal2 = 1,
    Normal3 = 2,
    Normal4 = 3,
    Normal5 = 4,
    Normal6 = 5,
    Normal7 = 6,
    Normal8 = 7,
    Normal9 = 8,
    Normal10 = 9,
    Normal11 = 10,
    Normal12 = 11,
    Normal13 = 12,
    Normal14 = 13,
    Normal15 = 14,
    Special1 = 15,
};

enum class PathType : int { Surficial = 0, Aerial = 1 };

enum class EnemyState : int { Move = 0, Hide = 1, Dead = 2 };

enum class LEVEL_TYPE : int { CHALLENGE = -3, PVP = -2, Coin = -1, Normal = 0 };

enum class Technology : int {
    OfflineReward = 0,
    CriticalDamage = 1,
    TowerRange = 2,
    Damage = 3,
    CriticalProbability = 4,
    ShootSpeed = 5,
    MonsterHpReduce = 6,
    BossHpReduce = 7,
    SkillChargeReduce = 8,
    PropProbability = 9,
    AutoMergeTime = 10,
    BuyTowerUpgrade = 11,
    DebrisUseReduce = 12,
    DebrisGotIncrease = 13,
};

// Bit values: a slot or core may combine kinds.
enum class TechnologyType : int { Elite = 1, Attack = 2, Defend = 4, Assist = 8 };

// The item type is an item id shifted right by 12.
enum class ItemType : int {
    None = -1,
    TechDebris = 0,
    Tower = 1,
    Currency = 2,
    Skill = 3,
    Store = 4,
    TimeItem = 5,
    ToolCard = 6,
    NumberOfItems = 7,
};

// ADS and Money are price kinds, not item ids; the others are currency item ids.
enum class CurrencyType : int {
    ADS = -1,
    Money = 0,
    Coin = 8192,
    Diamond = 8193,
    PartCoin = 8194,
    TechDebirs = 8195,
    ADSBox = 8196,
    ClassicBox = 8197,
    SuperBox = 8198,
};

enum class BoxType : int { ADS = 0, Normal = 1, Super = 2, Chapter = 3, Boss = 4, CardLevel = 5 };

enum class TimeItemType : int { Damage = 1, Reward = 2, AutoMerge = 3 };

enum class SkillType : int { Lighting = 12288, Fire = 12289, Freeze = 12290 };

enum class ToolCardType : int { LevelUpTool = 24576, SlotPosTool = 24577 };

enum class NumberOfItemsType : int { QualityCard0 = 0, QualityCard1 = 1, QualityCard2 = 2, QualityCard3 = 3 };

enum class DailyTaskType : int {
    FinishAll = 1,
    WatchADS = 2,
    KillEnemy = 3,
    BuyTower = 4,
    MergeTower = 5,
    KillBoss = 6,
    FinishMission = 7,
};

enum class AchievementType : int {
    KillEnemy = 1,
    BuyTower = 2,
    HasLevelTower = 3,
    TowerLevelUp = 4,
    FinishMission = 5,
    FinishFirstChapter = 6,
    MergeTower = 7,
    KillBoss = 8,
    WatchADS = 9,
    WatchAwardADS = 10,
    WatchAttackADS = 11,
    WatchAutoADS = 12,
};

enum class ActivityType : int { Activity_Coin = 0, Activity_Card2 = 1, Activity_PVP = 2 };

enum class TeachStep : int {
    NONE = -1,
    FirstBuy = 0,
    SceondBuy = 1,
    DoMerge = 2,
    DoMove = 3,
    TowerUp = 4,
    OpenBox = 5,
    LevelCard = 6,
    Skill = 7,
    Score = 8,
    Teach_End = 9,
};

enum class PlatformState : int { Locked = 0, Empty = 1, Filled = 2 };

template <class E>
struct EnumEntry {
    std::string_view name;
    E value;
};

// Every member of each enumeration in declaration order, and the enumeration's own name.
#define MD_DECLARE_ENUM_NAMES(E)                    \
    std::span<const EnumEntry<E>> EnumEntriesOf(E); \
    std::string_view EnumTypeNameOf(E);

MD_DECLARE_ENUM_NAMES(TOWER_TYPE)
MD_DECLARE_ENUM_NAMES(TOWER_HURT_TYPE)
MD_DECLARE_ENUM_NAMES(TOWER_CLASSIFY)
MD_DECLARE_ENUM_NAMES(TOWER_EXTRA)
MD_DECLARE_ENUM_NAMES(TowerDamageType)
MD_DECLARE_ENUM_NAMES(DotType)
MD_DECLARE_ENUM_NAMES(EnemyType)
MD_DECLARE_ENUM_NAMES(PathType)
MD_DECLARE_ENUM_NAMES(EnemyState)
MD_DECLARE_ENUM_NAMES(LEVEL_TYPE)
MD_DECLARE_ENUM_NAMES(Technology)
MD_DECLARE_ENUM_NAMES(TechnologyType)
MD_DECLARE_ENUM_NAMES(ItemType)
MD_DECLARE_ENUM_NAMES(CurrencyType)
MD_DECLARE_ENUM_NAMES(BoxType)
MD_DECLARE_ENUM_NAMES(TimeItemType)
MD_DECLARE_ENUM_NAMES(SkillType)
MD_DECLARE_ENUM_NAMES(ToolCardType)
MD_DECLARE_ENUM_NAMES(NumberOfItemsType)
MD_DECLARE_ENUM_NAMES(DailyTaskType)
MD_DECLARE_ENUM_NAMES(AchievementType)
MD_DECLARE_ENUM_NAMES(ActivityType)
MD_DECLARE_ENUM_NAMES(TeachStep)
MD_DECLARE_ENUM_NAMES(PlatformState)

#undef MD_DECLARE_ENUM_NAMES

template <class E>
concept NamedEnum = requires(E e) {
    { EnumEntriesOf(e) } -> std::same_as<std::span<const EnumEntry<E>>>;
};

template <NamedEnum E>
[[nodiscard]] std::string_view EnumTypeName() {
    return EnumTypeNameOf(E{});
}

template <NamedEnum E>
[[nodiscard]] std::span<const EnumEntry<E>> EnumEntries() {
    return EnumEntriesOf(E{});
}

// The member named exactly `name` (case-sensitive, no prefix); nullopt when there is none.
template <NamedEnum E>
[[nodiscard]] std::optional<E> EnumFromName(std::string_view name) {
    for (const EnumEntry<E>& e : EnumEntries<E>())
        if (e.name == name) return e.value;
    return std::nullopt;
}

// The member's name; empty for a value that is no member (a cast number, combined bits).
template <NamedEnum E>
[[nodiscard]] std::string_view EnumName(E value) {
    for (const EnumEntry<E>& e : EnumEntries<E>())
        if (e.value == value) return e.name;
    return {};
}

void LogEnumNameError(std::string_view enumName, std::string_view name, std::string_view where);

// EnumFromName for data: a name that is no member is a data fault, logged with `where`
// (the table and field it came from) before nullopt is returned.
template <NamedEnum E>
[[nodiscard]] std::optional<E> ParseEnumName(std::string_view name, std::string_view where) {
    std::optional<E> value = EnumFromName<E>(name);
    if (!value) LogEnumNameError(EnumTypeName<E>(), name, where);
    return value;
}

[[nodiscard]] constexpr int ToInt(NamedEnum auto value) {
    return static_cast<int>(value);
}

}  // namespace game

/*
 * Ties each configuration file to a C++ type that the loader can work with. The base of a wrapper
 * fixes the container and the record type, and kTypeName gives the resource name used unless the
 * caller passes another. That is how files with the same record layout can share one wrapper. The
 * ConfigTable concept at the end limits the loader's templates to such types. A new wrapper must
 * also join MD_FOR_EACH_CONFIG_TABLE in ConfigLoader.h.
 */
#pragma once
// The wrappers of the configuration files: a map-form file holds "mDataMap" (records by key,
// in file order), a list-form file holds "mDataList". Each wrapper is named after its file.

#include <concepts>
#include <string_view>
#include <vector>

#include "foundation/config/ConfigMap.h"
#include "foundation/config/ConfigRecords.h"

namespace game {

// Suits records looked up by key. A key inserted twice leaves one record: the later content in the
// earlier place.
template <class R>
struct MapTable {
    using Record = R;
    ConfigMap<R> mDataMap;
};

// Keeps records that share a level or type side by side, since there is no key to replace by; a
// scan from the front finds the first.
template <class R>
struct ListTable {
    using Record = R;
    std::vector<R> mDataList;
};

struct CfgConstant : MapTable<ConstantData> {
    static constexpr std::string_view kTypeName = "CfgConstant";
};
struct CfgLanguage : ListTable<LanguageData> {
    static constexpr std::string_view kTypeName = "CfgLanguage";
};
struct CfgCheckPoint : ListTable<CheckPointData> {
    static constexpr std::string_view kTypeName = "CfgCheckPoint";
};
// Also reads "CfgGameSpecialLevel" and "CfgGameCardLevel".
struct CfgGameLevel : ListTable<GameLevelData> {
    static constexpr std::string_view kTypeName = "CfgGameLevel";
};
// Needs its own wrapper, unlike the special and card levels, because its records add `batch` to
// the level fields.
struct CfgGameLevelBatch : ListTable<GameLevelBatchData> {
    static constexpr std::string_view kTypeName = "CfgGameLevelBatch";
};
// Also reads "CfgBoxTech".
struct CfgBox : MapTable<BoxData> {
    static constexpr std::string_view kTypeName = "CfgBox";
};
struct CfgBoxCard : ListTable<BoxCardData> {
    static constexpr std::string_view kTypeName = "CfgBoxCard";
};
struct CfgSkill : MapTable<SkillData> {
    static constexpr std::string_view kTypeName = "CfgSkill";
};
struct CfgTower : MapTable<TowerData> {
    static constexpr std::string_view kTypeName = "CfgTower";
};
struct CfgTimeItem : MapTable<TimeItemData> {
    static constexpr std::string_view kTypeName = "CfgTimeItem";
};
struct CfgNumberOfItem : MapTable<NumberOfItemData> {
    static constexpr std::string_view kTypeName = "CfgNumberOfItem";
};
struct CfgToolCard : MapTable<ToolCardData> {
    static constexpr std::string_view kTypeName = "CfgToolCard";
};
struct CfgCurrency : MapTable<CurrencyData> {
    static constexpr std::string_view kTypeName = "CfgCurrency";
};
struct CfgTechnologyStatic : MapTable<TechnologyStaticData> {
    static constexpr std::string_view kTypeName = "CfgTechnologyStatic";
};
struct CfgStore : MapTable<StoreData> {
    static constexpr std::string_view kTypeName = "CfgStore";
};
// List form, so there is no index by eType; ConfigMgr::FindEnemy scans for the converted value.
struct CfgEnemy : ListTable<EnemyData> {
    static constexpr std::string_view kTypeName = "CfgEnemy";
};
struct CfgTechnologySlot : MapTable<TechnologySlotData> {
    static constexpr std::string_view kTypeName = "CfgTechnologySlot";
};
struct CfgActivity : MapTable<ActivityData> {
    static constexpr std::string_view kTypeName = "CfgActivity";
};
struct CfgDailyTask : MapTable<DailyTaskData> {
    static constexpr std::string_view kTypeName = "CfgDailyTask";
};
struct CfgDailyAward : MapTable<DailyAwardData> {
    static constexpr std::string_view kTypeName = "CfgDailyAward";
};
struct CfgAchievement : MapTable<AchievementData> {
    static constexpr std::string_view kTypeName = "CfgAchievement";
};

// T::Record lets the check rebuild the possible bases. A type without Record or kTypeName simply
// fails the concept instead of breaking the build inside it. A bare MapTable<BoxData> is refused
// too, as it has no name to load by.
template <class T>
concept ConfigTable = requires {
    { T::kTypeName } -> std::convertible_to<std::string_view>;
}
&&(std::derived_from<T, MapTable<typename T::Record>> || std::derived_from<T, ListTable<typename T::Record>>);

}  // namespace game

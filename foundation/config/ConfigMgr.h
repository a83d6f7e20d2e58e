/*
 * Gives callers one place to look up configuration records by key, item id, enumeration value,
 * level or chapter. The "OnCreateInstance" message starts Load; until then the tables are empty
 * and the lookups find nothing. Lookups by id or text key use the index of a map-form table, while
 * the others scan the records one by one. Returned pointers refer to records inside the public
 * table fields, so replacing a table leaves earlier pointers dangling.
 */
#pragma once
// Holds every configuration table, loaded once when the manager is first resolved. Records are
// read-only afterwards; a table that failed to load is logged and stays empty. Lookups return
// nullptr for a record the table lacks.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/Singleton.h"
#include "foundation/config/ConfigTables.h"

namespace game {

class ConfigMgr : public SingletonBehaviour<ConfigMgr> {
  public:
    static constexpr std::string_view kTypeName = "ConfigMgr";

    CfgConstant constants;
    CfgLanguage languages;
    CfgCheckPoint checkPoints;
    CfgGameLevel gameLevels;
    // Has no lookup method here; callers walk its mDataList themselves.
    CfgGameLevelBatch levelBatches;
    // Shares its type with gameLevels but is filled from "CfgGameSpecialLevel", as cardLevels is
    // from "CfgGameCardLevel". A levelID is searched for in one table only, so the caller must
    // pick the matching Find method.
    CfgGameLevel specialLevels;
    CfgGameLevel cardLevels;
    CfgBox boxes;
    // Filled from "CfgBoxTech" through the same wrapper as boxes.
    CfgBox boxTeches;
    CfgBoxCard boxCards;
    CfgSkill skills;
    CfgTower towers;
    CfgTimeItem timeItems;
    CfgNumberOfItem numberOfItems;
    CfgToolCard toolCards;
    CfgCurrency currencies;
    CfgTechnologyStatic technologies;
    CfgStore storeItems;
    CfgEnemy enemies;
    CfgTechnologySlot techSlots;
    CfgActivity activities;
    CfgDailyTask dailyTasks;
    CfgDailyAward dailyAwards;
    CfgAchievement achievements;

    // Reads every table from the world's data, once; later calls return at once.
    void Load();
    // True once Load has run to its end, even if some tables failed; failedTables() tells whether
    // the data is complete.
    [[nodiscard]] bool HasLoaded() const { return hasLoaded; }
    // Resource names of the tables that failed in Load, in load order.
    [[nodiscard]] const std::vector<std::string>& failedTables() const { return failedTables_; }

    // Returns true only for "OnCreateInstance", the one message handled here, and false for the
    // rest. `arg` is not used.
    bool OnMessage(std::string_view name, std::string_view arg) override;

    [[nodiscard]] const ConstantData* FindConstant(std::string_view id) const {
        return constants.mDataMap.Find(id);
    }
    // The number is an item id, not the number of a TOWER_TYPE: FindTower(3) looks for the key
    // "3". A TOWER_TYPE argument picks the overload below, which compares the converted type
    // instead.
    [[nodiscard]] const TowerData* FindTower(int id) const { return towers.mDataMap.Find(id); }
    [[nodiscard]] const TowerData* FindTower(TOWER_TYPE type) const;
    [[nodiscard]] const EnemyData* FindEnemy(EnemyType type) const;
    [[nodiscard]] const SkillData* FindSkill(int id) const { return skills.mDataMap.Find(id); }
    [[nodiscard]] const TimeItemData* FindTimeItem(int id) const { return timeItems.mDataMap.Find(id); }
    [[nodiscard]] const NumberOfItemData* FindNumberOfItem(int id) const {
        return numberOfItems.mDataMap.Find(id);
    }
    [[nodiscard]] const ToolCardData* FindToolCard(int id) const { return toolCards.mDataMap.Find(id); }
    [[nodiscard]] const CurrencyData* FindCurrency(int id) const { return currencies.mDataMap.Find(id); }
    [[nodiscard]] const TechnologyStaticData* FindTechnology(int id) const {
        return technologies.mDataMap.Find(id);
    }
    [[nodiscard]] const StoreData* FindStoreItem(int id) const { return storeItems.mDataMap.Find(id); }
    [[nodiscard]] const TechnologySlotData* FindTechSlot(int id) const { return techSlots.mDataMap.Find(id); }
    [[nodiscard]] const ActivityData* FindActivity(int id) const { return activities.mDataMap.Find(id); }
    [[nodiscard]] const DailyTaskData* FindDailyTask(int id) const { return dailyTasks.mDataMap.Find(id); }
    [[nodiscard]] const DailyAwardData* FindDailyAward(int id) const { return dailyAwards.mDataMap.Find(id); }
    [[nodiscard]] const AchievementData* FindAchievement(int id) const {
        return achievements.mDataMap.Find(id);
    }
    [[nodiscard]] const BoxData* FindBox(int id) const { return boxes.mDataMap.Find(id); }
    // Returns the same record type as FindBox but searches the other table, so the compiler cannot
    // catch a mix-up of the two.
    [[nodiscard]] const BoxData* FindBoxTech(int id) const { return boxTeches.mDataMap.Find(id); }
    [[nodiscard]] const BoxCardData* FindBoxCard(BoxType type) const;
    // First record with this levelID.
    [[nodiscard]] const GameLevelData* FindGameLevel(int levelID) const;
    [[nodiscard]] const GameLevelData* FindSpecialLevel(int levelID) const;
    [[nodiscard]] const GameLevelData* FindCardLevel(int levelID) const;
    // Matches the chapter number exactly; a chapter without a record of its own gives nullptr, not
    // the nearest one.
    [[nodiscard]] const CheckPointData* FindCheckPoint(int chapter) const;

  private:
    // Defined in ConfigMgr.cpp, where Load makes the calls that instantiate it.
    template <class T>
    void LoadTable(T& field, std::string_view typeName = {});

    bool hasLoaded = false;
    std::vector<std::string> failedTables_;
};

}  // namespace game

/*
 * Fills the manager's tables one after another and answers the lookups that cannot go through a
 * table's text key. Load hands each field to LoadTable, which either moves in the parsed table or
 * leaves an empty one and notes its resource name. The lookups by enumeration value, level or
 * chapter then walk the records in file order and return the first match. The pointers they return
 * lead into the tables themselves.
 */
#include "foundation/config/ConfigMgr.h"

#include <algorithm>

#include "foundation/config/ConfigLoader.h"

namespace game {

namespace {

const GameLevelData* FindLevel(const CfgGameLevel& table, int levelID) {
    auto it = std::find_if(table.mDataList.begin(), table.mDataList.end(),
                           [levelID](const GameLevelData& d) { return d.levelID == levelID; });
    return it == table.mDataList.end() ? nullptr : &*it;
}

}  // namespace

// T comes from the field, so `typeName` is needed only where a wrapper reads a second file:
// without "CfgBoxTech", boxTeches would be filled from "CfgBox".
template <class T>
void ConfigMgr::LoadTable(T& field, std::string_view typeName) {
    if (std::optional<T> table = LoadJsonConfig<T>(world(), typeName)) {
        field = std::move(*table);
        return;
    }
    field = T{};
    // Built by the same function the loader uses, so a failed boxTeches is listed as "CfgBoxTech",
    // while the load error is logged under "CfgBox".
    failedTables_.push_back(ConfigResourceName(T::kTypeName, typeName));
}

void ConfigMgr::Load() {
    if (hasLoaded) return;
    failedTables_.clear();
    LoadTable(constants);
    LoadTable(languages);
    LoadTable(checkPoints);
    LoadTable(gameLevels);
    LoadTable(levelBatches);
    LoadTable(specialLevels, "CfgGameSpecialLevel");
    LoadTable(cardLevels, "CfgGameCardLevel");
    LoadTable(boxes);
    LoadTable(boxTeches, "CfgBoxTech");
    LoadTable(boxCards);
    LoadTable(skills);
    LoadTable(towers);
    LoadTable(timeItems);
    LoadTable(numberOfItems);
    LoadTable(toolCards);
    LoadTable(currencies);
    LoadTable(technologies);
    LoadTable(storeItems);
    LoadTable(enemies);
    LoadTable(techSlots);
    LoadTable(activities);
    LoadTable(dailyTasks);
    LoadTable(dailyAwards);
    LoadTable(achievements);
    // Set even when tables failed, so a failed table is not tried again by a later Load.
    hasLoaded = true;
}

bool ConfigMgr::OnMessage(std::string_view name, std::string_view /*arg*/) {
    if (name != "OnCreateInstance") return false;
    if (!hasLoaded) Load();
    return true;
}

const TowerData* ConfigMgr::FindTower(TOWER_TYPE type) const {
    // The map is keyed by item id text, so a type needs a scan. A tower whose tTypeValue is
    // nullopt equals no type and is passed over.
    for (const auto& [key, tower] : towers.mDataMap)
        if (tower.tTypeValue == type) return &tower;
    return nullptr;
}

const EnemyData* ConfigMgr::FindEnemy(EnemyType type) const {
    for (const EnemyData& enemy : enemies.mDataList)
        if (enemy.eTypeValue == type) return &enemy;
    return nullptr;
}

const BoxCardData* ConfigMgr::FindBoxCard(BoxType type) const {
    for (const BoxCardData& card : boxCards.mDataList)
        if (card.boxTypeValue == type) return &card;
    return nullptr;
}

const GameLevelData* ConfigMgr::FindGameLevel(int levelID) const {
    return FindLevel(gameLevels, levelID);
}
const GameLevelData* ConfigMgr::FindSpecialLevel(int levelID) const {
    return FindLevel(specialLevels, levelID);
}
const GameLevelData* ConfigMgr::FindCardLevel(int levelID) const {
    return FindLevel(cardLevels, levelID);
}

const CheckPointData* ConfigMgr::FindCheckPoint(int chapter) const {
    for (const CheckPointData& point : checkPoints.mDataList)
        if (point.chapter == chapter) return &point;
    return nullptr;
}

}  // namespace game

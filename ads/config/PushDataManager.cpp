/*
 * Keeps the position rules and the unit pools in ordered maps and answers lookups on them.
 * addAdPoolDatas appends units in the order given, and sort then reorders each pool by eCPM, so it
 * has to run after the last append. An index from findAdDetailIndex holds only until the pool is
 * next sorted.
 */
#include "ads/config/PushDataManager.h"

#include <algorithm>

#include "ads/core/AdText.h"

namespace game {

void SortByEcpm(std::vector<AdDetailPtr>& units) {
    std::stable_sort(units.begin(), units.end(), [](const AdDetailPtr& a, const AdDetailPtr& b) {
        return a->mAdUnitECPM > b->mAdUnitECPM;
    });
}

std::optional<AdCoverParam> PushDataManager::findConvertParam(int position) const {
    auto it = mConvertParams.find(position);
    if (it == mConvertParams.end()) return std::nullopt;
    return it->second;
}

void PushDataManager::addAdPoolDatas(AdType poolType, const std::vector<AdDetailPtr>& items,
                                     std::string pos) {
    // Creates the pool even when items is empty; HasData is then true and Pool returns an empty
    // list instead of null.
    auto& list = mAdMap[poolType];
    list.insert(list.end(), items.begin(), items.end());
    mPosControl[poolType] = std::move(pos);
}

std::string PushDataManager::getPosStr(AdType type) const {
    auto it = mPosControl.find(type);
    return it == mPosControl.end() ? std::string() : std::string(TrimText(it->second));
}

std::vector<std::string> PushDataManager::sort() {
    std::vector<std::string> lines;
    for (auto& [pool, units] : mAdMap) {
        SortByEcpm(units);
        std::string line = "广告池[" + std::string(AdTypeName(pool)) + "]的排序为： ";
        for (const AdDetailPtr& unit : units) line += "\n\t" + unit->ToString();
        lines.push_back(std::move(line));
    }
    return lines;
}

AdDetailPtr PushDataManager::findAdDetail(int poolType, std::string_view plat, std::string_view unit) const {
    const std::optional<AdType> pool = AdTypeFromInt(poolType);
    if (!pool) return nullptr;
    const std::vector<AdDetailPtr>* units = Pool(*pool);
    if (units == nullptr) return nullptr;
    for (const AdDetailPtr& detail : *units)
        if (detail->mAdPlat == plat && detail->mAdUnitID == unit) return detail;
    return nullptr;
}

int PushDataManager::findAdDetailIndex(AdType poolType, const AdDetailPtr& item) const {
    const std::vector<AdDetailPtr>* units = Pool(poolType);
    if (units == nullptr) return -1;
    // Compares the shared pointers, so an equal copy of a unit is not found.
    auto it = std::find(units->begin(), units->end(), item);
    return it == units->end() ? -1 : static_cast<int>(it - units->begin());
}

// The pointer leads into the map itself: adding other pools leaves it valid, and later appends or
// sorts show through it.
const std::vector<AdDetailPtr>* PushDataManager::Pool(AdType type) const {
    auto it = mAdMap.find(type);
    return it == mAdMap.end() ? nullptr : &it->second;
}

}  // namespace game

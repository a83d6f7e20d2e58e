/*
 * Tracks where the ad units of a pool stand and decides which to request next. getNextLoadItems
 * only picks units: the caller marks them with AddLoading, and loadResult later takes them out of
 * loadings_, putting a failed one in fails_ for a cool-down, while addReady puts a loaded one in
 * readys_. checkCanLoad reads those three lists and the failure counts, so a unit found in one of
 * them is not requested again. Units are matched by AdDetailPtr equality, not by unit ID.
 */
#include "ads/loaders/ILoader.h"

#include <algorithm>

#include "ads/api/LAdModule.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"

namespace game {

namespace {
// Gives ListOf something to return by reference for a pool with no entry; a local empty vector
// would dangle.
const std::vector<AdDetailPtr> kNone;

// Uses find, not operator[], so that asking about an unknown pool adds no entry and const maps can
// be read. The reference shows later changes to the list.
const std::vector<AdDetailPtr>& ListOf(const AdPoolMap& map, AdType pool) {
    auto it = map.find(pool);
    return it == map.end() ? kNone : it->second;
}

bool Contains(const AdPoolMap& map, AdType pool, const AdDetailPtr& detail) {
    const auto& list = ListOf(map, pool);
    return std::find(list.begin(), list.end(), detail) != list.end();
}

void Remove(AdPoolMap& map, AdType pool, const AdDetailPtr& detail) {
    auto it = map.find(pool);
    if (it != map.end()) std::erase(it->second, detail);
}

std::string UnitLine(const AdDetail& unit) {
    return "[" + unit.mAdPlat + ", " + unit.mAdUnitID + ", " + AdFloatText(unit.mAdUnitECPM) + "]";
}
}  // namespace

const std::vector<AdDetailPtr>& ILoader::Items(AdType poolType) {
    // The test is on the whole map: once something has been copied, a pool missing from it gives
    // an empty list and no new copy is made.
    if (_items.empty()) _items = module_.tables.copyAds();
    return ListOf(_items, poolType);
}

void ILoader::addReady(AdType poolType, const AdDetailPtr& detail) {
    if (!detail || !module_.helper.isPushItemHasPlayTimeToday(*detail)) return;
    // A load reported twice must not make the unit ready twice.
    if (isInReadyList(poolType, detail)) return;
    auto& list = readys_[poolType];
    list.push_back(detail);
    // Sorting after every insertion keeps the order getNextReadyAd relies on, since it just takes
    // the front.
    SortByEcpm(list);
}

bool ILoader::RemoveReady(AdType poolType, const AdDetailPtr& detail) {
    Remove(readys_, poolType, detail);
    // Tells about the units left, not whether this one was found: removing an absent unit still
    // gives true when others are ready.
    return !ListOf(readys_, poolType).empty();
}

void ILoader::AddLoading(AdType poolType, const AdDetailPtr& detail) {
    if (!isInLoadings(poolType, detail)) loadings_[poolType].push_back(detail);
}

// Ends a load attempt. Success clears the unit's failure count and its place in fails_; failure
// adds one to the count and starts the cool-down. The count is keyed by FailKey, without the pool,
// so failures of the same platform and unit ID add up across pools. Making the unit ready is left
// to addReady.
void ILoader::loadResult(bool result, AdType poolType, const AdDetailPtr& detail) {
    if (!detail) return;
    failTimeMap.erase(detail);
    Remove(loadings_, poolType, detail);
    const std::string key = FailKey(*detail);
    const std::string where =
        "[" + std::string(AdTypeName(poolType)) + ", " + std::string(AdTypeName(detail->mAdUnitType)) + "]";
    if (result) {
        LoadFailTimesMap.erase(key);
        module_.loaders.notifyLog(key + ", 加载成功" + where + "， 清除失败次数");
        Remove(fails_, poolType, detail);
        return;
    }
    const int failures = ++LoadFailTimesMap[key];
    module_.loaders.notifyLog(key + ", 加载失败" + where + "， 当前失败次数为: " + std::to_string(failures));
    failTimeMap[detail] = module_.clock().Now().TotalSeconds();
    if (!isInFailList(poolType, detail)) fails_[poolType].push_back(detail);
    // The cool-down takes the unit off the fail list but leaves LoadFailTimesMap alone, so
    // repeated failures still add up to the limit in checkCanLoad. poolType and detail are
    // captured by value because the parameters are gone when the timer fires.
    module_.WaitForMillSeconds(kFailCoolDownMs, [this, poolType, detail] {
        // A success within the cool-down has already taken the unit off the list, and then there
        // is nothing to remove or log.
        if (!isInFailList(poolType, detail)) return;
        module_.loaders.notifyLog("[" + std::string(AdTypeName(detail->mAdUnitType)) + ", " +
                                  detail->mAdUnitID + "]失败30s, 被移除失败列表");
        Remove(fails_, poolType, detail);
    });
}

bool ILoader::isInLoadings(AdType poolType, const AdDetailPtr& detail) const {
    return Contains(loadings_, poolType, detail);
}
bool ILoader::isInFailList(AdType poolType, const AdDetailPtr& detail) const {
    return Contains(fails_, poolType, detail);
}
bool ILoader::isInReadyList(AdType poolType, const AdDetailPtr& detail) const {
    return Contains(readys_, poolType, detail);
}

int ILoader::getLoadFailTimes(const AdDetail& detail) const {
    auto it = LoadFailTimesMap.find(FailKey(detail));
    return it == LoadFailTimesMap.end() ? 0 : it->second;
}

// Gives the clock's seconds at the last failure, or -1 when there is none on record; loadResult
// drops the entry on success.
std::int64_t ILoader::getLastLoadFailTime(const AdDetailPtr& detail) const {
    auto it = failTimeMap.find(detail);
    return it == failTimeMap.end() ? -1 : it->second;
}

const std::vector<AdDetailPtr>& ILoader::Readys(AdType poolType) const {
    return ListOf(readys_, poolType);
}
const std::vector<AdDetailPtr>& ILoader::Loadings(AdType poolType) const {
    return ListOf(loadings_, poolType);
}
const std::vector<AdDetailPtr>& ILoader::Fails(AdType poolType) const {
    return ListOf(fails_, poolType);
}

// Ready and loading units count alike, so requests in flight are not doubled. The 3 is a threshold
// for asking, not a cap: with 1 ready and 1 loading, n is 2 and a batch of 3 may bring the pool to
// 5. OpenScreen and Banner ask only when they have none.
bool Loader_ECPM::NeedCacheNext(AdType poolType) {
    if (Items(poolType).empty()) return false;
    const std::size_t n = Readys(poolType).size() + Loadings(poolType).size();
    if (poolType == AdType::OpenScreen || poolType == AdType::Banner) return n == 0;
    return n < 3;
}

bool Loader_ECPM::checkCanLoad(AdType poolType, const AdDetailPtr& unit) const {
    // Banner units are requested without looking at their plays left today.
    if (poolType != AdType::Banner && !module_.helper.isPushItemHasPlayTimeToday(*unit)) return false;
    if (isInFailList(poolType, unit) || isInLoadings(poolType, unit) || isInReadyList(poolType, unit))
        return false;
    const int limit =
        unit->mAdPlat == "huaweiad" ? 2 : module_.store().GetInt(AdHelper::RetryTimesKey(poolType), 3);
    // With a limit of 3, counts 0 to 2 pass and the third failure stops further requests until a
    // success clears the count.
    return getLoadFailTimes(*unit) < limit;
}

std::vector<AdDetailPtr> Loader_ECPM::getNextLoadItems(AdType poolType) {
    // The stored batch size falls back to 3; at zero or below the loop stops at once and nothing
    // is returned.
    const int batch = module_.store().GetInt(AdHelper::BatchSizeKey(poolType), 3);
    std::vector<AdDetailPtr> out;
    for (const AdDetailPtr& unit : Items(poolType)) {
        if (static_cast<int>(out.size()) >= batch) break;
        if (checkCanLoad(poolType, unit)) out.push_back(unit);
    }
    const std::string pool(AdTypeName(poolType));
    if (out.empty())
        module_.loaders.notifyLog(pool + " 广告池暂时没有可以缓存的广告");
    else
        module_.loaders.notifyLog(pool + " 存在可请求广告 " + out.front()->mAdUnitID);
    return out;
}

AdDetailPtr Loader_ECPM::getNextReadyAd(AdType poolType) {
    const auto& ready = Readys(poolType);
    return ready.empty() ? nullptr : ready.front();
}

// Applies the same test as getNextLoadItems without the batch size, and changes no list.
bool Loader_ECPM::CheckCanLoadAd(AdType poolType) {
    for (const AdDetailPtr& unit : Items(poolType))
        if (checkCanLoad(poolType, unit)) return true;
    return false;
}

void Loader_ECPM::printStatus(AdType poolType) {
    const std::string pool(AdTypeName(poolType));
    const auto& items = Items(poolType);
    if (items.empty()) {
        module_.loaders.notifyLog("广告池 " + pool + "没有广告配置数据");
        return;
    }
    for (int i = 0; i < 3; ++i) module_.loaders.notifyLog("");
    module_.loaders.notifyLog(">>>>>>>>>> 广告池 " + pool + " 的当前状态开始 <<<<<<<<<<");
    // The tests run in order, so a unit both ready and loading is shown as ready.
    for (const AdDetailPtr& unit : items) {
        if (isInReadyList(poolType, unit))
            module_.loaders.notifyLog(UnitLine(*unit) + " 缓存成功");
        else if (isInLoadings(poolType, unit))
            module_.loaders.notifyLog(UnitLine(*unit) + " 缓存中");
        else
            module_.loaders.notifyLog(UnitLine(*unit) + " 失败: " + std::to_string(getLoadFailTimes(*unit)) +
                                      ", 失败列表? " + (isInFailList(poolType, unit) ? "True" : "False"));
    }
    if (Readys(poolType).empty()) module_.loaders.notifyLog("广告池" + pool + "没有加载好的广告位");
    module_.loaders.notifyLog(">>>>>>>>>> 广告池 " + pool + " 的当前状态结束 <<<<<<<<<<");
    for (int i = 0; i < 3; ++i) module_.loaders.notifyLog("");
}

}  // namespace game

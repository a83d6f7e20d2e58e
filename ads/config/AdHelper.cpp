/*
 * Requests the ad configuration text, takes the first source that parses to a JSON object and
 * copies its rules and pools into the module's tables. LoadADConfig sends the request and
 * OnConfigText receives the answer; when no source yields an object, that handler schedules
 * LoadADConfig again. ParseADConfig filters the units, fills the tables, sorts them and only then
 * starts the loaders. The daily play counters sit in the module's key-value store and feed that
 * filter, so a unit that has reached its limit stays out of the pools.
 */
#include "ads/config/AdHelper.h"

#include <exception>

#include "ads/api/LAdModule.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"

namespace game {

void AdHelper::LoadADConfig() {
    // The count rises before each request, so calls one to three ask the device, while the fourth
    // reports "empty" and ends the retry chain.
    if (mAdReloadTimes >= kMaxRequests) {
        module_.log.logE("广告配置重复请求3次， 不再重复请求");
        module_.plat().SendLTLog("AdConfig", AdType::Null, 0, "empty", "");
        return;
    }
    ++mAdReloadTimes;
    module_.log.logI("开始加载广告配置");
    // The callback holds a bare this, so the helper must still exist when the answer arrives.
    module_.plat().GetAdConfig([this](std::string text) { OnConfigText(std::move(text)); });
}

// Only reports: after a failed parse OnConfigText carries on with its next source.
void AdHelper::Fail(const std::string& code, const std::string& message) {
    module_.log.logEAlways(message);
    module_.plat().SendLTLog("AdConfig", AdType::Null, 0, code + message, "");
}

void AdHelper::OnConfigText(std::string text) {
    try {
        module_.log.logI("从服务器获取到广告配置数据: " + text);
        AdConfigDoc doc;
        bool haveDoc = false;
        if (!text.empty()) {
            doc = ParseAdConfigText(text);
            // Only a JSON object replaces the cached copy: a damaged answer must not wipe
            // the last good configuration, which is tried next instead.
            if (doc.isJsonObject) {
                // Stored before status is looked at, so an object whose status is not 1 also
                // becomes the cached copy.
                module_.SetStringFlushed(kCacheKey, text);
                haveDoc = true;
            } else {
                Fail("e1:", "广告配置无法解析: " + doc.jsonError);
            }
        }
        // An empty answer gets here without a report; an unparsable one has already been reported.
        if (!haveDoc) {
            const std::string cached = module_.store().GetString(kCacheKey);
            if (!cached.empty()) {
                module_.log.logI("缓存中读取到配置:" + cached);
                doc = ParseAdConfigText(cached);
                haveDoc = doc.isJsonObject;
                if (!haveDoc) Fail("e1:", "缓存的广告配置无法解析: " + doc.jsonError);
            }
        }
        if (!haveDoc) {
            const std::string local = module_.plat().GetDefaultAdConfig();
            if (!local.empty()) {
                module_.log.logI("本地默认配置:" + local);
                doc = ParseAdConfigText(local);
                haveDoc = doc.isJsonObject;
                if (!haveDoc) Fail("e1:", "本地默认广告配置无法解析: " + doc.jsonError);
            }
        }
        if (!haveDoc) {
            module_.log.logE("没有获取到广告控制参数， 间隔30秒重新请求");
            module_.WaitForMillSeconds(kRetryMs, [this] { LoadADConfig(); });
            return;
        }
        // An object with another status still counts as found: the tables stay as they are and no
        // fallback or retry follows.
        if (doc.usable()) ParseADConfig(doc);
    } catch (const std::exception& e) {
        Fail("e1:", e.what());
    }
}

// On an abort the pools handled earlier remain in the tables, but sorting and loading are not
// started.
bool AdHelper::ParseADConfig(const AdConfigDoc& doc) {
    try {
        for (const AdCoverParam& cover : doc.covers) {
            module_.tables.addConvertItem(cover);
            module_.log.logI(cover.ToString());
        }
        for (const AdPoolConfig& pool : doc.pools) {
            if (!pool.skipLog.empty()) {
                module_.log.logE(pool.skipLog);
                continue;
            }
            const AdType poolType = static_cast<AdType>(pool.poolType);
            // Written before the units are examined, so these two settings persist even if this
            // pool turns out to be aborted.
            module_.SetIntFlushed(RetryTimesKey(poolType), pool.retryTimes);
            module_.SetIntFlushed(BatchSizeKey(poolType), pool.batchSize);
            std::vector<AdDetailPtr> kept;
            // Bounded by units, not unitTexts, because an aborted pool has fewer results than
            // texts; index i matches in both.
            for (std::size_t i = 0; i < pool.units.size(); ++i) {
                module_.log.logI("解析: " + pool.unitTexts[i]);
                const AdUnitParse& unit = pool.units[i];
                if (unit.outcome == AdUnitParse::Outcome::Abort) break;
                if (unit.outcome == AdUnitParse::Outcome::Skip) {
                    module_.log.logE(unit.log);
                    continue;
                }
                const AdDetailPtr& detail = unit.detail;
                if (!module_.plat().HasAdType(detail->mAdPlat, detail->mAdUnitType)) {
                    module_.log.logE("没有实现的广告： [" + detail->mAdPlat + ", " +
                                     std::string(AdTypeName(detail->mAdUnitType)) + "]");
                    continue;
                }
                if (!isPushItemHasPlayTimeToday(*detail)) {
                    module_.log.logI(detail->ToString() + "   ==>已经没有播放的次数了, 不添加到缓存池");
                    continue;
                }
                kept.push_back(detail);
            }
            // The break on Abort leaves only the unit loop; this one leaves the pool loop before
            // the units kept so far are added.
            if (pool.aborted) break;
            module_.tables.addAdPoolDatas(poolType, kept, pool.posControl);
        }
        if (doc.abortError) {
            module_.log.logEAlways("解析广告配置报错: " + *doc.abortError);
            module_.plat().SendLTLog("AdConfig", AdType::Null, 0, "e2:" + *doc.abortError, "");
            return false;
        }
        for (const std::string& line : module_.tables.sort()) module_.log.logI(line);
        module_.loaders.startInit();
        return true;
    } catch (const std::exception& e) {
        module_.log.logEAlways(std::string("解析广告配置报错: ") + e.what());
        module_.plat().SendLTLog("AdConfig", AdType::Null, 0, std::string("e2:") + e.what(), "");
        return false;
    }
}

std::string AdHelper::GetDayKey() const {
    return module_.clock().Now().ToDateString();
}

// The network is not part of the key, so units with the same type, app id and unit id share one
// counter, whichever pool they are in.
std::string AdHelper::GetUniqueKey(const AdDetail& item) const {
    return GetDayKey() + "_pushitem_" + std::string(AdTypeName(item.mAdUnitType)) + "_" + item.mAdAppID +
           "_" + item.mAdUnitID;
}

bool AdHelper::isPushItemHasPlayTimeToday(const AdDetail& item) const {
    // With a limit of 5, a unit with 4 recorded plays passes and one with 5 does not; a limit of 0
    // shuts out even an unplayed unit.
    return GetPushItemAlreadyPlayTimesToday(item) < item.mAdUnitLimit;
}

int AdHelper::GetPushItemAlreadyPlayTimesToday(const AdDetail& item) const {
    return module_.store().GetInt(GetUniqueKey(item), 0);
}

void AdHelper::AddPushItemAlreadyPlayTimesToday(const AdDetail& item) {
    module_.SetIntFlushed(GetUniqueKey(item), GetPushItemAlreadyPlayTimesToday(item) + 1);
}

int AdHelper::GetAdPlayedTimesToDayAtPosition(int position) const {
    return module_.store().GetInt("position_" + std::to_string(position) + "_" + GetDayKey(), 0);
}

void AdHelper::AddAdPlayedTimesToDayAtPosition(int position) {
    // Must build the same key as the getter above, or the count would never be read back.
    module_.SetIntFlushed("position_" + std::to_string(position) + "_" + GetDayKey(),
                          GetAdPlayedTimesToDayAtPosition(position) + 1);
}

}  // namespace game

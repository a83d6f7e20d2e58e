/*
 * Keeps the ad pools filled. startLoad asks the loader for a batch, passes it to the platform and
 * arms a time-out per unit; the answer comes back through OnLoadResult, or OnLoadTimeout counts it
 * as a failure, and both may call startLoad again. When nothing can be loaded, RetryLater tries
 * the pool again after kRetryMs. OnPlayResult counts plays and drops spent units, and OnClose tops
 * the pool up.
 */
#include "ads/loaders/LoaderManager.h"

#include "ads/api/LAdModule.h"
#include "platform/KeyValueStore.h"

namespace game {

namespace {
std::string Triple(const std::string& a, const std::string& b, const std::string& c) {
    return "[" + a + ", " + b + ", " + c + "]";
}
}  // namespace

LoaderManager::LoaderManager(LAdModule& module)
    : module_(module), _loader(std::make_unique<Loader_ECPM>(module)) {}

// LogEvent listeners get every line, even while openLog is off, because only logI applies that
// switch.
void LoaderManager::notifyLog(const std::string& message) {
    LogEvent.Emit(message);
    module_.log.logI(message);
}

void LoaderManager::startInit() {
    // Connecting once matters: a second connection would handle every event twice. The loop below
    // runs on each call, so calling again asks for loads without adding handlers.
    if (!started_) {
        started_ = true;
        loadConnections_.push_back(module_.events.LoadResultEvent.Connect(
            [this](bool result, const EventData& event) { OnLoadResult(result, event); }));
        playConnection_ =
            module_.events.PlayResultEvent.Connect([this](bool result, int position, const EventData& event) {
                OnPlayResult(result, position, event);
            });
        positionConnections_.push_back(module_.events.ShowEvent.Connect(
            [this](int position, const EventData& event) { OnShow(position, event); }));
        positionConnections_.push_back(module_.events.CloseEvent.Connect(
            [this](int position, const EventData& event) { OnClose(position, event); }));
    }
    for (int pool = ToInt(kFirstAdType); pool <= ToInt(kLastAdType); ++pool)
        startLoad(static_cast<AdType>(pool));
}

void LoaderManager::RetryLater(AdType poolType) {
    auto it = retryTimers_.find(poolType);
    if (it != retryTimers_.end()) return;
    retryTimers_[poolType] = module_.WaitForMillSeconds(kRetryMs, [this, poolType] {
        // The entry must go before startLoad runs: if there is still nothing to load, startLoad
        // calls RetryLater, which would find the old entry and set no new timer.
        retryTimers_.erase(poolType);
        startLoad(poolType);
    });
}

// Does nothing when the pool has enough units, so callers may call it freely. An empty pick leads
// to a retry; otherwise the whole batch goes to the platform in one call.
void LoaderManager::startLoad(AdType poolType) {
    const std::string pool(AdTypeName(poolType));
    notifyLog("开始加载广告池: " + pool);
    ILoader& loader = mLoader();
    if (!loader.NeedCacheNext(poolType)) {
        notifyLog("当前不需要再缓存广告， 本次请求终止[" + pool + "]");
        return;
    }
    std::vector<AdDetailPtr> items = loader.getNextLoadItems(poolType);
    if (items.empty()) {
        notifyLog("当前没有可以缓存的广告版位， 本次请求终止[" + pool + "]， 等1分钟之后进行重新尝试");
        RetryLater(poolType);
        return;
    }
    for (const AdDetailPtr& unit : items) LoadAdEvent.Emit(poolType, *unit);
    module_.plat().LoadAd(poolType, items);
    // Marking the units as loading keeps checkCanLoad from picking them again while the request
    // runs, and makes NeedCacheNext count them.
    for (const AdDetailPtr& unit : items) {
        loader.AddLoading(poolType, unit);
        auto running = loadTimeoutTimers.find(unit->mAdUnitID);
        // A timer still listed for this unit ID is stopped first; overwriting its id would leave
        // it running with no way to cancel it.
        if (running != loadTimeoutTimers.end()) module_.StopTimer(running->second);
        loadTimeoutTimers[unit->mAdUnitID] = module_.WaitForMillSeconds(
            kLoadTimeoutMs, [this, poolType, unit] { OnLoadTimeout(poolType, unit); });
    }
}

// Treats silence as a failed load. loadResult puts the unit on the fail list before startLoad
// runs, so the next pick passes over it and goes on to other units.
void LoaderManager::OnLoadTimeout(AdType poolType, const AdDetailPtr& unit) {
    notifyLog(Triple(unit->mAdPlat, std::string(AdTypeName(unit->mAdUnitType)), unit->mAdUnitID) +
              " 加载超时， 尝试下一家加载");
    loadTimeoutTimers.erase(unit->mAdUnitID);
    mLoader().loadResult(false, poolType, unit);
    startLoad(poolType);
}

// Records the result, then decides on a refill. Both addReady and loadResult must come before
// NeedCacheNext, which counts the ready and loading lists they change. A success arriving after
// the time-out is still accepted: nothing here requires the unit to be in the loading list.
void LoaderManager::OnLoadResult(bool result, const EventData& event) {
    const std::optional<AdType> maybePool = AdTypeFromInt(event.poolType);
    if (!maybePool) {
        module_.log.logEAlways("ad load event for an unknown pool " + std::to_string(event.poolType) +
                               " ignored");
        return;
    }
    const AdType poolType = *maybePool;
    const std::string pool(AdTypeName(poolType));
    const std::string name = InternalHelper::getAdName(poolType);
    ILoader& loader = mLoader();
    // The tables may not know the unit. Such an event is logged through the else branch whatever
    // its result and changes no list, but the refill check still runs.
    AdDetailPtr unit = module_.tables.findAdDetail(event.poolType, event.channel, event.unit);
    if (result && unit) {
        loader.addReady(poolType, unit);
        const std::string firstHit = name + "_FirstHit";
        // Reports the first hit once per pool name: the stored flag is set before sending, so
        // later successes skip it. The value sent is the unit's index in the pool.
        if (module_.store().GetInt(firstHit, 0) == 0) {
            module_.SetIntFlushed(firstHit, 1);
            module_.plat().SendFirebaseLog(firstHit,
                                           std::to_string(module_.tables.findAdDetailIndex(poolType, unit)));
        }
        if (poolType == AdType::Banner)
            module_.banner.onBannerLoaded();
        else
            module_.plat().SendLTLog(event.channel, poolType, 0, "loaded", event.unit);
    } else {
        // Failure details are joined as code and message: code 3 with "no fill" gives "3_no fill".
        module_.plat().SendLTLog(event.channel, poolType, 0, std::to_string(event.code) + "_" + event.message,
                                 event.unit);
    }
    if (unit) {
        auto running = loadTimeoutTimers.find(unit->mAdUnitID);
        if (running != loadTimeoutTimers.end()) {
            notifyLog(Triple(unit->mAdPlat, std::string(AdTypeName(unit->mAdUnitType)), unit->mAdUnitID) +
                      ", 加载结果" + (result ? "True" : "False") + " 取消加载超时等待");
            // The result has come, so the time-out must not fire later and count a failure for the
            // same load.
            module_.StopTimer(running->second);
            loadTimeoutTimers.erase(running);
        }
    }
    loader.loadResult(result, poolType, unit);
    if (poolType == AdType::OpenScreen) {
        notifyLog("开屏广告不尝试重新加载");
    } else if (loader.NeedCacheNext(poolType)) {
        if (loader.CheckCanLoadAd(poolType)) {
            startLoad(poolType);
        } else {
            notifyLog("当前没有可以加载的广告， 等1分钟之后进行重新尝试");
            // A direct startLoad finds no loadable unit either and so reaches RetryLater by
            // itself.
            if (event.channel == "huaweiad")
                startLoad(poolType);
            else
                RetryLater(poolType);
        }
    } else {
        notifyLog("广告池" + pool + ", 不需要加载广告");
    }
    loader.printStatus(poolType);
}

// Reports the outcome and updates the play counts. A success for a unit missing from the tables is
// not reported, while a failure is. With isCN() false, a unit that is not a banner leaves the
// ready list here; with it true, InternalHelper::Play has already removed it after ShowAd.
void LoaderManager::OnPlayResult(bool result, int position, const EventData& event) {
    const std::optional<AdType> maybePool = AdTypeFromInt(event.poolType);
    if (!maybePool) return;
    const AdType poolType = *maybePool;
    const std::string name = InternalHelper::getAdName(poolType);
    AdDetailPtr unit = module_.tables.findAdDetail(event.poolType, event.channel, event.unit);
    IPlat& plat = module_.plat();
    if (result && unit) {
        plat.SendFirebaseLog(name + "PlaySuccess", event.channel);
        plat.SendFirebaseLog(name + "PlaySuccess_" + event.channel, "");
        plat.SendFacebookLog(name + "PlaySuccess", event.channel);
        plat.SendLTLog(event.channel, poolType, position, "1", event.unit);
        module_.video.checkIsVideoLiker(event.channel, poolType);
    } else if (!result) {
        plat.SendFirebaseLog(name + "PlayFail", event.channel);
        plat.SendFirebaseLog(name + "PlayFail_" + event.channel, "");
        plat.SendFacebookLog(name + "PlayFail", event.channel);
        plat.SendLTLog(event.channel, poolType, position, std::to_string(event.code) + "_" + event.message,
                       event.unit);
    }
    if (unit) {
        // Only a successful play uses up a daily allowance, one for the position and one for the
        // unit.
        if (result) {
            module_.helper.AddAdPlayedTimesToDayAtPosition(position);
            module_.helper.AddPushItemAlreadyPlayTimesToday(*unit);
        }
        // A shown unit is spent whatever the outcome: keeping it ready would replay it.
        if (!module_.isCN() && poolType != AdType::Banner) mLoader().RemoveReady(poolType, unit);
        notifyLog("[" + std::string(AdTypeName(poolType)) + ", " + unit->mAdPlat + ", " + unit->mAdUnitID +
                  ", " + AdFloatText(unit->mAdUnitECPM) + "] 播放成功, 已播放次数为: " +
                  std::to_string(module_.helper.GetPushItemAlreadyPlayTimesToday(*unit)) + " / " +
                  std::to_string(unit->mAdUnitLimit));
    }
    mLoader().printStatus(poolType);
}

// Only logs the show; counts and lists change when the play result arrives.
void LoaderManager::OnShow(int position, const EventData& event) {
    const std::optional<AdType> poolType = AdTypeFromInt(event.poolType);
    if (!poolType) return;
    module_.plat().SendLTLog(event.channel, *poolType, position, InternalHelper::getAdName(*poolType),
                             event.unit);
}

// Refills when the pool is below its threshold. OpenScreen is left out, as it is in OnLoadResult.
void LoaderManager::OnClose(int, const EventData& event) {
    const std::optional<AdType> poolType = AdTypeFromInt(event.poolType);
    if (!poolType || *poolType == AdType::OpenScreen) return;
    if (mLoader().NeedCacheNext(*poolType)) startLoad(*poolType);
}

}  // namespace game

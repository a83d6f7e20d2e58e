/*
 * Decides whether an ad may be shown, shows it, and gives the caller the outcome. showAd runs the
 * checks in a fixed order and hands over to Play, which takes the best ready unit, stores the
 * callback in callMap under the unit's key and calls the platform. The play event then reaches
 * OnPlayResult, which finds the callback by the same key and answers it. Refusals and errors are
 * answered inside showAd, and OneShotResult keeps an answer from being given twice.
 */
#include "ads/play/InternalHelper.h"

#include <exception>

#include "ads/api/LAdModule.h"
#include "ads/core/AdText.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/KeyValueStore.h"
#include "platform/Random.h"

namespace game {

void OneShotResult::operator()(bool result) const {
    if (!fn_ || !*fn_) return;
    // The function is moved out and the slot emptied before the call, so a callback that leads
    // back here finds nothing to run. The explicit nullptr is needed because a moved-from
    // std::function is left in an unspecified state.
    auto fn = std::move(*fn_);
    *fn_ = nullptr;
    fn(result);
}

// Both sides of a show depend on this key: Play stores under it, and OnPlayResult and
// TakeAwaitedResult look it up. It includes the unit's type, unlike the key of PosMap.
std::string InternalHelper::getAdDetailKey(const AdDetail& detail) {
    return detail.mAdPlat + "_" + std::string(AdTypeName(detail.mAdUnitType)) + "_" + detail.mAdUnitID;
}

// These strings are parts of event names and store keys, such as "VideoRequest",
// "VideoPlaySuccess" and "Video_FirstHit". Changing one renames the events and makes the first hit
// count as new.
std::string InternalHelper::getAdName(AdType type) {
    switch (type) {
        case AdType::AD:
            return "ScreenAd";
        case AdType::Video:
            return "Video";
        case AdType::Banner:
            return "Banner";
        case AdType::ScreenVideo:
            return "ScreenVideo";
        case AdType::NativeModel:
            return "NativeModel";
        case AdType::NatveRendering:
            return "NativeRender";
        case AdType::OpenScreen:
            return "OpenAd";
        default:
            return "unkown";
    }
}

// Gives the position of the unit's latest show, or 0 if Play has not recorded one. The key must be
// built as Play builds it.
int InternalHelper::getPos(const std::string& plat, const std::string& unit) const {
    auto it = PosMap.find(plat + "_" + unit);
    return it == PosMap.end() ? 0 : it->second;
}

bool InternalHelper::VIP() const {
    return module_.store().GetInt(kVipKey, 0) == 1;
}

void InternalHelper::SetVIP(bool vip) {
    module_.SetIntFlushed(kVipKey, vip ? 1 : 0);
}

bool InternalHelper::IsPlaying(AdType poolType) const {
    auto it = playStatusMap.find(poolType);
    return it != playStatusMap.end() && it->second;
}

void InternalHelper::init() {
    // Connected before the editor() return, so that callbacks are answered in that mode too.
    playConnection_ = module_.events.PlayResultEvent.Connect(
        [this](bool result, int position, const EventData& event) { OnPlayResult(result, position, event); });
    if (module_.editor()) return;
    engine::World& world = module_.world();
    engine::GameObject* receiver = world.FindByName(LoadEvents::kObjectName);
    // An existing object is reused only if it carries LoadEvents. The name given to
    // setEventObjName below must match this object's name.
    if (receiver == nullptr || receiver->GetComponent<LoadEvents>() == nullptr) {
        receiver = &world.CreateObject(std::string(LoadEvents::kObjectName));
        world.DontDestroyOnLoad(*receiver);
        receiver->AddComponent<LoadEvents>();
    }
    module_.plat().setEventObjName(std::string(LoadEvents::kObjectName));
    module_.helper.LoadADConfig();
    // Takes the VIP state from the platform once and then relies on the stored value. The flag is
    // written after SetVIP, so if the query throws, the next init tries again.
    if (module_.store().GetInt(kVipFixKey, 0) == 0) {
        SetVIP(module_.plat().CheckIsVIP());
        module_.SetIntFlushed(kVipFixKey, 1);
    }
}

// Checks in order: configuration, a show in progress, the position's daily maximum, VIP, missing
// rules and the random draw; the first that refuses sets the status. VIP, the rules requirement
// and the draw concern only the AD pool. PLAYING is also returned when another show is in
// progress, but then the callback has already been given false.
AdStatus InternalHelper::showAd(int position, AdType poolType, const AdShowExtras& extras,
                                std::function<void(bool)> callback) {
    const OneShotResult answer(std::move(callback));
    AdStatus status = AdStatus::ERROR;
    std::string action;
    std::string plat;
    try {
        const std::optional<AdCoverParam> rules = module_.tables.findConvertParam(position);
        if (!module_.tables.HasData()) {
            answer(false);
            status = AdStatus::NO_CONFIG;
            action = "no_data";
        } else if (IsPlaying(poolType)) {
            answer(false);
            status = AdStatus::PLAYING;
            action = "playing";
        } else if (const int plays = module_.helper.GetAdPlayedTimesToDayAtPosition(position);
                   rules && plays >= rules->maxPlayTimeOneDay) {
            // At a maximum of 5, a position with 5 plays is refused. A position without rules
            // skips this cap, and pools other than AD can still play there.
            module_.log.logI("位置" + std::to_string(position) + " 今日播放次数已超过上限" +
                             std::to_string(plays) + " / " + std::to_string(rules->maxPlayTimeOneDay) +
                             "， 不播放广告");
            answer(false);
            status = AdStatus::PALY_TIMES_LIMIT;
            action = "limit";
        } else if (poolType == AdType::AD && VIP()) {
            answer(false);
            status = AdStatus::VIP;
            action = "vip";
        } else if (poolType == AdType::AD && !rules) {
            module_.log.logI("位置" + std::to_string(position) + " 没有配置高级选项， 不播放插屏");
            answer(false);
            status = AdStatus::NO_ADVANCE;
            action = "no_advance";
        } else {
            bool drawPassed = true;
            if (poolType == AdType::AD) {
                const int r = module_.random().RandomInt(1, 101);
                const std::string seen = "位置" + std::to_string(position) + " 今日已播放" +
                                         std::to_string(plays) + " / " +
                                         std::to_string(rules->maxPlayTimeOneDay) + "次， ";
                // A rate of 30 passes draws up to and including 30 and refuses 31. rules is set
                // here, because the branch above has turned away AD requests without it.
                drawPassed = rules->mPushRate >= r;
                if (drawPassed) {
                    module_.log.logI(seen + "概率通过" + std::to_string(r) + " -> " +
                                     std::to_string(rules->mPushRate) + ", 播放插屏");
                } else {
                    module_.log.logI(seen + "概率控制不播放插屏" + std::to_string(r) + " -> " +
                                     std::to_string(rules->mPushRate));
                    answer(false);
                    status = AdStatus::RATE_SKIP;
                    action = "no_rate";
                }
            }
            // Play fills plat with the chosen unit's platform for the report; for requests refused
            // earlier it stays empty.
            if (drawPassed) status = Play(position, poolType, extras, answer, plat);
            if (drawPassed) action = status == AdStatus::NO_READY ? "no_ready" : "play";
        }
    } catch (const std::exception& e) {
        module_.log.logEAlways(std::string("showAd failed: ") + e.what());
        status = AdStatus::ERROR;
        action = "error";
    }
    // A refused or failed request is answered now: the caller waits for exactly one answer.
    if (status != AdStatus::PLAYING && !answer.Answered()) answer(false);
    // Has its own try so that a failure in reporting cannot change the status or reach the caller.
    try {
        Report(poolType, position, action, plat);
    } catch (const std::exception& e) {
        module_.log.logEAlways(std::string("showAd report failed: ") + e.what());
    }
    return status;
}

// Registers everything about the show before calling ShowAd, so that a result delivered during
// that call would already find its callback. Returns NO_READY with the callback answered, or
// PLAYING with the answer still to come.
AdStatus InternalHelper::Play(int position, AdType poolType, const AdShowExtras& extras,
                              const OneShotResult& callback, std::string& plat) {
    AdDetailPtr unit = module_.loaders.getReadyAd(poolType);
    if (!unit) {
        callback(false);
        module_.log.logI("no ready");
        return AdStatus::NO_READY;
    }
    plat = unit->mAdPlat;
    const std::string key = getAdDetailKey(*unit);
    auto pending = callMap.find(key);
    if (pending != callMap.end()) {
        // The earlier caller of this unit would otherwise wait for ever.
        module_.log.logEAlways("showAd: a new show of " + key + " answers the pending request false");
        // Copied out and erased before the call, because the callback may start another show and
        // change callMap.
        OneShotResult earlier = pending->second;
        callMap.erase(pending);
        earlier(false);
    }
    callMap[key] = callback;
    awaitingResult_.insert(key);
    PosMap[unit->mAdPlat + "_" + unit->mAdUnitID] = position;
    // The extras are written into the unit itself. Only one group is set, so the other fields keep
    // the values of an earlier show.
    if (extras.floatIcon) {
        unit->offsetX = extras.offsetX;
        unit->offsetY = extras.offsetY;
    } else {
        unit->bottom = extras.bottom;
        unit->bgColor = extras.bgColor;
    }
    if (poolType == AdType::Banner) module_.banner.doCheckReplace(unit);
    // Blocks further shows of this pool. The timer ends the block after kPlayingWindowMs; the play
    // result does not clear it.
    playStatusMap[poolType] = true;
    module_.WaitForMillSeconds(kPlayingWindowMs, [this, poolType] { playStatusMap[poolType] = false; });
    try {
        module_.plat().ShowAd(position, poolType, *unit);
    } catch (...) {
        // Takes back the pending entries, since no result is expected for a show that failed to
        // start. The rethrow reaches showAd, which answers false and returns ERROR.
        callMap.erase(key);
        awaitingResult_.erase(key);
        throw;
    }
    // With isCN() true the unit is spent as soon as it is shown; otherwise
    // LoaderManager::OnPlayResult removes it.
    if (module_.isCN() && poolType != AdType::Banner) module_.loaders.removeReady(poolType, unit);
    return AdStatus::PLAYING;
}

// Facebook and Firebase get every request, while SendLTLog is thinned out: "no_data" and
// "no_advance" are left out, and after a sent "playing" or "no_ready" a request within a second of
// the pool's previous one is dropped.
void InternalHelper::Report(AdType poolType, int position, const std::string& action,
                            const std::string& plat) {
    const std::string name = getAdName(poolType) + "Request";
    module_.plat().SendFacebookLog(name, action);
    module_.plat().SendFirebaseLog(name, action);
    const std::int64_t now = module_.SecondsSinceStart();
    bool send = true;
    if (action == "no_data" || action == "no_advance") {
        send = false;
    } else if (lastSendAction == "playing" || lastSendAction == "no_ready") {
        auto previous = playResultLogMap.find(poolType);
        // With the previous request at second 100, one at 101 is dropped and one at 102 is sent.
        send = previous == playResultLogMap.end() || now - previous->second > 1;
    }
    // Updated for dropped requests as well, so a steady run one second apart stays silent.
    // lastSendAction changes only on a send.
    playResultLogMap[poolType] = now;
    if (!send) return;
    lastSendAction = action;
    module_.plat().SendLTLog(plat, poolType, position, name, action);
}

// Looks up the unit without reserving it. Unlike showAd, it makes no VIP check, no check for a
// running show and no random draw, so showAd may still refuse.
AdDetailPtr InternalHelper::getNextPlayAd(int position, AdType poolType) {
    if (poolType == AdType::AD) {
        const std::optional<AdCoverParam> rules = module_.tables.findConvertParam(position);
        if (!rules) {
            module_.log.logI("位置" + std::to_string(position) + " 没有配置高级选项， 不播放插屏");
            return nullptr;
        }
        const int plays = module_.helper.GetAdPlayedTimesToDayAtPosition(position);
        if (plays >= rules->maxPlayTimeOneDay) {
            module_.log.logI("位置" + std::to_string(position) + " 今日播放次数已超过上限" +
                             std::to_string(plays) + " / " + std::to_string(rules->maxPlayTimeOneDay) +
                             "， 不播放插屏");
            return nullptr;
        }
    }
    return module_.loaders.getReadyAd(poolType);
}

// Answers from the configured units and daily counts, not from what is loaded: true does not mean
// that an ad is ready.
bool InternalHelper::checkCanPlayToday(int pos, AdType poolType) const {
    const std::vector<AdDetailPtr>* units = module_.tables.Pool(poolType);
    if (units == nullptr || units->empty()) return false;
    if (poolType == AdType::AD) {
        const std::optional<AdCoverParam> rules = module_.tables.findConvertParam(pos);
        if (!rules || module_.helper.GetAdPlayedTimesToDayAtPosition(pos) >= rules->maxPlayTimeOneDay)
            return false;
    }
    for (const AdDetailPtr& unit : *units)
        if (module_.helper.isPushItemHasPlayTimeToday(*unit)) return true;
    return false;
}

// An empty string or "all" allows every position and "none" allows none; otherwise it is a
// comma-separated list. With "3,7", position 7 is allowed and 5 is not.
bool InternalHelper::checkCanShowAdEnter(AdType type, int pos) const {
    const std::string control = module_.tables.getPosStr(type);
    if (control.empty() || control == "all") return true;
    if (control == "none") return false;
    for (std::string_view item : SplitText(control, ','))
        if (ParseIntText(item).value_or(0) == pos) return true;
    return false;
}

std::string InternalHelper::getDisplayPosInfo(AdType type) const {
    const std::string control = module_.tables.getPosStr(type);
    platform::Json positions = platform::Json::array();
    if (!control.empty()) {
        for (std::string_view item : SplitText(control, ',')) {
            // Positive positions are negated and the rest kept: "3,7" gives -3 and -7. An item
            // that does not parse becomes 0.
            const int value = ParseIntText(item).value_or(0);
            positions.push_back(value > 0 ? -value : value);
        }
    }
    return platform::DumpJson(positions);
}

bool InternalHelper::TakeAwaitedResult(const EventData& event) {
    AdDetailPtr unit = module_.tables.findAdDetail(event.poolType, event.channel, event.unit);
    if (!unit) return false;
    // Erasing is the test: the first call for a shown unit gives true, and a repeat gives false
    // until Play registers the unit again.
    return awaitingResult_.erase(getAdDetailKey(*unit)) > 0;
}

void InternalHelper::OnPlayResult(bool result, int, const EventData& event) {
    module_.log.logI("播放成功: " + event.unit);
    AdDetailPtr unit = module_.tables.findAdDetail(event.poolType, event.channel, event.unit);
    if (!unit) return;
    auto pending = callMap.find(getAdDetailKey(*unit));
    if (pending == callMap.end()) return;
    // The entry is erased before the callback runs. The callback may show the same unit again, and
    // erasing afterwards would remove that new request.
    OneShotResult callback = pending->second;
    callMap.erase(pending);
    callback(result);
}

}  // namespace game

/*
 * Passes the game's requests to the platform SDK and turns the answers into callbacks. ShowADS
 * pauses the game, stores the request in pending_ and asks the SDK; the answer, or Update once the
 * deadline has passed, ends in FinishAd, which removes the request, settles the count and the
 * pause, and calls back. NoteAdShowing and NoteAdClosed only adjust how long a request may wait.
 * Starting an advertisement, purchase, redeem code or restore runs InitSDK first, so these work
 * even before Init.
 */
#include "services/SDKManager.h"

#include <algorithm>

#include "ads/api/LAdsAPI.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Backend.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "sdk/KorvoSDK.h"
#include "sdk/QavPayConfig.h"
#include "services/SDKManagerImp.h"
#include "services/ServerRewardCheck.h"

namespace game {

void SDKManager::Load(engine::ComponentReader& reader) {
    adsVideoNum = reader.IntList("adsVideoNum");
    isTest = reader.Bool("isTest", false);
    sdkTest = reader.Bool("sdkTest", false);
    reedomStr = reader.String("reedomStr");
#ifdef NDEBUG
    if (isTest || sdkTest) platform::LogWarning("SDKManager: test switches are ignored in release builds");
#endif
}

void SDKManager::Init() {
    InitSDK();
}

void SDKManager::InitSDK() {
    if (isInit) return;
    // Set before the work below, so a nested call made during start-up returns at once and nothing
    // is connected twice.
    isInit = true;
    if (sdkTest) KorvoSDK::SetTest(true);
    showingConnection_ = LAdsAPI::ConnectShowing([this](int pos, AdType) { NoteAdShowing(pos); });
    closedConnection_ = LAdsAPI::ConnectClosed([this](int pos, AdType) { NoteAdClosed(pos); });
    KorvoSDK::Init(std::make_unique<SDKManagerImp>(world()));
    // The store the game handed over pays missed orders; without one they wait.
    if (IChargeDelivery* delivery = IChargeDelivery::Of(world())) SetChargeDelivery(delivery);
    // Orders paid for but never delivered: the SDK keeps those reported before this moment.
    missedOrderConnection_ = KorvoSDK::OnKorvoMissOrderEvent(
        [this](const std::string& text) { missedOrders_.OnMissedOrder(text); });
}

void SDKManager::RestorePurchases() {
    InitSDK();
    platform::LogInfo("RestorePurchases");
    KorvoSDK::RestorePurchases();
}

// Ask this rather than reading isTest: in a release build the field may be true while the answer
// stays false.
bool SDKManager::TestMode() const {
#ifdef NDEBUG
    return false;
#else
    return isTest;
#endif
}

// A set pauseSound replaces the audio back end completely; with neither of them the call does
// nothing.
void SDKManager::SetSoundPaused(bool paused) {
    if (pauseSound) {
        pauseSound(paused);
        return;
    }
    if (engine::AudioBackend* audio = world().audio()) audio->PauseAll(paused);
}

void SDKManager::PauseGame() {
    // A request made while another plays keeps the time scale of the first.
    if (!pending_.empty()) return;
    SetSoundPaused(true);
    // Must be read before the scale is set to 0, or FinishAd would have only 0 to put back.
    curTimeScale = world().time().timeScale;
    world().SetTimeScale(0);
}

void SDKManager::ShowADS(int pos, ResultCallback _callback) {
    InitSDK();
    // Answers are matched by this id and not by placement, since two requests for one placement
    // can wait at the same time.
    const int id = nextRequest_++;
    // Has to come before push_back: PauseGame takes an empty pending_ as the sign that no other
    // request is running.
    PauseGame();
    pending_.push_back({id, pos, std::move(_callback), world().time().unscaledTime + kAdTimeoutSeconds});
    // The result is given at once, so the callback runs before ShowADS returns.
    if (TestMode()) {
        FinishAd(id, true);
        return;
    }
    // A weak copy does not keep the token alive, so it expires with the manager. The answer must
    // test it before touching `this`.
    std::weak_ptr<int> alive = alive_;
    KorvoSDK::ShowAdAndVideo(pos, [this, alive, id](bool flag, PushType, AdPlayResultCode, int) {
        if (alive.expired()) {
            platform::LogWarning("ShowADS: an answer arrived after the services manager was gone; ignored");
            return;
        }
        FinishAd(id, flag);
    });
}

void SDKManager::FinishAd(int requestId, bool flag) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [requestId](const PendingAd& a) { return a.id == requestId; });
    if (it == pending_.end()) {
        platform::LogWarning("ShowADS: request " + std::to_string(requestId) +
                             " already has its result; a later answer (" + (flag ? "true" : "false") +
                             ") is ignored");
        return;
    }
    // Taken out of the list before anything else runs: a repeated answer then finds no entry, and
    // the callback may call ShowADS and grow pending_ without disturbing this request.
    PendingAd ad = std::move(*it);
    pending_.erase(it);
    const bool last = pending_.empty();
    if (last) SetSoundPaused(false);
    // Only a watched placement below 0 uses up a view and is announced; placements of 0 and above
    // skip both.
    if (flag && ad.pos < 0) {
        SetADSNum(ad.pos, -1);
        SetTaskAndAchieve(static_cast<VideoADSType>(ad.pos));
    }
    // Only our own pause is undone: a page closed while the ad played has already set the scale
    // it wants, and putting back a page's pause then would freeze the battle.
    if (last && world().time().timeScale == 0) world().SetTimeScale(curTimeScale);
    // Runs last, so the callback sees the lowered count and, if no other request waits, the
    // resumed game. A time scale it sets is not overwritten here.
    if (ad.callback) ad.callback(flag);
}

// Applies to every waiting request of the placement. The showing flag makes a repeated notice
// harmless: a request made at 100 s has its deadline at 160, a notice at 110 moves it to 710, and
// a second notice changes nothing.
void SDKManager::NoteAdShowing(int pos) {
    const double now = world().time().unscaledTime;
    for (PendingAd& ad : pending_) {
        if (ad.pos != pos || ad.showing) continue;
        // A long video watched to the end is still paid: wait for its close, not the start bound.
        ad.showing = true;
        ad.deadline = now + kAdShowingTimeoutSeconds;
    }
}

// The minimum means a close can only shorten the wait. With a deadline of 710, a close at 140 s
// gives 150, and another close at 145 leaves it at 150.
void SDKManager::NoteAdClosed(int pos) {
    const double now = world().time().unscaledTime;
    for (PendingAd& ad : pending_)
        if (ad.pos == pos) ad.deadline = std::min(ad.deadline, now + kAdCloseGraceSeconds);
}

void SDKManager::Update() {
    const double now = world().time().unscaledTime;
    // Collected first because FinishAd erases from pending_ and its callback may add to it, either
    // of which would break a loop over the list.
    std::vector<std::pair<int, int>> expired;
    for (const PendingAd& ad : pending_)
        if (ad.deadline <= now) expired.emplace_back(ad.id, ad.pos);
    for (const auto& [id, pos] : expired) {
        platform::LogError("ShowADS: no answer for placement " + std::to_string(pos) +
                           " in time; reported as not watched");
        FinishAd(id, false);
    }
}

// The stored count wins; the configured allowance is only the fallback. With adsVideoNum {0, 5,
// 3}, placement -2 reads key "ADSNUM-2" and falls back to 3, while -7 or any positive id falls
// back to 1.
int SDKManager::GetADSNum(int _id) const {
    if (TestMode()) return kTestAdsNum;
    const int index = -_id;
    const int fallback = _id <= 0 && index < static_cast<int>(adsVideoNum.size())
                             ? adsVideoNum[static_cast<std::size_t>(index)]
                             : 1;
    return world().store().GetInt(std::string(kAdsNumKey) + std::to_string(_id), fallback);
}

void SDKManager::SetADSNum(int _id, int num) {
    if (num == -1) num = GetADSNum(_id) - 1;
    world().store().SetInt(std::string(kAdsNumKey) + std::to_string(_id), num);
}

void SDKManager::DailyRefresh() {
    // Starts at 1 to skip the unused entry. With {0, 5, 3} it stores 5 for placement -1 and 3 for
    // -2, replacing what was left of the day before.
    for (std::size_t i = 1; i < adsVideoNum.size(); ++i) SetADSNum(-static_cast<int>(i), adsVideoNum[i]);
}

void SDKManager::SetTaskAndAchieve(VideoADSType type) {
    Signals(world()).videoWatched.Emit(type);
}

SDKManager::Events& SDKManager::Signals(engine::World& world) {
    return world.Slot<Events>();
}

void SDKManager::BuyByMoney(int _chargeID, ResultCallback _callback) {
    InitSDK();
    // The flag lives inside the closure, which is why the lambda is mutable. It is set before the
    // callback runs, so an answer arriving during the callback is ignored too.
    auto report = [callback = std::move(_callback), answered = false](bool ok) mutable {
        if (answered) {
            platform::LogWarning("BuyByMoney: a second purchase answer is ignored");
            return;
        }
        answered = true;
        if (callback) callback(ok);
        platform::LogError(ok ? "计费成功" : "计费失败");
    };
    if (TestMode()) {
        report(true);
        return;
    }
    // Shared because copying the SDK's callback would otherwise copy the flag as well, and each
    // copy could then answer once.
    auto shared = std::make_shared<decltype(report)>(std::move(report));
    KorvoSDK::DoCharge(_chargeID, true, -1, -1, [shared](bool ok) { (*shared)(ok); });
}

// Prefers the store's display price and falls back to the local amount when the SDK has no details
// at hand.
std::string SDKManager::GetChargeIDPrice(int chargeID) const {
    if (const std::optional<SkuDetails> details = KorvoSDK::getChargeDetailImmediate(chargeID))
        return details->getDisplayPrice();
    return GetLocalPayPrice(chargeID);
}

std::string SDKManager::GetLocalPayPrice(int chargeID) const {
    const std::optional<GP_ChargeItem> item = KorvoSDK::getChargeInfo(chargeID);
    // An unknown charge id still gives a text to show, not an empty string.
    if (!item) return "$ null";
    std::string price = "$";
    price += FloatText(item->chargeAmount);
    return price;
}

std::string SDKManager::GetSeverString(const std::string& key, const std::string& def) const {
    return KorvoSDK::GetServerParamS(key, def);
}

void SDKManager::GetCDKey(const std::string& code, CDKeyResult _callback) {
    InitSDK();
    // The closure holds only the callback and not `this`, so a late answer does not depend on the
    // manager still existing.
    KorvoSDK::getCDKey(
        code, [callback = std::move(_callback)](const std::string& data,
                                                const std::optional<std::vector<GRewardItem>>& items) {
            if (!callback) return;
            std::string why;
            // All or nothing: one reward that fails drops the whole list, though the answer's text
            // still reaches the callback. An answer without a list skips the check and is passed
            // on as it came.
            if (items && !CheckServerRewards(*items, &why)) {
                platform::LogError("GetCDKey: " + why + "; nothing of the answer is paid");
                callback(data, std::nullopt);
                return;
            }
            callback(data, items);
        });
}

std::string SDKManager::GetUserName() const {
    return KorvoSDK::getUid();
}

void SDKManager::ExitGame() {
    platform::LogInfo("退出游戏");
    KorvoSDK::ExitGame();
}

void SDKManager::SendGameOverLog(bool isSuccess, int reliveCount) {
    KorvoSDK::SendGameOverLog(isSuccess, reliveCount, 0, 0, 0, 0);
}

void SDKManager::SendGamePageLog(const std::string& from, const std::string& next) {
    KorvoSDK::SendPageLog(true, from, next, "");
}

void SDKManager::ConsumLog(bool isBuyItem, int costCount, int coinOrDiamondId, int itemIdFor,
                           int consumePath) {
    KorvoSDK::SendConsumeLog(isBuyItem, costCount, coinOrDiamondId, itemIdFor, consumePath);
}

// Registers both types under their kTypeName. MissedOrderDesk and the local prices depend on the
// charge configuration, so it is registered along with the manager.
void RegisterServicesComponents(engine::ComponentRegistry& registry) {
    registry.Register<SDKManager>(std::string(SDKManager::kTypeName));
    registry.Register<QavPayConfig>(std::string(QavPayConfig::kTypeName));
}

}  // namespace game

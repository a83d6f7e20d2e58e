/*
 * Static front door of the SDK: game code calls it, and it forwards to wrapper objects, to the
 * platform implementations held by KorvoControl, or to state kept in the current world. Init runs
 * once per world and, outside test mode, has tryInit rebuild and start the wrappers. Device
 * messages come back through the On... handlers, which store or queue their data and emit signals
 * to registered listeners. Server parameters are looked up in the user's remote config first, then
 * in the last received package data, then fall to the caller's default. Without a current world,
 * calls do nothing or answer a neutral value.
 */
#include "sdk/KorvoSDK.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "platform/Json.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "sdk/KorvoControl.h"
#include "sdk/QavPayConfig.h"
#include "sdk/analytics/Analystics.h"
#include "sdk/log/LogSender.h"
#include "sdk/payment/Payment.h"
#include "sdk/push/Push.h"
#include "sdk/receivers/SdkReceivers.h"
#include "sdk/user/User.h"

namespace game {

namespace {

// Per-world state of the SDK, reached through State(). The five wrappers exist from the start, so
// their getters give an object even before Init has run.
struct KorvoState {
    bool test = false;
    // Doubles as the mark that Init has run: once it is set, further Init calls return early.
    std::unique_ptr<SDKCallback> mInf;
    std::unique_ptr<Push> push = std::make_unique<Push>();
    std::unique_ptr<Payment> payment = std::make_unique<Payment>();
    std::unique_ptr<Analystics> analys = std::make_unique<Analystics>();
    std::unique_ptr<User> user = std::make_unique<User>();
    std::unique_ptr<LogSender> log = std::make_unique<LogSender>();
    // Only stored and handed back here; canDoCharge does not consult it.
    bool checkChargeCountryBySDK = false;
    // The latest non-empty package text exactly as received, even when it is not valid JSON.
    std::string serverControlData;
    // Values of the package's "param" object as text. A later package overwrites the keys it
    // carries and leaves the others in place.
    std::map<std::string, std::string, std::less<>> serverDynamicData;
    // Orders that arrived while no listener was connected; the next listener to register receives
    // them.
    std::vector<std::string> missOrdersBeforeEventReg;
    KorvoSDK::TextSignal missOrderEvent;
    KorvoSDK::TextSignal packageListEvent;
    KorvoSDK::NoticeSignal refuseStorageEvent;
    // Set when a refusal arrives with no listener. Nothing here clears it, so each listener
    // registered afterwards is told at once.
    bool isAlreadyRefuseStoragePermission = false;
};

// The null result is part of the contract: every caller has to test it, and the missing world has
// already been logged here.
KorvoState* State() {
    engine::World* world = CurrentWorld();
    if (world == nullptr) {
        platform::LogTrace(platform::LogLevel::Error, "KorvoSDK: no world is current");
        return nullptr;
    }
    return &world->Slot<KorvoState>();
}

// The sign of the position carries the ad kind: -1 is a video, while 0 and above are AD.
PushType KindOf(int position) {
    return position < 0 ? PushType::Video : PushType::AD;
}

// Accepts the text only if the whole of it is one number that fits T. For a 64-bit integer "12"
// gives 12, while "12abc", "12.5", " 12", "+12", an empty text and an overflowing value give
// nothing.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// Takes the callback, records the first day and starts the SDK. Call KorvoControl::UseDevice
// before it, because starting the wrappers may already request implementations that are then kept.
void KorvoSDK::Init(std::unique_ptr<SDKCallback> callback) {
    platform::LogTrace(platform::LogLevel::Error, "Init KorvoSDK");
    KorvoState* s = State();
    if (s == nullptr || s->mInf) return;
    // A null callback is replaced by the default one, so mInf() is non-null after Init as long as
    // the world is current.
    s->mInf = callback ? std::move(callback) : std::make_unique<DefaultSDKCallback>();
    if (engine::World* world = CurrentWorld()) {
        platform::KeyValueStore& store = world->store();
        // Written only while the key is empty, so later runs keep the original day for
        // isFirstOpenDay to compare with. Save follows at once.
        if (store.GetString(kFirstOpenDayKey).empty()) {
            store.SetString(kFirstOpenDayKey, TodayUnderscored());
            store.Save();
        }
    }
    tryInit();
}

// Replaces all five wrappers with new ones and then initialises them. Pointers taken earlier from
// payment(), user(), push(), log() or analys() dangle afterwards. In test mode nothing is replaced
// or initialised.
void KorvoSDK::tryInit() {
    if (test()) return;
    KorvoState* s = State();
    if (s == nullptr) return;
    s->payment = std::make_unique<Payment>();
    s->analys = std::make_unique<Analystics>();
    s->push = std::make_unique<Push>();
    s->user = std::make_unique<User>();
    s->log = std::make_unique<LogSender>();
    platform::LogDebug("1");
    // All wrappers have been replaced before the first Init, so none of these calls can reach an
    // old wrapper through KorvoSDK. The numbered debug lines show how far the sequence got.
    s->payment->Init();
    platform::LogDebug("2");
    s->user->Init();
    platform::LogDebug("3");
    s->analys->Init();
    platform::LogDebug("4");
    s->log->Init();
    platform::LogDebug("5");
    s->push->Init();
    platform::LogDebug("6");
    // The desktop stops here; the product list check and the link receiver matter only with a
    // bridge.
    if (!KorvoControl::OnDevice()) return;
    engine::World* world = CurrentWorld();
    if (world == nullptr) return;
    // A missing config is logged but does not stop the start; price lookups and canDoCharge then
    // answer nothing and false.
    if (QavPayConfig::getInstance(*world) == nullptr)
        platform::LogTrace(platform::LogLevel::Error,
                           "你需要在场景中挂载QavPayConfig脚本，用来配置各种计费点的信息");
    // Created only when the search finds none, so a link object already in the world is reused.
    if (world->FindObjectOfType<SDKLinkUI>(true) == nullptr)
        (void)CreateReceiver<SDKLinkUI>(std::string(SDKLinkUI::kObjectName));
}

// Compares the day stored by Init with today, both in the same text form, so it turns false as
// soon as the date changes.
bool KorvoSDK::isFirstOpenDay() {
    engine::World* world = CurrentWorld();
    return world && world->store().GetString(kFirstOpenDayKey) == TodayUnderscored();
}

UPlatType KorvoSDK::SDKPlat() {
    return KorvoControl::mPlat();
}

SDKCallback* KorvoSDK::mInf() {
    KorvoState* s = State();
    return s ? s->mInf.get() : nullptr;
}

// The flag is stored in every build, but test() reads it only when NDEBUG is not defined. Set it
// before Init if the wrappers are not to be started.
void KorvoSDK::SetTest(bool on) {
    if (KorvoState* s = State()) s->test = on;
#ifdef NDEBUG
    if (on) platform::LogWarning("KorvoSDK: the test switch is ignored in release builds");
#endif
}

// Release builds answer false without looking at the state, which disables every test shortcut in
// this class.
bool KorvoSDK::test() {
#ifdef NDEBUG
    return false;
#else
    KorvoState* s = State();
    return s && s->test;
#endif
}

// The state keeps ownership here and in the four getters below. Fetch the pointer for each use
// instead of storing it, since tryInit replaces the object.
Payment* KorvoSDK::payment() {
    KorvoState* s = State();
    return s ? s->payment.get() : nullptr;
}
User* KorvoSDK::user() {
    KorvoState* s = State();
    return s ? s->user.get() : nullptr;
}
Push* KorvoSDK::push() {
    KorvoState* s = State();
    return s ? s->push.get() : nullptr;
}
LogSender* KorvoSDK::log() {
    KorvoState* s = State();
    return s ? s->log.get() : nullptr;
}
Analystics* KorvoSDK::analys() {
    KorvoState* s = State();
    return s ? s->analys.get() : nullptr;
}

// In test mode the ad counts as watched and the callback runs before return, with true but the
// code 未知. Position -3 in that mode reports Video. Otherwise the push wrapper takes over the
// callback.
void KorvoSDK::ShowAdAndVideo(int position, AdResultCallback resultCB) {
    Push* p = push();
    if (p == nullptr) {
        if (resultCB) resultCB(test(), KindOf(position), AdPlayResultCode::未知, 0);
        return;
    }
    if (test()) {
        if (resultCB) resultCB(true, KindOf(position), AdPlayResultCode::未知, 0);
        return;
    }
    p->ShowAdAndVideo(position, std::move(resultCB));
}

// The callback runs before this returns, so it must not rely on anything the caller sets up
// afterwards.
void KorvoSDK::checkIsScreenAdReady(int position, std::function<void(bool)> callback) {
    Push* p = push();
    const bool ready = p ? p->hasReadyAd(position, PushType::AD) : test();
    if (callback) callback(ready);
}

void KorvoSDK::checkIsVideoReady(std::function<void(bool)> callback) {
    Push* p = push();
    // Videos are asked for at position 0, because the caller gives no position.
    const bool ready = p ? p->hasReadyAd(0, PushType::Video) : test();
    if (callback) callback(ready);
}

bool KorvoSDK::canPlayToday(int pos, PushType type) {
    Push* p = push();
    return p ? p->canPlayToday(pos, type) : test();
}

// There is no test shortcut here: whenever a push wrapper exists, the request goes to it, even in
// test mode.
void KorvoSDK::ShowBanner(int position, const std::string& bgColor_argb, bool bottom,
                          std::function<void(bool)> resultCB) {
    Push* p = push();
    if (p == nullptr) {
        if (resultCB) resultCB(test());
        return;
    }
    p->ShowBanner(position, bgColor_argb, bottom, std::move(resultCB));
}

// Float icons go straight to the ad-mediation module and bypass the push wrapper.
void KorvoSDK::ShowFloatIcon(int position, float offsetX, float offsetY, AdResultCallback resultCB) {
    platform::LogTrace(platform::LogLevel::Error, "ShowFloatIcon >>> " + std::to_string(position));
    IAdMediation* ads = KorvoControl::getAdMediation();
    // Widens the module's plain flag to the four-value ad result: position 2 with true becomes
    // true, AD, 成功, 0. The position is captured by value because the module may answer after this
    // function has returned.
    auto handler = [position, resultCB = std::move(resultCB)](bool flag) {
        if (resultCB)
            resultCB(flag, KindOf(position), flag ? AdPlayResultCode::成功 : AdPlayResultCode::未知, 0);
    };
    if (ads == nullptr) {
        handler(false);
        return;
    }
    ads->ShowFloatIcon(position, FloatText(offsetX), FloatText(offsetY), std::move(handler));
}

void KorvoSDK::closeFloatIcon() {
    platform::LogTrace(platform::LogLevel::Error, "closeFloatIcon");
    if (IAdMediation* ads = KorvoControl::getAdMediation()) ads->CloseFloatIcon();
}

std::string KorvoSDK::getVideoDisplayPosInfo() {
    IAdMediation* ads = KorvoControl::getAdMediation();
    // The fallback is an empty JSON array, so a caller that parses the answer still gets valid
    // JSON.
    return ads ? ads->GetVideoDisplayPosInfo() : std::string("[]");
}

bool KorvoSDK::checkCanDisplayVideoEnter(int position) {
    IAdMediation* ads = KorvoControl::getAdMediation();
    // Both checks must pass; the display check is skipped when today's play check already refuses.
    return ads && ads->CanPlayToday(position, PushType::Video) && ads->CheckCanDisplayVideoEnter(position);
}

int KorvoSDK::GetBannerHeight() {
    Push* p = push();
    return p ? p->GetBannerHeight() : 0;
}

void KorvoSDK::HideBanner() {
    if (Push* p = push()) p->HideBanner();
}

bool KorvoSDK::HasBannerShow() {
    Push* p = push();
    return p && p->HasBannerShow();
}

// Saves the flag before telling the push wrapper, so the stored value is up to date if SetIsVIP
// there reads it.
void KorvoSDK::SetIsVIP(bool isVIP) {
    engine::World* world = CurrentWorld();
    if (world == nullptr) return;
    world->store().SetInt(kAdVipKey, isVIP ? 1 : 0);
    world->store().Save();
    if (Push* p = push()) p->SetIsVIP(isVIP);
}

// Answers nullopt at once, whatever the two unnamed arguments are; callers have to handle the
// missing list.
void KorvoSDK::GetGamePromotionData(
    bool, int, std::function<void(const std::optional<std::vector<GameShowData>>&)> onGotDatas) {
    if (onGotDatas) onGotDatas(std::nullopt);
}

// Wraps a plain function as the mediation module and replaces the current one. An empty function
// is ignored, so the current module stays.
void KorvoSDK::SetAdModule(std::function<void(int, std::function<void(bool)>)> show) {
    if (show) KorvoControl::SetAdMediation(std::make_unique<FunctionAdMediation>(std::move(show)));
}

// Test mode reports success before returning and never reaches the payment wrapper, so no charge
// is started. Otherwise the wrapper receives the callback.
void KorvoSDK::DoCharge(int cId, bool isBuyItem, int itemIdFor, int consumePath,
                        std::function<void(bool)> callback) {
    Payment* p = payment();
    if (p == nullptr) {
        if (callback) callback(test());
        return;
    }
    if (test()) {
        if (callback) callback(true);
        return;
    }
    p->DoCharge(cId, isBuyItem, itemIdFor, consumePath, std::move(callback));
}

// Looks the product up in the local config first, so an unknown id ends here on every platform. On
// the desktop the details are built from that config; with a bridge they come as JSON from the
// payment wrapper.
std::optional<SkuDetails> KorvoSDK::getChargeDetailImmediate(int cId) {
    engine::World* world = CurrentWorld();
    QavPayConfig* config = world ? QavPayConfig::getInstance(*world) : nullptr;
    if (config == nullptr) {
        platform::LogTrace(platform::LogLevel::Error, "getChargeDetailImmediate QavPayConfig null");
        return std::nullopt;
    }
    const std::optional<GP_ChargeItem> item = config->GetPayItem(cId);
    if (!item) {
        platform::LogTrace(platform::LogLevel::Error,
                           "getChargeDetailImmediate getPayItem " + std::to_string(cId) + " fail");
        return std::nullopt;
    }
    if (!KorvoControl::OnDevice()) {
        SkuDetails d;
        d.mChargeIndex = cId;
        d.mChargeId = item->chargeName;
        d.mPrice = FloatText(item->chargeAmount);
        d.mPriceCurrencyCode = "USD";
        // Micros are millionths of the currency unit: 0.99 becomes 990000. Rounding matters
        // because the product may fall slightly beside the whole number, and a plain cast would
        // cut it down.
        d.mPriceAmountMicros = std::llround(static_cast<double>(item->chargeAmount) * 1000000.0);
        d.isMonth = item->isMonth;
        return d;
    }
    Payment* p = payment();
    if (p == nullptr) {
        platform::LogTrace(platform::LogLevel::Error, "getChargeDetailImmediate payment null");
        return std::nullopt;
    }
    // The wrapper is asked by product name, not by the numeric id.
    const std::string text = p->GetChargeDetailImmediate(item->chargeName);
    platform::LogTrace(platform::LogLevel::Error,
                       "getChargeDetailImmediate " + item->chargeName + " >> " + text);
    if (text.empty()) return std::nullopt;
    std::optional<SkuDetails> details = SkuDetails::FromJson(text);
    // The numeric id is set here from the request, so callers can match the result with their own
    // id.
    if (details) details->mChargeIndex = cId;
    return details;
}

std::optional<GP_ChargeItem> KorvoSDK::getChargeInfo(int chargeId) {
    engine::World* world = CurrentWorld();
    QavPayConfig* config = world ? QavPayConfig::getInstance(*world) : nullptr;
    return config ? config->GetPayItem(chargeId) : std::nullopt;
}

bool KorvoSDK::canDoCharge() {
    engine::World* world = CurrentWorld();
    QavPayConfig* config = world ? QavPayConfig::getInstance(*world) : nullptr;
    // This build configures one product list for every country, so only a missing one forbids.
    return config != nullptr;
}

bool KorvoSDK::checkChargeCountryBySDK() {
    KorvoState* s = State();
    return s && s->checkChargeCountryBySDK;
}

void KorvoSDK::SetCheckChargeCountryBySDK(bool on) {
    if (KorvoState* s = State()) s->checkChargeCountryBySDK = on;
}

float KorvoSDK::TotalPay() {
    return IPayment::TotalPay();
}

float KorvoSDK::TodayPay() {
    return IPayment::TodayPay();
}

void KorvoSDK::RestorePurchases() {
    if (Payment* p = payment()) p->RestorePurchases();
}

void KorvoSDK::ConsumeOrder(const std::string& orderId) {
    if (Payment* p = payment()) p->ConsumeOrder(orderId);
}

// Hands queued orders to the new listener, oldest first, and then connects it for later ones. The
// listener must therefore be ready to run before it has its connection.
KorvoSDK::TextSignal::Connection KorvoSDK::OnKorvoMissOrderEvent(std::function<void(const std::string&)> fn) {
    KorvoState* s = State();
    if (s == nullptr || !fn) return {};
    // The queue is emptied before the loop. An order reported from inside fn goes into the member
    // vector and cannot disturb the iteration over this local one.
    std::vector<std::string> queued = std::move(s->missOrdersBeforeEventReg);
    s->missOrdersBeforeEventReg.clear();
    for (const std::string& order : queued) fn(order);
    return s->missOrderEvent.Connect(std::move(fn));
}

// Packages received earlier are not replayed; a late listener can read the last one with
// serverControlData().
KorvoSDK::TextSignal::Connection KorvoSDK::OnGotPackageListDataEvent(
    std::function<void(const std::string&)> fn) {
    KorvoState* s = State();
    if (s == nullptr || !fn) return {};
    return s->packageListEvent.Connect(std::move(fn));
}

// A refusal that came before any listener was connected is delivered at once, ahead of connecting,
// so the same refusal is not reported twice.
KorvoSDK::NoticeSignal::Connection KorvoSDK::OnRefuseStoragePermissionEvent(std::function<void()> fn) {
    KorvoState* s = State();
    if (s == nullptr || !fn) return {};
    if (s->isAlreadyRefuseStoragePermission) fn();
    return s->refuseStorageEvent.Connect(std::move(fn));
}

// An order is either queued or emitted, not both, which keeps a listener from getting it a second
// time on registration. Empty data is dropped.
void KorvoSDK::OnKorvoMissionOrders(const std::string& data) {
    platform::LogTrace(platform::LogLevel::Error, "KorvoMissionOrders>>>>" + data);
    KorvoState* s = State();
    if (s == nullptr || data.empty()) return;
    if (s->missOrderEvent.empty())
        s->missOrdersBeforeEventReg.push_back(data);
    else
        s->missOrderEvent.Emit(data);
}

void KorvoSDK::OnRefuseStoragePermission() {
    platform::LogInfo("RefuseStoragePermission>>>>");
    KorvoState* s = State();
    if (s == nullptr) return;
    // The flag is set only when nobody is listening; a refusal that is emitted is not remembered
    // for later listeners.
    if (s->refuseStorageEvent.empty())
        s->isAlreadyRefuseStoragePermission = true;
    else
        s->refuseStorageEvent.Emit();
}

// Keeps the raw text, merges its "param" object into the dynamic values and then notifies
// listeners. Text that is not a JSON object, or has no "param" object, changes no values but is
// still stored and emitted.
void KorvoSDK::onGotPackListData(const std::string& data) {
    platform::LogInfo("onGotPackListData:" + data);
    KorvoState* s = State();
    if (s == nullptr || data.empty()) return;
    s->serverControlData = data;
    const std::optional<platform::Json> json = platform::ParseJson(data);
    if (json && json->is_object()) {
        auto param = json->find("param");
        if (param != json->end() && param->is_object()) {
            for (auto it = param->begin(); it != param->end(); ++it) {
                if (it.key().empty()) continue;
                const platform::Json& value = it.value();
                // Strings are stored without quotes and other values as JSON text, so both "5" and
                // 5 end up as 5 and can be parsed as numbers. A nested object stays readable as
                // JSON through GetServerParamS.
                std::string text = value.is_string() ? value.get<std::string>() : platform::DumpJson(value);
                platform::LogTrace(platform::LogLevel::Error, it.key() + "=> " + text);
                s->serverDynamicData[it.key()] = std::move(text);
            }
        }
    }
    // Emitted last, so a listener that calls a GetServerParam function already sees the new
    // values.
    if (!s->packageListEvent.empty()) {
        platform::LogInfo("call event");
        s->packageListEvent.Emit(data);
    }
}

std::string KorvoSDK::serverControlData() {
    KorvoState* s = State();
    return s ? s->serverControlData : std::string();
}

// Decides whether the GetServerParam functions use the remote config or the package data.
bool KorvoSDK::hasRemoteConfig(const std::string& key) {
    User* u = user();
    return u && u->hasRemoteParam(key);
}

// The remote config wins over the package data when both have the key; the default is used when
// neither has it.
std::string KorvoSDK::GetServerParamS(const std::string& key, const std::string& defaultVal) {
    KorvoState* s = State();
    if (s == nullptr) return defaultVal;
    // A true answer implies that the state holds a user wrapper, so it can be used here without
    // another test.
    if (hasRemoteConfig(key)) return s->user->getRemoteStringParam(key, defaultVal);
    auto it = s->serverDynamicData.find(key);
    return it == s->serverDynamicData.end() ? defaultVal : it->second;
}

// Same lookup order as the string version. Package text has to be a whole number: "30" gives 30,
// while "30s" or "3.5" gives the default.
std::int64_t KorvoSDK::GetServerParamI(const std::string& key, std::int64_t defaultVal) {
    KorvoState* s = State();
    if (s == nullptr) return defaultVal;
    if (hasRemoteConfig(key)) return s->user->getRemoteLongParam(key, defaultVal);
    auto it = s->serverDynamicData.find(key);
    if (it == s->serverDynamicData.end()) return defaultVal;
    return ParseNumber<std::int64_t>(it->second).value_or(defaultVal);
}

// Package text may have a fraction or exponent: "0.25" gives 0.25 and "1e3" gives 1000. Any
// leftover character, as in "1,5", gives the default.
double KorvoSDK::GetServerParamF(const std::string& key, double defaultVal) {
    KorvoState* s = State();
    if (s == nullptr) return defaultVal;
    if (hasRemoteConfig(key)) return s->user->getRemoteDoubleParam(key, defaultVal);
    auto it = s->serverDynamicData.find(key);
    if (it == s->serverDynamicData.end()) return defaultVal;
    return ParseNumber<double>(it->second).value_or(defaultVal);
}

// Package text is read as a whole number and is true above zero: "1" and "2" are true, "0" and
// "-1" are false, and text that does not parse gives the default.
bool KorvoSDK::GetServerParamB(const std::string& key, bool defaultVal) {
    KorvoState* s = State();
    if (s == nullptr) return defaultVal;
    if (hasRemoteConfig(key)) return s->user->getRemoteBooleanParam(key, defaultVal);
    auto it = s->serverDynamicData.find(key);
    if (it == s->serverDynamicData.end()) return defaultVal;
    const std::optional<std::int64_t> n = ParseNumber<std::int64_t>(it->second);
    return n ? *n > 0 : defaultVal;
}

// Asks the platform implementation directly, as do the nickname and channel, whereas the country
// code goes through the user wrapper.
std::string KorvoSDK::getUid() {
    IUser* u = KorvoControl::getUserImpl();
    return u ? u->getUid() : std::string();
}

std::string KorvoSDK::getNickName() {
    IUser* u = KorvoControl::getUserImpl();
    return u ? u->getNickName() : std::string();
}

std::string KorvoSDK::getChannelId() {
    IUser* u = KorvoControl::getUserImpl();
    return u ? u->getChannelId() : std::string();
}

std::string KorvoSDK::getCountryCode() {
    User* u = user();
    return u ? u->getCountryCode() : std::string();
}

// Without a user wrapper the callback still runs, at once, with an empty text and no value, so the
// caller is not left waiting.
void KorvoSDK::getCDKey(const std::string& code, CDKeyCallback callback) {
    User* u = user();
    if (u == nullptr) {
        if (callback) callback("", std::nullopt);
        return;
    }
    u->getCDKey(code, std::move(callback));
}

// Goes to the platform implementation; outside a world the callback runs at once with nullopt.
void KorvoSDK::getDynamicChargeConfig(DynamicChargeCallback callback) {
    IUser* u = KorvoControl::getUserImpl();
    if (u == nullptr) {
        if (callback) callback(std::nullopt);
        return;
    }
    u->getDynamicChargeConfig(std::move(callback));
}

// The four getRemote functions ask the user wrapper alone and do not look at package data; use the
// GetServerParam functions to get both sources.
std::string KorvoSDK::getRemoteStringParam(const std::string& key, const std::string& defaultVal) {
    User* u = user();
    return u ? u->getRemoteStringParam(key, defaultVal) : defaultVal;
}

bool KorvoSDK::getRemoteBooleanParam(const std::string& key, bool defaultVal) {
    User* u = user();
    return u ? u->getRemoteBooleanParam(key, defaultVal) : defaultVal;
}

std::int64_t KorvoSDK::getRemoteLongParam(const std::string& key, std::int64_t defaultVal) {
    User* u = user();
    return u ? u->getRemoteLongParam(key, defaultVal) : defaultVal;
}

double KorvoSDK::getRemoteDoubleParam(const std::string& key, double defaultVal) {
    User* u = user();
    return u ? u->getRemoteDoubleParam(key, defaultVal) : defaultVal;
}

// Outside a world nothing is sent and the callback does not run; getRankData below behaves the
// same.
void KorvoSDK::uploadRankScore(int score, TextCallback callback) {
    if (IUser* u = KorvoControl::getUserImpl()) u->uploadRankScore(score, std::move(callback));
}

void KorvoSDK::getRankData(TextCallback callback) {
    if (IUser* u = KorvoControl::getUserImpl()) u->getRankData(std::move(callback));
}

void KorvoSDK::ShareFacebook(std::function<void(bool)> result, const std::string& imagePath) {
    if (IUser* u = KorvoControl::getUserImpl()) u->shareFackbook(std::move(result), imagePath);
}

void KorvoSDK::jumpToFBPage(const std::string& url) {
    if (IUser* u = KorvoControl::getUserImpl()) u->jumpToFBPage(url);
}

void KorvoSDK::sendGameRequest(const std::string& message, std::function<void(int)> callbacks) {
    if (IUser* u = KorvoControl::getUserImpl()) u->sendGameRequest(message, std::move(callbacks));
}

void KorvoSDK::sendJoinGroupPageShowLog() {
    if (IUser* u = KorvoControl::getUserImpl()) u->sendJoinGroupPageShow();
}

void KorvoSDK::SetParamJson(int score, float chargeToday, float chargeTotal, int levelMax,
                            const std::string& itemStr) {
    if (IUser* u = KorvoControl::getUserImpl())
        u->SetParamJson(score, chargeToday, chargeTotal, levelMax, itemStr);
}

// The platform decides what leaving means; the editor implementation quits the current world.
void KorvoSDK::ExitGame() {
    if (IUser* u = KorvoControl::getUserImpl()) u->exitGame();
}

void KorvoSDK::jumpToGP() {
    if (IUser* u = KorvoControl::getUserImpl()) u->jumpToGP();
}

// Opens the platform's activity dialog; there is no separate complaint call.
void KorvoSDK::showComplaintDialog() {
    if (IUser* u = KorvoControl::getUserImpl()) u->showActivityDialog();
}

bool KorvoSDK::getActivityPage() {
    IUser* u = KorvoControl::getUserImpl();
    return u && u->getActivityPage();
}

bool KorvoSDK::isInstallFB() {
    IUser* u = KorvoControl::getUserImpl();
    return u && u->isInstallFB();
}

void KorvoSDK::showToast(const std::string& message) {
    platform::LogInfo("ShowToast: " + message);
    if (IUser* u = KorvoControl::getUserImpl()) u->showToast(message);
}

void KorvoSDK::showTestToast(const std::string& message) {
    if (IUser* u = KorvoControl::getUserImpl()) u->showTestToast(message);
}

void KorvoSDK::requestPermission(const std::string& name) {
    if (IUser* u = KorvoControl::getUserImpl()) u->requestPermission(name);
}

void KorvoSDK::sendFBEvent(const std::string& eventName) {
    if (IUser* u = KorvoControl::getUserImpl()) u->sendFBEvent(eventName);
}

void KorvoSDK::sendFBEvent(const std::string& eventName, double value) {
    if (IUser* u = KorvoControl::getUserImpl()) u->sendFBEvent(eventName, value);
}

// The level travels as the event's numeric value: level 12 is sent as 12.0.
void KorvoSDK::sendCompleLevelEvent(int level) {
    sendFBEvent("fb_mobile_level_achieved", static_cast<double>(level));
}

void KorvoSDK::sendCompletedTutorialEvent() {
    sendFBEvent("fb_mobile_tutorial_completion");
}

// Analytics calls go through the analytics wrapper and are dropped when no world is current.
void KorvoSDK::SendGPLog(const std::string& category, const std::string& action, const std::string& label) {
    if (Analystics* a = analys()) a->SendLog(category, action, label);
}

void KorvoSDK::SendStreamEvent(const std::string& eventName, const std::string& param, bool newUserEvent) {
    platform::LogTrace(platform::LogLevel::Error, "SendStreamEvent:" + eventName + ", " + param);
    if (Analystics* a = analys()) a->SendStreamEvent(eventName, param, newUserEvent);
}

// The text is handed on as given and is not parsed or checked here, so the caller has to supply
// valid JSON.
void KorvoSDK::SendStreamEventJson(const std::string& eventName, const std::string& json, bool newUserEvent) {
    platform::LogTrace(platform::LogLevel::Error, "SendStreamEventJson:" + eventName + ", " + json);
    if (Analystics* a = analys()) a->SendStreamEventJson(eventName, json, newUserEvent);
}

void KorvoSDK::SendViewCharges(const std::string& pageName, const std::vector<int>& ids) {
    if (Analystics* a = analys()) a->SendViewCharges(pageName, ids);
}

void KorvoSDK::SendCallCharge(const std::string& pageName, int chargeId) {
    if (Analystics* a = analys()) a->SendCallCharge(pageName, chargeId);
}

void KorvoSDK::SendChargeSuccess(const std::string& pageName, int chargeId) {
    if (Analystics* a = analys()) a->SendChargeSuccess(pageName, chargeId);
}

// This and the Send...Log functions below use the log wrapper, separate from the analytics one.
void KorvoSDK::SendStartGameLog() {
    if (LogSender* l = log()) l->SendStartGameLog();
}

void KorvoSDK::SendGameOverLog(bool isWin, int revieveCount, float distance, float score, int gameTimeSeconds,
                               int coinCollection) {
    if (LogSender* l = log())
        l->SendGameOverLog(isWin, revieveCount, distance, score, gameTimeSeconds, coinCollection);
}

void KorvoSDK::SendPageLog(bool isOpen, const std::string& from, const std::string& next,
                           const std::string& extra) {
    if (LogSender* l = log()) l->SendPageLog(isOpen, from, next, extra);
}

void KorvoSDK::SendConsumeLog(bool isBuyItem, int costCount, int coinOrDiamondId, int itemIdFor,
                              int consumePath) {
    if (LogSender* l = log())
        l->SendConsumeLog(isBuyItem, costCount, coinOrDiamondId, itemIdFor, consumePath);
}

void KorvoSDK::SendPaymentLog(bool isBuyItem, int chargeId, int itemIdFor, int consumePath) {
    if (LogSender* l = log()) l->SendPaymentLog(isBuyItem, chargeId, itemIdFor, consumePath);
}

// Sets the outcome of later editor ads in both places that can produce one, the mediation module
// and the push implementation. Other implementations fail the cast and are left alone.
void KorvoSDK::SetEditorAdResult(bool watched) {
    if (auto* editor = dynamic_cast<EditorAdMediation*>(KorvoControl::getAdMediation()))
        editor->adResult = watched;
    // Asking for the push implementation creates it if needed, which fixes the editor or Android
    // choice. Call UseDevice before this.
    if (auto* editor = dynamic_cast<Push_Editor*>(KorvoControl::getPushImpl())) editor->adResult = watched;
}

// Affects only an editor payment implementation. Like the ad switch, it creates the implementation
// on first use, so the platform must be chosen by then.
void KorvoSDK::SetEditorChargeResult(bool succeeds) {
    if (auto* editor = dynamic_cast<Payment_Editor*>(KorvoControl::getPayImpl()))
        editor->chargeResult = succeeds;
}

}  // namespace game

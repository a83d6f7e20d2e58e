#include "sdk/KorvoSDK.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "platform/Clock.h"
#include "platform/Json.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "sdk/QavPayConfig.h"

namespace game {

namespace {

struct KorvoState {
    bool test = false;
    std::unique_ptr<SDKCallback> mInf;
    std::unique_ptr<IPush> push = std::make_unique<Push_Editor>();
    std::unique_ptr<IPayment> payment = std::make_unique<Payment_Editor>();
    std::unique_ptr<IUser> user = std::make_unique<User_Editor>();
    std::unique_ptr<ILog> log = std::make_unique<Log_Editor>();
    KorvoSDK::AdModuleShow adModule;
    std::string serverControlData;
    std::map<std::string, std::string, std::less<>> serverDynamicData;
};

KorvoState* State() {
    engine::World* world = CurrentWorld();
    if (world == nullptr) {
        platform::LogError("KorvoSDK: no world is current");
        return nullptr;
    }
    return &world->Slot<KorvoState>();
}

std::string Today() {
    engine::World* world = CurrentWorld();
    const platform::DateTime now = world ? world->clock().Now() : platform::DateTime{};
    return std::to_string(now.year) + "_" + std::to_string(now.month) + "_" + std::to_string(now.day);
}

PushType KindOf(int position) {
    return position < 0 ? PushType::Video : PushType::AD;
}

}  // namespace

void KorvoSDK::Init(std::unique_ptr<SDKCallback> callback) {
    platform::LogError("Init KorvoSDK");
    KorvoState* s = State();
    if (s == nullptr || s->mInf) return;
    s->mInf = callback ? std::move(callback) : std::make_unique<DefaultSDKCallback>();
    if (engine::World* world = CurrentWorld()) {
        platform::KeyValueStore& store = world->store();
        if (store.GetString(kFirstOpenDayKey).empty()) {
            store.SetString(kFirstOpenDayKey, Today());
            store.Save();
        }
    }
    tryInit();
}

void KorvoSDK::tryInit() {
    if (test()) return;
    KorvoState* s = State();
    if (s == nullptr) return;
    platform::LogDebug("1");
    s->payment->doInit();
    platform::LogDebug("2");
    s->user->doInit();
    platform::LogDebug("3");
    platform::LogDebug("4");
    s->push->initModule();
    platform::LogDebug("5");
    platform::LogDebug("6");
}

bool KorvoSDK::isFirstOpenDay() {
    engine::World* world = CurrentWorld();
    return world && world->store().GetString(kFirstOpenDayKey) == Today();
}

SDKCallback* KorvoSDK::mInf() {
    KorvoState* s = State();
    return s ? s->mInf.get() : nullptr;
}

void KorvoSDK::SetTest(bool on) {
    if (KorvoState* s = State()) s->test = on;
#ifdef NDEBUG
    if (on) platform::LogWarning("KorvoSDK: the test switch is ignored in release builds");
#endif
}

bool KorvoSDK::test() {
#ifdef NDEBUG
    return false;
#else
    KorvoState* s = State();
    return s && s->test;
#endif
}

void KorvoSDK::ShowAdAndVideo(int position, AdResultCallback resultCB) {
    KorvoState* s = State();
    if (s == nullptr) {
        if (resultCB) resultCB(false, KindOf(position), AdPlayResultCode::未知, 0);
        return;
    }
    if (test()) {
        if (resultCB) resultCB(true, KindOf(position), AdPlayResultCode::未知, 0);
        return;
    }
    platform::LogError("ShowAdAndVideo >>> " + std::to_string(position));
    if (s->adModule) {
        s->adModule(position, [position, resultCB](bool flag) {
            if (resultCB)
                resultCB(flag, KindOf(position), flag ? AdPlayResultCode::成功 : AdPlayResultCode::未知, 0);
        });
        return;
    }
    s->push->ShowAdAndVideo(position, std::move(resultCB));
}

void KorvoSDK::checkIsScreenAdReady(int position, std::function<void(bool)> callback) {
    KorvoState* s = State();
    if (s == nullptr) {
        if (callback) callback(false);
        return;
    }
    s->push->isAdReady(position, std::move(callback));
}

bool KorvoSDK::canPlayToday(int pos, PushType type) {
    KorvoState* s = State();
    return s ? s->push->canPlayToday(pos, type == PushType::AD ? PushType::AD : PushType::Video) : test();
}

void KorvoSDK::SetIsVIP(bool isVIP) {
    engine::World* world = CurrentWorld();
    if (world == nullptr) return;
    world->store().SetInt(kAdVipKey, isVIP ? 1 : 0);
    world->store().Save();
}

void KorvoSDK::SetAdModule(AdModuleShow show) {
    if (KorvoState* s = State()) s->adModule = std::move(show);
}

void KorvoSDK::DoCharge(int cId, bool isBuyItem, int itemIdFor, int consumePath,
                        std::function<void(bool)> callback) {
    KorvoState* s = State();
    if (s == nullptr) {
        if (callback) callback(false);
        return;
    }
    if (test()) {
        if (callback) callback(true);
        return;
    }
    const std::optional<GP_ChargeItem> item = getChargeInfo(cId);
    if (!item) {
        // Nothing can be bought without a product; the caller still gets its one answer.
        platform::LogError("DoCharge: charge id " + std::to_string(cId) + " has no product");
        if (callback) callback(false);
        return;
    }
    platform::LogError("DoCharge " + std::to_string(static_cast<int>(item->mType)) + " " + item->chargeName +
                       " " + FloatText(item->chargeAmount) + " " + item->chargeDesc);
    s->payment->DoCharge(*item, isBuyItem, itemIdFor, consumePath, std::move(callback));
}

std::optional<SkuDetails> KorvoSDK::getChargeDetailImmediate(int cId) {
    engine::World* world = CurrentWorld();
    QavPayConfig* config = world ? QavPayConfig::getInstance(*world) : nullptr;
    if (config == nullptr) {
        platform::LogError("getChargeDetailImmediate QavPayConfig null");
        return std::nullopt;
    }
    const std::optional<GP_ChargeItem> item = config->GetPayItem(cId);
    if (!item) {
        platform::LogError("getChargeDetailImmediate getPayItem " + std::to_string(cId) + " fail");
        return std::nullopt;
    }
    KorvoState* s = State();
    const bool editor = s == nullptr || dynamic_cast<Payment_Editor*>(s->payment.get()) != nullptr;
    if (editor) {
        SkuDetails d;
        d.mChargeIndex = cId;
        d.mChargeId = item->chargeName;
        d.mPrice = FloatText(item->chargeAmount);
        d.mPriceCurrencyCode = "USD";
        d.mPriceAmountMicros = std::llround(static_cast<double>(item->chargeAmount) * 1000000.0);
        d.isMonth = item->isMonth;
        return d;
    }
    const std::string text = s->payment->GetChargeDetailImmediate(item->chargeName);
    platform::LogError("getChargeDetailImmediate " + item->chargeName + " >> " + text);
    if (text.empty()) return std::nullopt;
    std::optional<SkuDetails> details = SkuDetails::FromJson(text);
    if (details) details->mChargeIndex = cId;
    return details;
}

std::optional<GP_ChargeItem> KorvoSDK::getChargeInfo(int chargeId) {
    engine::World* world = CurrentWorld();
    QavPayConfig* config = world ? QavPayConfig::getInstance(*world) : nullptr;
    return config ? config->GetPayItem(chargeId) : std::nullopt;
}

bool KorvoSDK::hasRemoteConfig(const std::string& key) {
    KorvoState* s = State();
    return s && !s->user->getRemoteStringParam(key, "").empty();
}

std::string KorvoSDK::GetServerParamS(const std::string& key, const std::string& defaultVal) {
    KorvoState* s = State();
    if (s == nullptr) return defaultVal;
    if (hasRemoteConfig(key)) return s->user->getRemoteStringParam(key, defaultVal);
    auto it = s->serverDynamicData.find(key);
    return it == s->serverDynamicData.end() ? defaultVal : it->second;
}

void KorvoSDK::onGotPackListData(const std::string& data) {
    platform::LogInfo("onGotPackListData:" + data);
    KorvoState* s = State();
    if (s == nullptr || data.empty()) return;
    s->serverControlData = data;
    const std::optional<platform::Json> json = platform::ParseJson(data);
    if (!json || !json->is_object()) return;
    auto param = json->find("param");
    if (param == json->end() || !param->is_object()) return;
    for (auto it = param->begin(); it != param->end(); ++it) {
        if (it.key().empty()) continue;
        const platform::Json& value = it.value();
        std::string text = value.is_string() ? value.get<std::string>() : platform::DumpJson(value);
        platform::LogError(it.key() + "=> " + text);
        s->serverDynamicData[it.key()] = std::move(text);
    }
}

std::string KorvoSDK::getUid() {
    KorvoState* s = State();
    return s ? s->user->getUid() : std::string();
}

void KorvoSDK::getCDKey(const std::string& code, CDKeyCallback callback) {
    KorvoState* s = State();
    if (s == nullptr) {
        if (callback) callback("", std::nullopt);
        return;
    }
    s->user->getCDKey(code, std::move(callback));
}

void KorvoSDK::ExitGame() {
    if (KorvoState* s = State()) s->user->exitGame();
}

void KorvoSDK::jumpToGP() {
    if (KorvoState* s = State()) s->user->jumpToGP();
}

bool KorvoSDK::getActivityPage() {
    KorvoState* s = State();
    return s && s->user->getActivityPage();
}

void KorvoSDK::SendGameOverLog(bool isWin, int revieveCount, float distance, float score, int gameTimeSeconds,
                               int coinCollection) {
    KorvoState* s = State();
    if (s == nullptr) return;
    DeathLog log;
    log.score = static_cast<int>(score);
    log.distance = static_cast<int>(distance);
    log.roadName = s->mInf ? s->mInf->GetGameLevel(false) : 1;
    log.reviveCount = revieveCount;
    log.coinCollection = coinCollection;
    log.gameTime = gameTimeSeconds;
    log.result = isWin ? 1 : 0;
    s->log->SendDeathLog(log);
}

void KorvoSDK::SendPageLog(bool isOpen, const std::string& from, const std::string& next,
                           const std::string& extra) {
    if (KorvoState* s = State()) s->log->SendPageLog(isOpen, from, next, extra);
}

void KorvoSDK::SendConsumeLog(bool isBuyItem, int costCount, int coinOrDiamondId, int itemIdFor,
                              int consumePath) {
    if (KorvoState* s = State())
        s->log->SendConsumeLog(isBuyItem, costCount, coinOrDiamondId, itemIdFor, consumePath);
}

void KorvoSDK::SetEditorAdResult(bool watched) {
    KorvoState* s = State();
    if (auto* editor = s ? dynamic_cast<Push_Editor*>(s->push.get()) : nullptr) editor->adResult = watched;
}

void KorvoSDK::SetEditorChargeResult(bool succeeds) {
    KorvoState* s = State();
    if (auto* editor = s ? dynamic_cast<Payment_Editor*>(s->payment.get()) : nullptr)
        editor->chargeResult = succeeds;
}

void KorvoSDK::SetPushImpl(std::unique_ptr<IPush> impl) {
    if (KorvoState* s = State(); s && impl) s->push = std::move(impl);
}

void KorvoSDK::SetPayImpl(std::unique_ptr<IPayment> impl) {
    if (KorvoState* s = State(); s && impl) s->payment = std::move(impl);
}

void KorvoSDK::SetUserImpl(std::unique_ptr<IUser> impl) {
    if (KorvoState* s = State(); s && impl) s->user = std::move(impl);
}

}  // namespace game

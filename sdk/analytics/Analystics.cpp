/*
 * Turns game events into calls on the device's analytics class. GameEvents builds event names and
 * payloads and hands them to the KorvoSDK facade, while Analystics passes each request to the
 * platform object KorvoControl returns at that moment, and Analy_GP makes the Java call. Analy_GP
 * sends nothing until its Init has found the Java class, so Init has to come first. Once-only
 * events keep their state in the world's key-value store rather than in memory.
 */
#include "sdk/analytics/Analystics.h"

#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "sdk/KorvoControl.h"
#include "sdk/KorvoSDK.h"
#include "sdk/analytics/IAnaly.h"

namespace game {

namespace {

// Uses the same JSON dump as the event payloads, so a number in a toast reads as it does in the
// event sent with it.
std::string NumberText(double value) {
    platform::Json j = value;
    return platform::DumpJson(j);
}

// Sends one name on both channels, with an empty parameter and without the new-user mark.
void StreamAndSocial(const std::string& name) {
    KorvoSDK::SendStreamEvent(name, "", false);
    KorvoSDK::sendFBEvent(name);
}

// The tag is both the event name and the key of its stored flag, so renaming a tag makes the event
// go out once more. The flag is written last: if the run stops midway, the event repeats instead
// of being lost. With no current world nothing can be remembered, and every call sends.
void OnceOnly(const std::string& tag, const std::string& toast) {
    if (GameEvents::isTagSend(tag)) return;
    StreamAndSocial(tag);
    KorvoSDK::showTestToast(toast);
    GameEvents::setTagSend(tag);
}

}  // namespace

// The class may be absent, which leaves mJava empty and turns the sends below into no-ops.
void Analy_GP::Init() {
    mJava = JavaClass::Find(KorvoControl::Bridge(), kClassName);
}

// The values are all text, the index and price included: charge id 3 at 0.99f gives "index":"3"
// and "price":"0.99". "id" takes the product's chargeName and "name" its description, so the
// numeric charge id is found only under "index".
std::optional<platform::Json> Analy_GP::ChargeJson(int chargeId) {
    const std::optional<GP_ChargeItem> item = KorvoSDK::getChargeInfo(chargeId);
    if (!item) return std::nullopt;
    platform::Json j = platform::Json::object();
    j["id"] = item->chargeName;
    j["name"] = item->chargeDesc;
    j["index"] = std::to_string(chargeId);
    j["price"] = FloatText(item->chargeAmount);
    return j;
}

void Analy_GP::SendLog(const std::string& category, const std::string& action, const std::string& label) {
    if (mJava) mJava->Call("Send", {category, action, label});
}

// The flag crosses to Java as the integer 1 or 0, not as a bool.
void Analy_GP::SendStreamEvent(const std::string& eventName, const std::string& param, bool newUserEvent) {
    if (mJava) mJava->Call("sendStreamEvent", {eventName, param, newUserEvent ? 1 : 0});
}

void Analy_GP::SendStreamEventJson(const std::string& eventName, const std::string& json, bool newUserEvent) {
    if (mJava) mJava->Call("sendStreamEventJson", {eventName, json, newUserEvent ? 1 : 0});
}

// All or nothing: for ids 1 and 2 where 2 has no product, the valid entry for 1 is dropped too, so
// a page is never reported with a partial list. An empty id list is not reported at all.
void Analy_GP::SendViewCharges(const std::string& pageName, const std::vector<int>& ids) {
    if (!mJava || ids.empty()) return;
    platform::Json list = platform::Json::array();
    for (int id : ids) {
        std::optional<platform::Json> charge = ChargeJson(id);
        if (!charge) {
            platform::LogTrace(platform::LogLevel::Error, "SendViewCharges: charge id " + std::to_string(id) +
                                                              " has no product; nothing is sent");
            return;
        }
        list.push_back(std::move(*charge));
    }
    mJava->Call("sendViewCharges", {pageName, platform::DumpJson(list)});
}

// Unlike SendViewCharges, an id without a product is skipped here without a log line.
void Analy_GP::SendCallCharge(const std::string& pageName, int chargeId) {
    if (!mJava) return;
    if (std::optional<platform::Json> charge = ChargeJson(chargeId))
        mJava->Call("sendCallCharge", {pageName, platform::DumpJson(*charge)});
}

void Analy_GP::SendChargeSuccess(const std::string& pageName, int chargeId) {
    if (!mJava) return;
    if (std::optional<platform::Json> charge = ChargeJson(chargeId))
        mJava->Call("sendChargeSuccess", {pageName, platform::DumpJson(*charge)});
}

// The platform object is looked up anew on each call rather than cached, and a null one drops the
// request; the forwarders below follow the same pattern.
void Analystics::Init() {
    if (IAnaly* impl = KorvoControl::getAnalyImpl()) impl->Init();
}
void Analystics::SendLog(const std::string& category, const std::string& action, const std::string& label) {
    if (IAnaly* impl = KorvoControl::getAnalyImpl()) impl->SendLog(category, action, label);
}
void Analystics::SendStreamEvent(const std::string& eventName, const std::string& param, bool newUserEvent) {
    if (IAnaly* impl = KorvoControl::getAnalyImpl()) impl->SendStreamEvent(eventName, param, newUserEvent);
}
void Analystics::SendStreamEventJson(const std::string& eventName, const std::string& json,
                                     bool newUserEvent) {
    if (IAnaly* impl = KorvoControl::getAnalyImpl()) impl->SendStreamEventJson(eventName, json, newUserEvent);
}
void Analystics::SendViewCharges(const std::string& pageName, const std::vector<int>& ids) {
    if (IAnaly* impl = KorvoControl::getAnalyImpl()) impl->SendViewCharges(pageName, ids);
}
void Analystics::SendCallCharge(const std::string& pageName, int chargeId) {
    if (IAnaly* impl = KorvoControl::getAnalyImpl()) impl->SendCallCharge(pageName, chargeId);
}
void Analystics::SendChargeSuccess(const std::string& pageName, int chargeId) {
    if (IAnaly* impl = KorvoControl::getAnalyImpl()) impl->SendChargeSuccess(pageName, chargeId);
}

// A key that was never written reads 0, so an unknown tag counts as not sent; so does any tag when
// there is no world.
bool GameEvents::isTagSend(const std::string& tag) {
    engine::World* world = CurrentWorld();
    return world && world->store().GetInt("tag_" + tag, 0) == 1;
}

// Saves at once, so the flag does not wait for some later save to reach the store.
void GameEvents::setTagSend(const std::string& tag) {
    engine::World* world = CurrentWorld();
    if (world == nullptr) return;
    world->store().SetInt("tag_" + tag, 1);
    world->store().Save();
}

void GameEvents::sendEnterMainPage() {
    OnceOnly("FirstLoginScreen", "进入选人界面日志发送");
}

void GameEvents::sendEnterLevelPage() {
    OnceOnly("FirstLoginLevel", "进入关卡选择界面日志发送");
}

void GameEvents::sendEnterRolePage() {
    OnceOnly("FirstLoginRole", "进入选人界面日志发送");
}

// Not guarded by a tag: each call sends again, so the caller decides how often a tutorial start
// counts.
void GameEvents::sendStartTutorial() {
    StreamAndSocial("StartTutorial");
    KorvoSDK::showTestToast("开始教学日志发送");
}

void GameEvents::sendEndTutorial() {
    StreamAndSocial("EndTutorial");
    KorvoSDK::sendCompletedTutorialEvent();
    KorvoSDK::showTestToast("教学结束日志发送");
}

// The stream event keeps one name and carries the level as its parameter, while the social event
// puts the level into the name. The limit keeps the number of such names bounded: level 7 sends
// "zLevelStart" with "lv_7" and also "zLevelStart_7", but level 100 sends only the stream event.
void GameEvents::sendGameStart(int level) {
    const std::string lv = std::to_string(level);
    KorvoSDK::showTestToast("开始关卡(" + lv + ")日志发送");
    KorvoSDK::SendStreamEvent("zLevelStart", "lv_" + lv, false);
    if (level < 100) KorvoSDK::sendFBEvent("zLevelStart_" + lv);
}

// A win also reports the completed level through its own facade call; a loss has no counterpart.
// The per-level social names stop at level 99 here as well.
void GameEvents::sendGameResult(int level, bool result) {
    const std::string lv = std::to_string(level);
    KorvoSDK::showTestToast("关卡结束(" + lv + ", " + (result ? "True" : "False") + ")日志发送");
    if (result) {
        KorvoSDK::sendCompleLevelEvent(level);
        KorvoSDK::SendStreamEvent("zLevelSuccess", "lv_" + lv, false);
        if (level < 100) KorvoSDK::sendFBEvent("zLevelSuccess_" + lv);
    } else {
        KorvoSDK::SendStreamEvent("zLevelFail", "lv_" + lv, false);
        if (level < 100) KorvoSDK::sendFBEvent("zLevelFail_" + lv);
    }
}

void GameEvents::sendLevelUp(const std::string& character, long level) {
    KorvoSDK::showTestToast("升级事件(" + character + ", " + std::to_string(level) + ")日志发送");
    platform::Json j = platform::Json::object();
    j["character"] = character;
    // The width of long differs between platforms, so the value is fixed at 64 bits before it
    // becomes JSON.
    j["level"] = static_cast<std::int64_t>(level);
    KorvoSDK::SendStreamEventJson("level_up", platform::DumpJson(j), false);
}

// The value goes into the payload as a JSON number, not as text like the prices in ChargeJson.
void GameEvents::sendSpendVirtualCurrency(const std::string& itemName, const std::string& virtualCurrencyName,
                                          double value) {
    KorvoSDK::showTestToast("消耗虚拟货币事件(" + itemName + ", " + virtualCurrencyName + ", " +
                            NumberText(value) + ")日志发送");
    platform::Json j = platform::Json::object();
    j["item_name"] = itemName;
    j["value"] = value;
    j["virtual_currency_name"] = virtualCurrencyName;
    KorvoSDK::SendStreamEventJson("spend_virtual_currency", platform::DumpJson(j), false);
}

void GameEvents::sendEarnVirtualCurrency(const std::string& virtualCurrencyName, double value) {
    platform::Json j = platform::Json::object();
    j["value"] = value;
    j["virtual_currency_name"] = virtualCurrencyName;
    KorvoSDK::SendStreamEventJson("earn_virtual_currency", platform::DumpJson(j), false);
}

}  // namespace game

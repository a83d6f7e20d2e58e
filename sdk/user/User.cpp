/*
 * Carries user calls from the User front to the current implementation and, on Android, on to the
 * Java account class. A call that expects an answer first prepares a receiver and its callback,
 * then makes the Java call with the name the answer should go to; that order keeps an early answer
 * from finding no taker. The answer later runs the stored callback, often through a static decoder
 * of IUser. User::Init comes first, since it supplies the fixed receiver and lets the Android side
 * find its class.
 */
#include "sdk/user/User.h"

#include <charconv>

#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/NativeBridge.h"
#include "sdk/KorvoControl.h"
#include "sdk/receivers/SdkReceivers.h"
#include "sdk/user/RewardAnswer.h"

namespace game {

namespace {

// The tick count sets apart the receivers of requests made at different moments, so an answer
// addressed by name reaches the request it belongs to.
std::string ReceiverName(std::string_view prefix) {
    return std::string(prefix) + std::to_string(NowTicks());
}

}  // namespace

// Empty text counts as success. Other text must be a JSON object, or the callback is not run at
// all. With an object, {"status":1} reports true, while {"status":0} and {} report false; the raw
// text is passed along each time.
void IUser::updateUserInfoResultCallback(const std::string& data) {
    if (!mUpdateNicknameCallback) return;
    if (data.empty()) {
        mUpdateNicknameCallback(true, data);
        return;
    }
    const std::optional<platform::Json> json = platform::ParseJson(data);
    if (!json || !json->is_object()) return;
    const SDKMessage message = SDKMessage::Parse(data);
    // Checked on the JSON itself, so that the result does not depend on what SDKMessage holds for
    // an absent field.
    const bool hasStatus = json->contains("status");
    mUpdateNicknameCallback(hasStatus && message.status == 1, data);
}

// Runs a non-empty callback exactly once, whatever the answer. Only Rewards passes on the text and
// the items; the other kinds all look alike to the caller and differ only in what is logged.
void IUser::callCDKeyCallback(const std::string& data, const CDKeyCallback& callback) {
    if (!callback) return;
    const RewardAnswer answer = ParseRewardAnswer(data);
    switch (answer.kind) {
        case RewardAnswer::Kind::Empty:
        case RewardAnswer::Kind::NoList:
            callback("", std::nullopt);
            return;
        case RewardAnswer::Kind::NotObject:
            callback("", std::nullopt);
            platform::LogTrace(platform::LogLevel::Error, "解析出来的数据 = ");
            return;
        case RewardAnswer::Kind::Refused:
            platform::LogTrace(platform::LogLevel::Error, "getCDKeyWithCallback>>> status==0 ");
            callback("", std::nullopt);
            return;
        case RewardAnswer::Kind::Malformed:
            for (const std::string& fault : answer.faults)
                platform::LogTrace(platform::LogLevel::Error, "getCDKeyWithCallback>>> " + fault);
            platform::LogTrace(platform::LogLevel::Error,
                               "getCDKeyWithCallback>>> the answer is malformed; nothing of it is paid");
            callback("", std::nullopt);
            return;
        case RewardAnswer::Kind::Rewards:
            // The list may be empty here: {"status":1,"data":[]} is an accepted answer that holds
            // no rewards.
            callback(data, answer.items);
            return;
    }
}

// Adds logging to the pure parser, so a caller sees only nullopt while the reason stays in the
// log.
std::optional<DynamicCharge> IUser::parseDynamicChargeInfo(const std::string& data) {
    std::string error;
    std::optional<DynamicCharge> offer = ParseDynamicCharge(data, &error);
    if (!offer) {
        platform::LogTrace(platform::LogLevel::Error, "parse error:" + error);
        platform::LogTrace(platform::LogLevel::Error, "null");
    }
    return offer;
}

void IUser::printNotImpl(std::string_view method) const {
    PrintNotImpl(method, KorvoControl::mPlat());
}

void User_Editor::exitGame() {
    if (engine::World* world = CurrentWorld()) world->Quit();
}

// Looks up the Java class and tells it which scene object should get unsolicited messages. When
// the class is not found, mJava stays empty and the other methods use their fallbacks. Running it
// again repeats the lookup and the initAPI call.
void User_GP::doInit(SDKCallbackInf* callback) {
    mJava = JavaClass::Find(KorvoControl::Bridge(), kClassName);
    if (!mJava) return;
    // The desktop window stands in for the phone's screen: portrait.
    platform::LogTrace(platform::LogLevel::Error, "width=720");
    platform::LogTrace(platform::LogLevel::Error, "height=1280");
    platform::LogTrace(platform::LogLevel::Error, "isHorizontal=false");
    // The name of the object actually in use wins; the constant serves only when no receiver was
    // passed.
    const std::string receiver =
        callback ? callback->gameObject().name() : std::string(SDKCallbackInf::kObjectName);
    // The activity handle is only passed through; the proxy's answers come from the game's callback.
    constexpr std::string_view kPlayer = "com.unity3d.player.UnityPlayer";
    platform::NativeBridge* bridge = KorvoControl::Bridge();
    // With no bridge or no player class, an empty value takes the activity's place, so the
    // argument list of initAPI keeps its length and order.
    const platform::NativeValue activity = bridge && bridge->HasClass(kPlayer)
                                               ? bridge->GetStaticField(kPlayer, "currentActivity")
                                               : platform::NativeValue{};
    mJava->Call("initAPI", {activity, false, std::monostate{}, receiver});
}

std::string User_GP::getNickName() {
    return mJava ? mJava->CallString("getNickName", {}) : std::string();
}

// The same fallback serves a missing class and a failed call, and it equals the desktop's channel
// id.
std::string User_GP::getChannelId() {
    return mJava ? mJava->CallString("getChannelId", {}, "9999999") : std::string("9999999");
}

// The answer comes back to the fixed SDKLinkUI object, not to a new one, so that object must exist
// before anything is sent. The outcome reaches the caller through mUpdateNicknameCallback.
void User_GP::updateUserInfo(const std::string& nickname, const std::string& phone) {
    if (!mJava) return;
    engine::World* world = CurrentWorld();
    engine::GameObject* link = world ? world->FindByName(SDKLinkUI::kObjectName) : nullptr;
    if (link == nullptr) {
        platform::LogTrace(platform::LogLevel::Error,
                           "updateUserInfo: no SDKLinkUI receiver; the answer would be lost");
        return;
    }
    // A component is added for each call, so updates still in flight have one taker each and are
    // answered in the order they were made.
    auto& receiver = link->AddComponent<OnStringResult>();
    // Looks the implementation up again when the answer arrives and captures no `this`, so it does
    // not rely on this object still being alive.
    receiver.callback = [](const std::string& data) {
        if (IUser* user = KorvoControl::getUserImpl()) user->updateUserInfoResultCallback(data);
    };
    // The Java method takes the phone first and the nickname second, the reverse of this method's
    // own parameters. Both are strings, so a swap would compile.
    mJava->Call("updateUserInfo", {phone, nickname, std::string("OnResult")});
}

std::string User_GP::getUid() {
    return mJava ? mJava->CallString("getUid", {}) : std::string();
}

void User_GP::getCDKey(const std::string& cdkey) {
    if (mJava) mJava->Call("getCDKey", {cdkey});
}

// Each request gets its own receiver, whose name goes to Java as the return address. Without a
// world there is nowhere for an answer to go, so the code is not sent.
void User_GP::getCDKey(const std::string& cdkey, CDKeyCallback callback) {
    if (!mJava) return;
    const std::string name = ReceiverName("SDK_CDKEY_RESULT__");
    OnStringResult* receiver = CreateReceiver<OnStringResult>(name);
    if (receiver == nullptr) return;
    // The callback is moved into the closure, which the receiver owns until the answer comes.
    // callCDKeyCallback is static, so the closure needs no pointer to this object.
    receiver->callback = [callback = std::move(callback)](const std::string& data) {
        platform::LogTrace(platform::LogLevel::Error, "getCDKeyWithCallback>>> " + data);
        callCDKeyCallback(data, callback);
    };
    mJava->Call("getCDKeyWithCallback", {cdkey, name});
}

int User_GP::getNeverReadMailNum() {
    return mJava ? mJava->CallInt("getNeverReadMailNum", {}, 0) : 0;
}

std::string User_GP::getHelp() {
    return mJava ? mJava->CallString("gethelpstr", {}) : std::string();
}

std::string User_GP::getAbout() {
    return mJava ? mJava->CallString("getaboutstr", {}) : std::string();
}

void User_GP::showActivityDialog() {
    if (mJava) mJava->Call("showActivityDialog");
}

void User_GP::jumpToGP() {
    if (mJava) mJava->Call("jumpToGP");
}

bool User_GP::isInstallFB() {
    return mJava && mJava->CallBool("isInstallFB", {}, false);
}

void User_GP::exitGame() {
    if (mJava) mJava->Call("exitGame");
}

std::string User_GP::getRemoteStringParam(const std::string& key, const std::string& defaultVal) {
    return mJava ? mJava->CallString("getRemoteStringParam", {key, defaultVal}, defaultVal) : defaultVal;
}

bool User_GP::getRemoteBooleanParam(const std::string& key, bool defaultVal) {
    return mJava ? mJava->CallBool("getRemoteBooleanParam", {key, defaultVal}, defaultVal) : defaultVal;
}

std::int64_t User_GP::getRemoteLongParam(const std::string& key, std::int64_t defaultVal) {
    return mJava ? mJava->CallInt64("getRemoteLongParam", {key, defaultVal}, defaultVal) : defaultVal;
}

double User_GP::getRemoteDoubleParam(const std::string& key, double defaultVal) {
    return mJava ? mJava->CallDouble("getRemoteDoubleParam", {key, defaultVal}, defaultVal) : defaultVal;
}

// Sends an empty second argument; the overload with a number goes to a different Java method,
// sendFBValueEvent.
void User_GP::sendFBEvent(const std::string& eventName) {
    if (mJava) mJava->Call("sendFBEvent", {eventName, std::string()});
}

void User_GP::sendFBEvent(const std::string& eventName, double value) {
    if (mJava) mJava->Call("sendFBValueEvent", {eventName, value});
}

std::string User_GP::getCountry() {
    return mJava ? mJava->CallString("getCountryCode", {}) : std::string();
}

void User_GP::getAdPage() {
    if (mJava) mJava->Call("getAdPage");
}

void User_GP::showMailDialog() {
    if (mJava) mJava->Call("showMailDialog");
}

void User_GP::getMailList(TextCallback callback) {
    // Without the Java class the caller still gets an answer, an empty text, before this call
    // returns.
    if (!mJava) {
        if (callback) callback("");
        return;
    }
    OnStringResult* receiver = CreateReceiver<OnStringResult>(ReceiverName("getMailList_Callback_"));
    if (receiver == nullptr) return;
    receiver->callback = std::move(callback);
    // The name is read back from the created object, so the address sent is the one the receiver
    // really carries.
    mJava->Call("getAllMailListT", {receiver->gameObject().name()});
}

void User_GP::jumpToFBPage(const std::string& url) {
    if (mJava) mJava->Call("jumpToFBPage", {url});
}

void User_GP::sendGameRequest(const std::string& message, std::function<void(int)> callbacks) {
    if (!mJava) return;
    OnStringResult* receiver = CreateReceiver<OnStringResult>(ReceiverName("App_Request_Facebook_Callback_"));
    if (receiver == nullptr) return;
    receiver->callback = [callbacks = std::move(callbacks)](const std::string& answer) {
        // Only while the user receiver still exists, as the account side expects.
        engine::World* world = CurrentWorld();
        if (!callbacks || world == nullptr || world->FindByName(SDKCallbackInf::kObjectName) == nullptr)
            return;
        // The whole text must be a number: "12" gives 12, while an empty text or "7x" gives -1.
        // The end test is needed because from_chars reports success for "7x" after reading the 7.
        int value = -1;
        const auto [end, ec] = std::from_chars(answer.data(), answer.data() + answer.size(), value);
        callbacks(ec == std::errc{} && end == answer.data() + answer.size() ? value : -1);
    };
    mJava->Call("sendGameRequest", {receiver->gameObject().name(), message});
}

void User_GP::shareFackbook(std::function<void(bool)> result, const std::string& imagePath) {
    if (!mJava) return;
    OnStringResult* receiver = CreateReceiver<OnStringResult>(ReceiverName("Share_Facebook_Callback_"));
    if (receiver == nullptr) return;
    receiver->callback = [result = std::move(result)](const std::string& answer) {
        // Only the exact texts "1" and "true" mean shared; any other answer, including different
        // letter case, reports false.
        if (result) result(answer == "1" || answer == "true");
    };
    mJava->Call("shareFBWithCallback", {receiver->gameObject().name(), false, imagePath});
}

void User_GP::sendJoinGroupPageShow() {
    if (mJava) mJava->Call("sendJoinGroupPageShow");
}

// Unlike the per-request calls, this sends only a method name, and the callback waits in a field
// of SDKLinkUI. It is stored before the Java call so that it is in place when the answer comes.
// The score is sent even when no SDKLinkUI is found.
void User_GP::uploadRankScore(int score, TextCallback callback) {
    if (!mJava) return;
    engine::World* world = CurrentWorld();
    SDKLinkUI* link = world ? world->FindObjectOfType<SDKLinkUI>(true) : nullptr;
    if (link) link->uploadRankCB = std::move(callback);
    mJava->Call("uploadRankScoreT", {score, std::string("OnUploadRankScoreResultReceiver")});
}

// Works like uploadRankScore but with its own field and method name, so a rank query and an upload
// can wait at the same time.
void User_GP::getRankData(TextCallback callback) {
    if (!mJava) return;
    engine::World* world = CurrentWorld();
    SDKLinkUI* link = world ? world->FindObjectOfType<SDKLinkUI>(true) : nullptr;
    if (link) link->getRanksDataCB = std::move(callback);
    mJava->Call("getRanksDataT", {std::string("OnGetRankDataResultReceiver")});
}

void User_GP::getDynamicChargeConfig(DynamicChargeCallback callback) {
    if (!mJava) {
        if (callback) callback(std::nullopt);
        return;
    }
    // With no callback there is nothing to deliver, so no receiver is created. This also
    // guarantees that the closure below holds a callable function; calling an empty std::function
    // would throw.
    if (!callback) {
        mJava->Call("getDynamicChargeConfig", {std::string()});
        return;
    }
    OnStringResult* receiver = CreateReceiver<OnStringResult>(ReceiverName("getDynamicChargeConfig_Result_"));
    if (receiver == nullptr) return;
    receiver->callback = [callback = std::move(callback)](const std::string& data) {
        callback(parseDynamicChargeInfo(data));
    };
    mJava->Call("getDynamicChargeConfig", {receiver->gameObject().name()});
}

void User_GP::showToast(const std::string& msg) {
    if (mJava) mJava->Call("showToastT", {msg});
}

void User_GP::showTestToast(const std::string& msg) {
    if (mJava) mJava->Call("showTestToast", {msg});
}

void User_GP::showTipsDialog(const std::string& msg) {
    if (mJava) mJava->Call("showDialog", {msg});
}

void User_GP::requestPermission(const std::string& name) {
    if (mJava) mJava->Call("requestPermission", {name});
}

// Sends the five values as five separate Java calls, not as one JSON text, so the Java side can
// see some of them updated before the others.
void User_GP::SetParamJson(int score, float chargeToday, float chargeTotal, int levelMax,
                           const std::string& itemStr) {
    if (!mJava) return;
    mJava->Call("setPlayerScore", {score});
    mJava->Call("setPlayerDayCharge", {chargeToday});
    mJava->Call("setPlayerTotalPrice", {chargeTotal});
    mJava->Call("setPlayerLevel", {levelMax});
    mJava->Call("setPlayerDropCount", {itemStr});
}

bool User_GP::getActivityPage() {
    return mJava && mJava->CallBool("getActivityPage", {}, false);
}

// May be called again: the receiver is kept in callback_ and not created twice, but doInit runs
// each time. An object that already carries the receiver's name is tried first, because messages
// are addressed by that name and a second one would be ambiguous.
void User::Init() {
    engine::World* world = CurrentWorld();
    if (world == nullptr) return;
    if (callback_ == nullptr) {
        engine::GameObject* existing = world->FindByName(SDKCallbackInf::kObjectName);
        callback_ = existing ? existing->GetComponent<SDKCallbackInf>() : nullptr;
        if (callback_ == nullptr)
            callback_ = CreateReceiver<SDKCallbackInf>(std::string(SDKCallbackInf::kObjectName));
    }
    if (IUser* impl = KorvoControl::getUserImpl()) impl->doInit(callback_);
}

void User::updateUserInfo(const std::string& nickname, const std::string& phone,
                          std::function<void(bool, const std::string&)> callback) {
    IUser* impl = KorvoControl::getUserImpl();
    if (impl == nullptr) return;
    // Set before the request goes out, because the answer handler returns early when it finds no
    // function here.
    impl->mUpdateNicknameCallback = std::move(callback);
    impl->updateUserInfo(nickname, phone);
}

void User::getCDKey(const std::string& cdkey) {
    if (IUser* impl = KorvoControl::getUserImpl()) impl->getCDKey(cdkey);
}

void User::getCDKey(const std::string& cdkey, CDKeyCallback callback) {
    if (IUser* impl = KorvoControl::getUserImpl()) impl->getCDKey(cdkey, std::move(callback));
}

// Asks for the text with an empty default, so a key whose stored value is empty counts as absent.
// Without an implementation every key is absent.
bool User::hasRemoteParam(const std::string& key) {
    IUser* impl = KorvoControl::getUserImpl();
    return impl && !impl->getRemoteStringParam(key, "").empty();
}

// A true hasRemoteParam also shows that the implementation exists, which is why its pointer is
// used here without a test; the typed getters below rely on the same thing. The value is then read
// by a second call.
std::string User::getRemoteStringParam(const std::string& key, const std::string& defaultVal) {
    return hasRemoteParam(key) ? KorvoControl::getUserImpl()->getRemoteStringParam(key, defaultVal)
                               : defaultVal;
}

// Presence is decided by the text form, even for a bool: a stored "false" is not empty, so it is
// read through the bool getter and does not give way to a default of true.
bool User::getRemoteBooleanParam(const std::string& key, bool defaultVal) {
    return hasRemoteParam(key) ? KorvoControl::getUserImpl()->getRemoteBooleanParam(key, defaultVal)
                               : defaultVal;
}

std::int64_t User::getRemoteLongParam(const std::string& key, std::int64_t defaultVal) {
    return hasRemoteParam(key) ? KorvoControl::getUserImpl()->getRemoteLongParam(key, defaultVal)
                               : defaultVal;
}

double User::getRemoteDoubleParam(const std::string& key, double defaultVal) {
    return hasRemoteParam(key) ? KorvoControl::getUserImpl()->getRemoteDoubleParam(key, defaultVal)
                               : defaultVal;
}

// Gives an empty text without an implementation, so callers must accept an unknown country.
std::string User::getCountryCode() {
    IUser* impl = KorvoControl::getUserImpl();
    return impl ? impl->getCountry() : std::string();
}

}  // namespace game

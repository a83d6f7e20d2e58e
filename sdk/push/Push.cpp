/*
 * Carries ad requests on two separate paths. Push fetches the mediation module anew at each call
 * and falls back to false, 0 or no action when there is none. Push_GP calls the device's Java
 * class directly; its asynchronous answers return as messages to a receiver created under a name
 * that is sent along with the request. In Push and Push_Editor the sign of the position decides
 * which kind of ad the callback is told about.
 */
#include "sdk/push/Push.h"

#include <memory>

#include "platform/Log.h"
#include "sdk/KorvoControl.h"
#include "sdk/push/IAdMediation.h"
#include "sdk/receivers/SdkReceivers.h"

namespace game {

namespace {

// Negative is video, the rest is AD: -3 gives Video, while 0 and 5 give AD.
PushType KindOf(int position) {
    return position < 0 ? PushType::Video : PushType::AD;
}

// Folds the remaining kinds, such as KorvoWall, into Video, as only two pools are asked about.
PushType PoolOf(PushType type) {
    return type == PushType::AD ? PushType::AD : PushType::Video;
}

}  // namespace

void IPush::printNotImpl(std::string_view method) const {
    PrintNotImpl(method, KorvoControl::mPlat());
}

// The callback runs before this returns, so the caller's state has to be ready beforehand.
void Push_Editor::ShowAdAndVideo(int position, AdResultCallback callback) {
    if (!callback) return;
    callback(adResult, KindOf(position), adResult ? AdPlayResultCode::成功 : AdPlayResultCode::未知, 0);
}

JavaClass* Push_GP::Java() {
    if (!looked_) {
        // Marked before the search so that a missing class costs one lookup, not one per call.
        looked_ = true;
        _mJava = JavaClass::Find(KorvoControl::Bridge(), kClassName);
    }
    return _mJava ? &*_mJava : nullptr;
}

void Push_GP::SetIsVIP(bool isVIP) {
    if (JavaClass* java = Java()) java->Call("SetIsVip", {isVIP});
}

void Push_GP::ShowAdAndVideo(int position, AdResultCallback callback) {
    JavaClass* java = Java();
    if (java == nullptr) return;
    // The name ties the answer to this request: Java gets it as an argument and addresses its
    // message to it.
    const std::string name = "AdCallback_" + std::to_string(NowTicks());
    QavAdResultCallback* receiver = CreateReceiver<QavAdResultCallback>(name);
    if (receiver == nullptr) return;
    // The callback has to be in place before the Java call below, since the answer may come at any
    // time after it.
    receiver->callback = [callback = std::move(callback)](bool ok, PushType type, AdPlayResultCode code,
                                                          float value) {
        // The receiver reads the value as a float; the cast drops the fraction, so 30.5 arrives as
        // 30.
        if (callback) callback(ok, type, code, static_cast<int>(value));
    };
    java->Call("ShowWithCallbackName", {position, name});
}

int Push_GP::GetBannerHeight() {
    JavaClass* java = Java();
    if (java == nullptr) return 0;
    // Limits only upwards: 200 becomes 150, 90 stays 90.
    return std::min(java->CallInt("getBannerHeight", {}, 0), kMaxBannerHeight);
}

bool Push_GP::canPlayToday(int pos, PushType type) {
    JavaClass* java = Java();
    // Java is asked the opposite question, whether the position is limited, hence the negation.
    // Without the Java class nothing may play.
    return java && !java->CallBool("isLimit", {pos, static_cast<int>(type)}, true);
}

void Push_GP::isVideoReady(std::function<void(bool)> callback) {
    JavaClass* java = Java();
    if (java == nullptr) {
        if (callback) callback(false);
        return;
    }
    const std::string name = "isVideoReady__" + std::to_string(NowTicks());
    OnStringResult* receiver = CreateReceiver<OnStringResult>(name);
    if (receiver == nullptr) return;
    receiver->callback = [callback = std::move(callback)](const std::string& answer) {
        // Only the exact text "1" means ready; "true" or an empty answer counts as not ready.
        if (callback) callback(answer == "1");
    };
    java->Call("isVideoReadyT", {name});
}

void Push_GP::isAdReady(int position, std::function<void(bool)> callback) {
    JavaClass* java = Java();
    if (java == nullptr) {
        if (callback) callback(false);
        return;
    }
    const std::string name = "isAdReady___" + std::to_string(NowTicks());
    OnStringResult* receiver = CreateReceiver<OnStringResult>(name);
    if (receiver == nullptr) return;
    receiver->callback = [callback = std::move(callback)](const std::string& answer) {
        if (callback) callback(answer == "1");
    };
    // Sent last, once the receiver can already take the answer. The position goes along, unlike in
    // isVideoReady.
    java->Call("isAdReadyT", {position, name});
}

void Push_GP::HideBanner() {
    if (JavaClass* java = Java()) java->Call("HideBanner");
}

bool Push_GP::HasBannerShow() {
    JavaClass* java = Java();
    return java && java->CallBool("HasBannerShow", {}, false);
}

std::string Push_GP::getVideoPosInfo() {
    JavaClass* java = Java();
    return java ? java->CallString("getVideoPosInfo", {}) : std::string();
}

// The mediation module starts before the push platform. Either may be absent without stopping the
// other.
void Push::Init() {
    if (IAdMediation* ads = KorvoControl::getAdMediation()) ads->InitSDK();
    if (IPush* impl = KorvoControl::getPushImpl()) impl->initModule();
}

void Push::ShowAdAndVideo(int position, AdResultCallback callback) {
    platform::LogTrace(platform::LogLevel::Error, "ShowAdAndVideo >>> " + std::to_string(position));
    IAdMediation* ads = KorvoControl::getAdMediation();
    // Shared through a pointer because std::function may copy the handler: each copy has to see
    // the same flag, or two copies could both answer.
    auto answered = std::make_shared<bool>(false);
    auto handler = [position, answered, callback = std::move(callback)](bool flag) {
        // The module answers once; a second answer would pay a reward twice.
        if (*answered) {
            platform::LogTrace(platform::LogLevel::Error, "ShowAdAndVideo: a second result for position " +
                                                              std::to_string(position) + " is ignored");
            return;
        }
        *answered = true;
        if (callback)
            callback(flag, KindOf(position), flag ? AdPlayResultCode::成功 : AdPlayResultCode::未知, 0);
    };
    if (ads == nullptr) {
        // Without a module the caller still hears a result, false with 未知, before this method
        // returns.
        handler(false);
        return;
    }
    ads->ShowAd(position, std::move(handler));
}

void Push::ShowBanner(int position, const std::string& bgColor, bool bottom,
                      std::function<void(bool)> callback) {
    platform::LogInfo("ShowBanner: " + std::string(bottom ? "True" : "False") + ", " + bgColor);
    if (IAdMediation* ads = KorvoControl::getAdMediation())
        ads->ShowBanner(position, bgColor, bottom, std::move(callback));
    else if (callback)
        callback(false);
}

void Push::HideBanner() {
    if (IAdMediation* ads = KorvoControl::getAdMediation()) ads->HideBanner();
}

bool Push::HasBannerShow() {
    IAdMediation* ads = KorvoControl::getAdMediation();
    return ads && ads->HasBannerShow();
}

int Push::GetBannerHeight() {
    IAdMediation* ads = KorvoControl::getAdMediation();
    return ads ? ads->GetBannerHeight() : 0;
}

bool Push::canPlayToday(int pos, PushType type) {
    IAdMediation* ads = KorvoControl::getAdMediation();
    // The kind is folded to one of the two pools here, whereas hasReadyAd passes its pool on
    // unchanged.
    return ads && ads->CanPlayToday(pos, PoolOf(type));
}

bool Push::hasReadyAd(int position, PushType pool) {
    IAdMediation* ads = KorvoControl::getAdMediation();
    return ads && ads->HasReadyAd(position, pool);
}

void Push::SetIsVIP(bool isVIP) {
    // The value is not kept here: set while there is no module, it does not reach one that appears
    // later.
    if (IAdMediation* ads = KorvoControl::getAdMediation()) ads->SetVIP(isVIP);
}

}  // namespace game

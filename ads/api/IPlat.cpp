/*
 * Carries ad requests to the device as static Java calls and reads typed answers back. Calls that
 * expect a value get it straight from the bridge, with a neutral default when the result does not
 * convert. The configuration request instead leaves a scene object behind, whose name is passed
 * along for the later answer. Show and load requests describe a unit with the same JSON object.
 */
#include "ads/api/IPlat.h"

#include "ads/api/AdReceivers.h"
#include "ads/api/LAdModule.h"
#include "platform/NativeBridge.h"

namespace game {

// Two types travel here: "type" is the unit's own, while poolType goes into "revert" through the
// unit's toJson, so the pool that asked stays distinct from the kind of unit.
platform::Json IPlat::ToJson(AdType poolType, const AdDetail& detail) {
    platform::Json j = platform::Json::object();
    j["channel"] = detail.mAdPlat;
    j["type"] = ToInt(detail.mAdUnitType);
    j["appId"] = detail.mAdAppID;
    j["appKey"] = detail.mAdAppKey;
    j["unit"] = detail.mAdUnitID;
    j["bottom"] = detail.bottom;
    j["bgColor"] = detail.bgColor;
    j["revert"] = detail.toJson(poolType);
    return j;
}

// Nothing is cached here, so the class is asked for again on each call that needs it.
bool PlatGP::Available() const {
    return bridge_.HasClass(kClass);
}

bool PlatGP::HasAdType(std::string platName, AdType type) {
    if (!Available()) return false;
    return platform::NativeAsBool(bridge_.CallStatic(kClass, "hasAdType", {std::move(platName), ToInt(type)}))
        .value_or(false);
}

void PlatGP::ShowAd(int position, AdType type, const AdDetail& item) {
    if (!Available()) return;
    bridge_.CallStatic(kClass, "ShowAd", {position, platform::DumpJson(ToJson(type, item))});
}

void PlatGP::GetAdConfig(std::function<void(std::string)> callback) {
    if (!Available()) return;
    // The receiver must exist under this name before the Java call, since the answer is addressed
    // to it. It is made after the availability check, so no object is left waiting for a request
    // that was not sent.
    const std::string name = module_.NewReceiverName("getADConfig");
    ADStringCallback::newInstance(module_.world(), name, std::move(callback));
    bridge_.CallStatic(kClass, "getAdConfig", {name, std::string("OnResult")});
}

std::string PlatGP::GetDefaultAdConfig() {
    if (!Available()) return {};
    return platform::NativeAsString(bridge_.CallStatic(kClass, "getDefaultAdConfig", {})).value_or("");
}

void PlatGP::LoadAd(AdType poolType, const std::vector<AdDetailPtr>& items) {
    if (!Available()) return;
    platform::Json list = platform::Json::array();
    // Each pointer is dereferenced, so the list must hold no null entries. An empty list still
    // goes out, as an empty array.
    for (const AdDetailPtr& item : items) list.push_back(ToJson(poolType, *item));
    bridge_.CallStatic(kClass, "LoadAd", {ToInt(poolType), platform::DumpJson(list)});
}

int PlatGP::GetBannerHeight() {
    if (!Available()) return 0;
    return platform::NativeAsInt(bridge_.CallStatic(kClass, "getBannerHeight", {})).value_or(0);
}

bool PlatGP::IsBannerShown() {
    if (!Available()) return false;
    return platform::NativeAsBool(bridge_.CallStatic(kClass, "isBannerShown", {})).value_or(false);
}

void PlatGP::HideBanner() {
    if (Available()) bridge_.CallStatic(kClass, "hideBanner", {});
}

void PlatGP::CloseFloatIcon() {
    if (Available()) bridge_.CallStatic(kClass, "CloseFloatIcon", {});
}

void PlatGP::setEventObjName(std::string name) {
    if (Available()) bridge_.CallStatic(kClass, "setEventObjName", {std::move(name)});
}

void PlatGP::SendLTLog(std::string plat, AdType type, int position, std::string message, std::string unit) {
    if (!Available()) return;
    bridge_.CallStatic(kClass, "sendLTLog",
                       {std::move(plat), ToInt(type), position, std::move(message), std::move(unit)});
}

void PlatGP::SendFirebaseLog(std::string category, std::string action) {
    if (Available()) bridge_.CallStatic(kClass, "sendFirebaseLog", {std::move(category), std::move(action)});
}

void PlatGP::SendFacebookLog(std::string eventName, std::string data) {
    if (Available()) bridge_.CallStatic(kClass, "sendFacebookLog", {std::move(eventName), std::move(data)});
}

bool PlatGP::CheckIsVIP() {
    if (!Available()) return false;
    return platform::NativeAsBool(bridge_.CallStatic(kClass, "checkIsVIP", {})).value_or(false);
}

void PlatGP::log(std::string message) {
    if (Available()) bridge_.CallStatic(kClass, "log", {std::move(message)});
}

}  // namespace game

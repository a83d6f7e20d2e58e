/*
 * Converts the ad types to names, log text and JSON. The enum's numbers index the name table
 * directly, so the table, the enum and the first and last constants have to change together.
 */
#include "ads/core/AdTypes.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace game {

namespace {
// Entry order follows AdType from 0 to 8; the names also go into the stored play counter keys, so
// renaming one restarts its counts.
constexpr std::array<std::string_view, 9> kNames = {"AD",          "Video",           "Banner",
                                                    "ScreenVideo", "NativeModel",     "NatveRendering",
                                                    "OpenScreen",  "InformationFlow", "FloatIcon"};
}  // namespace

std::string_view AdTypeName(AdType type) {
    const int v = ToInt(type);
    if (v < 0 || v >= static_cast<int>(kNames.size())) return "Null";
    return kNames[static_cast<std::size_t>(v)];
}

std::optional<AdType> AdTypeFromInt(int value) {
    // Checking the range before the cast keeps unknown numbers from becoming an AdType.
    if (value < ToInt(kFirstAdType) || value > ToInt(kLastAdType)) return std::nullopt;
    return static_cast<AdType>(value);
}

std::string AdFloatText(float value) {
    if (!std::isfinite(value)) return "0";
    char buffer[32];
    // %g keeps six significant digits and drops trailing zeros: 12.50 gives "12.5", 1234567 gives
    // "1.23457e+06".
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

std::string AdDetail::ToString() const {
    return "广告平台[" + mAdPlat + "] 广告类型[" + std::string(AdTypeName(mAdUnitType)) + "] 广告ID[" +
           mAdAppID + "] 广告单元[" + mAdUnitID + "] 日上限[" + std::to_string(mAdUnitLimit) + "] ECPM[" +
           AdFloatText(mAdUnitECPM) + "] ";
}

platform::Json AdDetail::toJson(AdType poolType) const {
    platform::Json j = platform::Json::object();
    j["channel"] = mAdPlat;
    j["ecpm"] = mAdUnitECPM;
    j["limit"] = mAdUnitLimit;
    j["unitType"] = ToInt(mAdUnitType);
    j["appId"] = mAdAppID;
    j["appKey"] = mAdAppKey;
    j["unit"] = mAdUnitID;
    // Passed in because a unit does not record its pool; unitType is the unit's own type and may
    // differ.
    j["pool"] = ToInt(poolType);
    return j;
}

std::string AdCoverParam::ToString() const {
    return "位置[" + std::to_string(position) + "] 概率[" + std::to_string(mPushRate) + "] 日限定次数[" +
           std::to_string(maxPlayTimeOneDay) + "] ";
}

}  // namespace game

#pragma once
// The ad module's plain types: pools and unit types, one configured unit, the rules of one
// position, the outcome of a show request and one event of the device side.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Json.h"

namespace game {

// The ad pool, also a unit's own type. Values are the device side's numbers.
enum class AdType : int {
    Null = -1,
    AD = 0,
    Video = 1,
    Banner = 2,
    ScreenVideo = 3,
    NativeModel = 4,
    NatveRendering = 5,
    OpenScreen = 6,
    InformationFlow = 7,
    FloatIcon = 8,
};

inline constexpr AdType kFirstAdType = AdType::AD;
inline constexpr AdType kLastAdType = AdType::FloatIcon;

// The member's name ("Video"); "Null" for values outside the enumeration.
[[nodiscard]] std::string_view AdTypeName(AdType type);
// The pool of a number; nullopt for numbers outside the enumeration (Null included).
[[nodiscard]] std::optional<AdType> AdTypeFromInt(int value);
[[nodiscard]] inline int ToInt(AdType type) {
    return static_cast<int>(type);
}

// Why a show request did or did not play.
enum class AdStatus : int {
    VIP = 0,
    NO_ADVANCE = 1,
    RATE_SKIP = 2,
    NO_CONFIG = 3,
    NO_READY = 4,
    ERROR = 5,
    PLAYING = 6,
    PALY_TIMES_LIMIT = 7,
    READY = 8,
};

// One configured ad unit. Shared by identity: the loader lists hold the configured object.
struct AdDetail {
    std::string mAdPlat;
    float mAdUnitECPM = 0;
    int mAdUnitLimit = 0;
    AdType mAdUnitType = AdType::Null;
    std::string mAdAppID;
    std::string mAdAppKey;
    std::string mAdUnitID;
    // Set per show request.
    bool bottom = false;
    std::string bgColor;
    std::string offsetX;
    std::string offsetY;

    [[nodiscard]] std::string ToString() const;
    // What the device side echoes back in its events.
    [[nodiscard]] platform::Json toJson(AdType poolType) const;
};

using AdDetailPtr = std::shared_ptr<AdDetail>;

// The rules of one position: interstitial rate and the daily limit of every pool.
struct AdCoverParam {
    int position = 0;
    int mPushRate = 0;
    int maxPlayTimeOneDay = 0;

    [[nodiscard]] std::string ToString() const;
};

// One event of the device side.
struct EventData {
    std::string channel;
    std::string unit;
    int type = -1;
    int poolType = -1;
    int code = 0;
    std::string message;
};

// Text of a float as the logs show it ("12.5", "5").
[[nodiscard]] std::string AdFloatText(float value);

}  // namespace game

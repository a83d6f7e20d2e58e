#pragma once
// Plain types shared by the SDK facade, its platform implementations and the game's services
// manager: advertisement kinds and outcomes, server rewards, charge items and store details.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The shortest decimal text that reads back as `value` (0.99f gives "0.99").
[[nodiscard]] std::string FloatText(float value);

enum class UPlatType : int { GP = 0, IOS = 1, CN = 2 };
[[nodiscard]] std::string_view UPlatTypeName(UPlatType plat);
// Logs "<method>方法在平台(<plat>)没有实现".
void PrintNotImpl(std::string_view method, UPlatType plat);

enum class PushType : int { AD = 0, Video = 1, KorvoWall = 3 };

enum class AdPlayResultCode : int {
    成功 = 0,
    VIP跳过 = 1,
    CD = 2,
    上限 = 3,
    其他广告播放中 = 4,
    无数据 = 5,
    跳过 = 6,
    未知 = 7,
};

enum class GRewardType : int {
    添加物品 = 0,
    升级物品 = 1,
    解锁到指定关卡 = 2,
    解锁后面关卡 = 3,
    开启全关卡 = 4,
    消耗物品 = 5,
    类型未知 = 6,
};

// A reward or cost the server hands to the game.
struct GRewardItem {
    int itemId = 0;
    int count = 0;
    int typeId = 0;
    GRewardType type = GRewardType::添加物品;
    bool operator==(const GRewardItem&) const = default;

    // "type_item_count" (a part that is no integer reads -1); nullopt with fewer than three parts.
    static std::optional<GRewardItem> FromText(std::string_view text);
};

enum class EnumChargeType : int { GooglePlay = 0, MI = 1, OPPO = 2, HUAWEI = 3, SAMSUNG = 4, VIVO = 5 };

// A resolved product of the active store.
struct GP_ChargeItem {
    int chargeIndex = 0;
    float chargeAmount = 0;
    std::string chargeName;
    std::string chargeDesc;
    bool isMonth = false;
    EnumChargeType mType = EnumChargeType::GooglePlay;
};

// Store details of one charge item.
struct SkuDetails {
    int mChargeIndex = -1;
    std::string mChargeId;
    std::string mPrice;
    std::int64_t mPriceAmountMicros = -1;
    std::string mPriceCurrencyCode;
    std::string mTitle;
    std::string mDescription;
    bool isMonth = false;
    std::string mJson;

    // From the store's JSON object; nullopt for a text that is no object (logged).
    static std::optional<SkuDetails> FromJson(std::string_view text);
    // Currency code, a space, the amount with two decimals (".00" dropped): "USD 0.99", "USD 5".
    [[nodiscard]] std::string getDisplayPrice() const;
};

// A parsed message of the device side: "status", "data" and every other member as text.
struct SDKMessage {
    int status = 0;
    std::string data;
    std::map<std::string, std::string, std::less<>> values;

    // Pure: an empty text or one that is no JSON object gives an empty message.
    static SDKMessage Parse(std::string_view text);
    [[nodiscard]] std::string tryGet(std::string_view key, std::string_view fallback = {}) const;
};

// Today as year_month_day with plain integers ("2026_3_5"), by the world's clock.
[[nodiscard]] std::string TodayUnderscored();
// The world clock's local time in 100-nanosecond units, strictly rising between calls of
// one world so receiver names made from it are unique per request.
[[nodiscard]] std::int64_t NowTicks();

}  // namespace game

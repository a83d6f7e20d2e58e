/*
 * Turns text and JSON into the SDK's value types and formats numbers, prices and dates as text.
 * The parsers differ in how they fail: reward items and product details give nullopt when the
 * overall shape is wrong, while a message comes back with its defaults. A single bad field does
 * not reject the whole. The two time functions read the clock of the current world and still
 * answer when there is none.
 */
#include "sdk/SdkTypes.h"

#include <charconv>
#include <cstdio>

#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "platform/Clock.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace game {

namespace {

// The number must fill the whole text: "12" gives 12, while "12a", "+5", an empty part and a value
// too large for int give -1. A literal "-1" gives the same result, so callers can't tell the two
// apart.
int PartOrMinusOne(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() && !text.empty() ? value : -1;
}

GRewardType TypeOf(int typeId, int itemId) {
    switch (typeId) {
        case 1:
            return GRewardType::添加物品;
        case 2:
            return GRewardType::升级物品;
        case 3:
            // The range check keeps the cast to the values 2 to 4: item id -1 becomes 4, 0 becomes
            // 3 and 1 becomes 2. Other item ids of type 3 count as added items.
            if (itemId >= -1 && itemId <= 1) return static_cast<GRewardType>(3 - itemId);
            return GRewardType::添加物品;
        default:
            return GRewardType::类型未知;
    }
}

}  // namespace

// Without a precision, to_chars writes the shortest text that reads back as the same float, so
// 0.1f gives "0.1". It also ignores the locale, so the decimal sign is always a point.
std::string FloatText(float value) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc{} ? std::string(buf, end) : std::string("0");
}

std::string_view UPlatTypeName(UPlatType plat) {
    switch (plat) {
        case UPlatType::GP:
            return "GP";
        case UPlatType::IOS:
            return "IOS";
        case UPlatType::CN:
            return "CN";
    }
    // Reached only by a value cast from outside the enumerators.
    return "GP";
}

void PrintNotImpl(std::string_view method, UPlatType plat) {
    platform::LogTrace(platform::LogLevel::Error,
                       std::string(method) + "方法在平台(" + std::string(UPlatTypeName(plat)) + ")没有实现");
}

// "1_25_3" gives type 1, item 25, count 3. Parts after the third are ignored and fewer than three
// give nullopt. Empty parts are kept, so "1__3" has item id -1 instead of shifting the count
// forward.
std::optional<GRewardItem> GRewardItem::FromText(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t cut = text.find('_', start);
        parts.push_back(
            text.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    if (parts.size() < 3) return std::nullopt;
    GRewardItem item;
    item.typeId = PartOrMinusOne(parts[0]);
    item.itemId = PartOrMinusOne(parts[1]);
    item.count = PartOrMinusOne(parts[2]);
    item.type = TypeOf(item.typeId, item.itemId);
    return item;
}

std::optional<SkuDetails> SkuDetails::FromJson(std::string_view text) {
    std::string error;
    const std::optional<platform::Json> json = platform::ParseJson(text, &error);
    if (!json || !json->is_object()) {
        platform::LogTrace(platform::LogLevel::Error,
                           " SkuDetails>> " + (json ? std::string("not an object") : error));
        return std::nullopt;
    }
    SkuDetails d;
    std::string faults;
    d.mChargeIndex = platform::JsonGetInt(*json, "cIndex", -1, &faults);
    d.mChargeId = platform::JsonGetString(*json, "productId", "", &faults);
    d.mPriceAmountMicros = platform::JsonGetInt64(*json, "price_amount_micros", -1, &faults);
    d.mPriceCurrencyCode = platform::JsonGetString(*json, "price_currency_code", "", &faults);
    d.mPrice = platform::JsonGetString(*json, "price", "", &faults);
    d.isMonth = platform::JsonGetInt(*json, "is_sub", 0, &faults) == 1;
    d.mTitle = platform::JsonGetString(*json, "title", "", &faults);
    d.mDescription = platform::JsonGetString(*json, "description", "", &faults);
    // Keeps the whole object as text, including the keys that have no field here.
    d.mJson = platform::DumpJson(*json);
    if (!faults.empty()) platform::LogTrace(platform::LogLevel::Error, " SkuDetails>> " + faults);
    return d;
}

// Micros are millionths of the currency unit: 4990000 with "USD" gives "USD 4.99". A whole amount
// loses its decimals, so 5000000 gives "USD 5", but 4500000 keeps both digits as "USD 4.50".
std::string SkuDetails::getDisplayPrice() const {
    const float amount = static_cast<float>(static_cast<double>(mPriceAmountMicros) / 1000000.0);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(amount));
    std::string text = buf;
    if (text.size() >= 3 && text.compare(text.size() - 3, 3, ".00") == 0) text.resize(text.size() - 3);
    return mPriceCurrencyCode + " " + text;
}

namespace {

// Strings come out without their JSON quotes, other values as JSON text. Parse can therefore read
// a status sent as 1 or as "1" in the same way.
std::string ValueText(const platform::Json& value) {
    return value.is_string() ? value.get<std::string>() : platform::DumpJson(value);
}

struct TickState {
    std::int64_t last = 0;
};

}  // namespace

SDKMessage SDKMessage::Parse(std::string_view text) {
    SDKMessage message;
    if (text.empty()) return message;
    const std::optional<platform::Json> json = platform::ParseJson(text);
    if (!json || !json->is_object()) return message;
    for (auto it = json->begin(); it != json->end(); ++it) {
        const std::string value = ValueText(it.value());
        if (it.key() == "status") {
            int status = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), status);
            // A status that is not a whole int, such as "ok" or "1.5", counts as 0.
            message.status = ec == std::errc{} && end == value.data() + value.size() ? status : 0;
        } else if (it.key() == "data") {
            message.data = value;
        } else {
            message.values[it.key()] = value;
        }
    }
    return message;
}

std::string SDKMessage::tryGet(std::string_view key, std::string_view fallback) const {
    auto it = values.find(key);
    return it == values.end() ? std::string(fallback) : it->second;
}

// Month and day are not padded, so 5 March 2024 gives "2024_3_5". Keys built from this text depend
// on that form.
std::string TodayUnderscored() {
    engine::World* world = CurrentWorld();
    const platform::DateTime now = world ? world->clock().Now() : platform::DateTime{};
    return std::to_string(now.year) + "_" + std::to_string(now.month) + "_" + std::to_string(now.day);
}

// Counts in units of 100 nanoseconds, though the clock is read in whole seconds. Without a world
// the answer is 0.
std::int64_t NowTicks() {
    engine::World* world = CurrentWorld();
    if (world == nullptr) return 0;
    const std::int64_t ticks = world->clock().Now().TotalSeconds() * 10000000;
    TickState& state = world->Slot<TickState>();
    // Keeps the results strictly rising within one world: a second call in the same second, or
    // after the clock went back, gives the last value plus 1.
    state.last = ticks > state.last ? ticks : state.last + 1;
    return state.last;
}

}  // namespace game

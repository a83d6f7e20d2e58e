/*
 * Turns the text of a gift-offer answer into a DynamicCharge, all or nothing. The structure is
 * checked from the outside in, and the first structural fault ends the parse, while faults in
 * plain text fields gather in one string that is tested at the end. Each failure leaves through
 * Fail, so a caller gets either a complete offer or nullopt with a reason.
 */
#include "sdk/user/DynamicCharge.h"

#include "platform/Json.h"
#include "sdk/user/RewardAnswer.h"

namespace game {

namespace {

// Lets a failing check store its reason and return nullopt in one statement; with a null `error`
// the reason is dropped.
std::optional<DynamicCharge> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

// A missing key, a value that is not a string and a text Parse refuses all end as nullopt. The
// type test must come before get, which throws on another JSON type.
std::optional<platform::DateTime> Moment(const platform::Json& data, std::string_view key) {
    auto it = data.find(key);
    if (it == data.end() || !it->is_string()) return std::nullopt;
    return platform::DateTime::Parse(it->get<std::string>());
}

}  // namespace

std::optional<DynamicCharge> ParseDynamicCharge(std::string_view text, std::string* error) {
    const std::optional<platform::Json> json = platform::ParseJson(text);
    if (!json || !json->is_object()) return Fail(error, "the answer is no JSON object");
    auto data = json->find("data");
    if (data == json->end() || !data->is_object()) return Fail(error, "no \"data\" object");
    DynamicCharge offer;
    const std::optional<platform::DateTime> end = Moment(*data, "countdown");
    const std::optional<platform::DateTime> now = Moment(*data, "current_time");
    if (!end || !now) return Fail(error, "countdown and current_time must be date-times");
    offer.endTime = *end;
    offer.now = *now;
    std::string faults;
    offer.icon = platform::JsonGetString(*data, "icon", "", &faults);
    auto pics = data->find("kac_pic");
    if (pics == data->end() || !pics->is_array() || pics->empty())
        return Fail(error, "kac_pic is no list of offers");
    for (const platform::Json& pic : *pics) {
        if (!pic.is_object()) return Fail(error, "an offer is not an object");
        DynamicChargeItem item;
        item.skuId = platform::JsonGetString(pic, "skuId", "", &faults);
        item.imgUrl = platform::JsonGetString(pic, "img_url", "", &faults);
        const std::string content = platform::JsonGetString(pic, "gift_content", "", &faults);
        std::size_t start = 0;
        // Empty entries are skipped, so a trailing or doubled ';' is harmless: "1_2_3;;4_5_6" cuts
        // at 5, 6 and 12 and yields two rewards.
        while (start < content.size()) {
            std::size_t cut = content.find(';', start);
            if (cut == std::string::npos) cut = content.size();
            const std::string_view entry = std::string_view(content).substr(start, cut - start);
            if (!entry.empty()) {
                std::optional<GRewardItem> reward = ParseRewardLine(entry);
                if (!reward) return Fail(error, "gift entry \"" + std::string(entry) + "\" does not parse");
                item.items.push_back(*reward);
            }
            start = cut + 1;
        }
        offer.skus.push_back(std::move(item));
    }
    if (!faults.empty()) return Fail(error, faults);
    return offer;
}

}  // namespace game

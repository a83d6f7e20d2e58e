#pragma once
// The server's time-limited gift offers: when they end, what each product holds.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "sdk/SdkTypes.h"

namespace game {

struct DynamicChargeItem {
    std::string skuId;
    std::vector<GRewardItem> items;
    std::string imgUrl;
};

struct DynamicCharge {
    platform::DateTime endTime;
    platform::DateTime now;
    std::string icon;
    std::vector<DynamicChargeItem> skus;
};

// Pure: {"data": {"countdown", "current_time", "icon", "kac_pic": [{"skuId", "img_url",
// "gift_content": "t_i_c;t_i_c"}]}}. nullopt, with the reason in `error`, on any fault.
[[nodiscard]] std::optional<DynamicCharge> ParseDynamicCharge(std::string_view text,
                                                              std::string* error = nullptr);

}  // namespace game

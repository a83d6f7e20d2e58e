#pragma once
// The check every reward handed over by the server (redeem codes) passes before it is paid:
// only "add item" lines, of item kinds the item router pays out, with a count from 1 to a
// bound. Store entries are left out: they stand for real-money products.

#include <string>
#include <vector>

#include "sdk/SdkTypes.h"

namespace game {

inline constexpr int kMaxServerRewardCount = 100000;

// True when `item` may be paid; otherwise false with the reason in `why` (when given).
[[nodiscard]] bool IsPayableServerReward(const GRewardItem& item, std::string* why = nullptr);
// True when every item may be paid; an answer is paid whole or not at all.
[[nodiscard]] bool CheckServerRewards(const std::vector<GRewardItem>& items, std::string* why = nullptr);

}  // namespace game

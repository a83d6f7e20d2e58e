#pragma once
// The server's reward answers (redeem codes, rewards it pushes): a JSON object with "status"
// and a "data" list of "type_item_count" lines. Parsed strictly: a line that is not exactly
// three decimal integers makes the whole answer malformed, so nothing of it is paid.

#include <string>
#include <string_view>
#include <vector>

#include "sdk/SdkTypes.h"

namespace game {

struct RewardAnswer {
    enum class Kind {
        Empty,      // no text
        NotObject,  // not a JSON object
        Refused,    // "status" is not 1 (a spent, unknown or refused code)
        NoList,     // no "data" list
        Malformed,  // a line that does not parse; faults say which
        Rewards,    // items holds every line, in order (possibly none)
    };
    Kind kind = Kind::Empty;
    std::vector<GRewardItem> items;
    std::vector<std::string> faults;
};

// Pure: never throws, never logs.
[[nodiscard]] RewardAnswer ParseRewardAnswer(std::string_view text);
// One line "type_item_count", each part a whole decimal int; nullopt otherwise.
[[nodiscard]] std::optional<GRewardItem> ParseRewardLine(std::string_view line);

}  // namespace game

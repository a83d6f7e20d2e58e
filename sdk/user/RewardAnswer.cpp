/*
 * Decodes reward answers and the single reward lines that gift offers use too. An answer passes
 * through fixed stages, from empty text over object, status and list to the lines, and the first
 * stage that fails decides its kind. Bad lines do not stop the loop, so the faults name each of
 * them, but one is enough to empty the items.
 */
#include "sdk/user/RewardAnswer.h"

#include <charconv>

#include "platform/Json.h"

namespace game {

namespace {

// The whole text must be one int: "12x" stops early and fails, as do empty text and values out of
// range. A minus sign is accepted.
std::optional<int> WholeInt(std::string_view text) {
    int value = 0;
    if (text.empty() || text.front() == '+') return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool StatusIsOne(const platform::Json& status) {
    if (status.is_string()) return status.get<std::string>() == "1";
    int value = 0;
    return platform::JsonToInt(status, value) && value == 1;
}

}  // namespace

std::optional<GRewardItem> ParseRewardLine(std::string_view line) {
    const std::size_t a = line.find('_');
    const std::size_t b = a == std::string_view::npos ? a : line.find('_', a + 1);
    // Exactly two underscores are required. For "3_12_50", a is 1 and b is 4, giving "3", "12" and
    // "50".
    if (b == std::string_view::npos || line.find('_', b + 1) != std::string_view::npos) return std::nullopt;
    const std::optional<int> type = WholeInt(line.substr(0, a));
    const std::optional<int> item = WholeInt(line.substr(a + 1, b - a - 1));
    const std::optional<int> count = WholeInt(line.substr(b + 1));
    if (!type || !item || !count) return std::nullopt;
    // The same lines, read the lenient way, give the same item and kind.
    return GRewardItem::FromText(line);
}

RewardAnswer ParseRewardAnswer(std::string_view text) {
    RewardAnswer out;
    if (text.empty()) return out;
    const std::optional<platform::Json> json = platform::ParseJson(text);
    if (!json || !json->is_object()) {
        out.kind = RewardAnswer::Kind::NotObject;
        return out;
    }
    auto status = json->find("status");
    if (status == json->end() || !StatusIsOne(*status)) {
        out.kind = RewardAnswer::Kind::Refused;
        return out;
    }
    auto data = json->find("data");
    if (data == json->end() || !data->is_array()) {
        out.kind = RewardAnswer::Kind::NoList;
        return out;
    }
    for (const platform::Json& line : *data) {
        std::optional<GRewardItem> item;
        if (line.is_string()) item = ParseRewardLine(line.get<std::string>());
        if (!item) {
            out.faults.push_back("reward line " + platform::DumpJson(line) +
                                 " is not three whole numbers joined by _");
            continue;
        }
        out.items.push_back(*item);
    }
    out.kind = out.faults.empty() ? RewardAnswer::Kind::Rewards : RewardAnswer::Kind::Malformed;
    // Drops the lines that did parse, so that no caller can pay part of a malformed answer.
    if (!out.faults.empty()) out.items.clear();
    return out;
}

}  // namespace game

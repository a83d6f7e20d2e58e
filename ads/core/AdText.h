#pragma once
// Lenient readers for the texts and JSON values of the ad configuration and events.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"

namespace game {

[[nodiscard]] std::string_view TrimText(std::string_view text);
// An optional sign and decimal digits, surrounding white space allowed, within int range.
[[nodiscard]] std::optional<int> ParseIntText(std::string_view text);
// A finite decimal number, surrounding white space allowed.
[[nodiscard]] std::optional<float> ParseFloatText(std::string_view text);
// Splits on every `separator`; an empty text gives one empty field.
[[nodiscard]] std::vector<std::string_view> SplitText(std::string_view text, char separator);

// JSON member reads that never fail.
struct JsonExtension {
    // The member's text parsed as an integer ("5" and 5 alike); `def` when the object, the
    // member or a usable value is missing.
    [[nodiscard]] static int optInt(const platform::Json* dict, std::string_view key, int def);
    // A text member unchanged, any other member as its JSON text; `def` when missing.
    [[nodiscard]] static std::string optString(const platform::Json* dict, std::string_view key,
                                               std::string_view def);
    [[nodiscard]] static const platform::Json* optJson(const platform::Json* dict, std::string_view key);
    [[nodiscard]] static const platform::Json* optArray(const platform::Json* dict, std::string_view key);
};

}  // namespace game

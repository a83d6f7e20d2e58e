/*
 * Turns loosely written text and JSON members into numbers, strings and fields, signalling bad
 * input by nullopt, a default or null. The text functions trim first, and JsonExtension builds on
 * them, with Member as the shared lookup that absorbs a null or non-object dict. Views and
 * pointers returned here refer to the caller's data, which must outlive them.
 */
#include "ads/core/AdText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

const platform::Json* Member(const platform::Json* dict, std::string_view key) {
    if (dict == nullptr || !dict->is_object()) return nullptr;
    auto it = dict->find(key);
    return it == dict->end() ? nullptr : &*it;
}
}  // namespace

std::string_view TrimText(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<int> ParseIntText(std::string_view text) {
    text = TrimText(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Twelve digits fit easily in 64 bits, so the loop cannot overflow; leading zeros count
    // towards the limit. A lone sign is rejected here as empty.
    if (text.empty() || text.size() > 12) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    // Checked after the sign is applied, so -2147483648 passes while 2147483648 does not.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<float> ParseFloatText(std::string_view text) {
    text = TrimText(text);
    // std::from_chars does not accept a leading plus, so it is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing characters: "12.5x" stops at the x and gives nullopt.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::vector<std::string_view> SplitText(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // The rest after the last separator is always a field, even when empty: "a||" gives
            // "a", "" and "".
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

int JsonExtension::optInt(const platform::Json* dict, std::string_view key, int def) {
    const platform::Json* value = Member(dict, key);
    if (value == nullptr) return def;
    // Text that is not an integer, such as "5.0", gives def.
    if (value->is_string()) return ParseIntText(value->get_ref<const std::string&>()).value_or(def);
    if (value->is_number_integer() || value->is_number_unsigned()) {
        int out = def;
        return platform::JsonToInt(*value, out) ? out : def;
    }
    // Floating-point numbers, booleans, null and containers end here; 5.0 is not rounded to 5.
    return def;
}

std::string JsonExtension::optString(const platform::Json* dict, std::string_view key, std::string_view def) {
    const platform::Json* value = Member(dict, key);
    if (value == nullptr) return std::string(def);
    if (value->is_string()) return value->get<std::string>();
    return platform::DumpJson(*value);
}

const platform::Json* JsonExtension::optJson(const platform::Json* dict, std::string_view key) {
    const platform::Json* value = Member(dict, key);
    return value && value->is_object() ? value : nullptr;
}

const platform::Json* JsonExtension::optArray(const platform::Json* dict, std::string_view key) {
    const platform::Json* value = Member(dict, key);
    return value && value->is_array() ? value : nullptr;
}

}  // namespace game

/*
 * Converts between saved text and numbers, pairs or lists, and fetches the stored text of named
 * records. List reading runs through CovertData in the header: Split cuts the text, the Convert
 * overload for the element type reads each piece, and LogBadPiece reports those that fail. The
 * numeric overloads share ParseNumber, as does DataStringToInt, so they agree on what counts as a
 * number. There is no state here beyond the current world's store.
 */
#include "foundation/save/DataChange.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/Log.h"

namespace game {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Reads the whole trimmed text as one number: " 42 " gives 42, "42a" fails. `out` is assigned only
// at the end, so a failed read leaves the caller's value as it was.
template <class N>
bool ParseNumber(std::string_view text, N& out) {
    text = Trim(text);
    // from_chars does not accept a leading plus sign, so one is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    N value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    // from_chars reads "inf" and "nan" as floating-point values; they are refused here so that
    // only finite numbers get through.
    if constexpr (std::is_floating_point_v<N>)
        if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace

std::string DataChange::DataIntToString(int id, int count) {
    return std::to_string(id) + "_" + std::to_string(count);
}

std::vector<std::string> DataChange::DataArrIntToString(std::span<const int> ids,
                                                        std::span<const int> counts) {
    if (ids.size() != counts.size())
        platform::LogError("DataArrIntToString: " + std::to_string(ids.size()) + " ids but " +
                           std::to_string(counts.size()) + " counts; the extra entries are dropped");
    // Three ids with two counts give two texts; the third id has no partner and is left out.
    const std::size_t n = std::min(ids.size(), counts.size());
    std::vector<std::string> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(DataIntToString(ids[i], counts[i]));
    return out;
}

bool DataChange::DataStringToInt(std::span<const std::string> strArr, std::vector<int>& ids,
                                 std::vector<int>& counts) {
    ids.clear();
    counts.clear();
    bool allRead = true;
    for (const std::string& text : strArr) {
        // The cut is at the first underscore, so "1_2_3" becomes "1" and "2_3", and the second
        // part fails as an int.
        const std::size_t sep = text.find('_');
        int id = 0;
        int count = 0;
        if (sep == std::string::npos || !ParseNumber(std::string_view(text).substr(0, sep), id) ||
            !ParseNumber(std::string_view(text).substr(sep + 1), count)) {
            platform::LogError("DataStringToInt: \"" + text + "\" is not id_count; skipped");
            allRead = false;
            continue;
        }
        // Both values are pushed only after both have parsed, which keeps `ids` and `counts` the
        // same length. After a skipped text, their indexes no longer match those of `strArr`.
        ids.push_back(id);
        counts.push_back(count);
    }
    return allRead;
}

std::vector<int> DataChange::StringToIntArray(std::string_view str, char c) {
    return CovertData<int>(str, c);
}

std::vector<float> DataChange::StringToFloatArray(std::string_view str, char c) {
    return CovertData<float>(str, c);
}

// The pieces are views into `str`, so its characters must outlive the result. Empty pieces are
// kept: "1|2|" split at '|' gives "1", "2" and "".
std::vector<std::string_view> DataChange::Split(std::string_view str, char c) {
    std::vector<std::string_view> out;
    if (str.empty()) return out;
    std::size_t start = 0;
    while (true) {
        const std::size_t sep = str.find(c, start);
        out.push_back(
            str.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start));
        if (sep == std::string_view::npos) break;
        start = sep + 1;
    }
    return out;
}

bool DataChange::Convert(std::string_view text, int& out) {
    return ParseNumber(text, out);
}
bool DataChange::Convert(std::string_view text, std::int64_t& out) {
    return ParseNumber(text, out);
}
bool DataChange::Convert(std::string_view text, float& out) {
    return ParseNumber(text, out);
}
bool DataChange::Convert(std::string_view text, double& out) {
    return ParseNumber(text, out);
}

// Takes only "true" and "false", in any letter case and with surrounding whitespace; "1" and "0"
// fail and leave `out` unchanged.
bool DataChange::Convert(std::string_view text, bool& out) {
    text = Trim(text);
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (lower == "true") {
        out = true;
        return true;
    }
    if (lower == "false") {
        out = false;
        return true;
    }
    return false;
}

// Copies the text untrimmed and cannot fail, so a list of strings keeps its empty pieces.
bool DataChange::Convert(std::string_view text, std::string& out) {
    out = std::string(text);
    return true;
}

// nullopt means no store or no such key; a key holding an empty text returns that empty text
// instead.
std::optional<std::string> DataChange::ReadJsonText(std::string_view name) {
    platform::KeyValueStore* store = PlayerSaveTool::Store();
    const std::string key = JsonKey(name);
    if (store == nullptr || !store->HasKey(key)) return std::nullopt;
    return store->GetString(key);
}

void DataChange::LogBadPiece(std::string_view text, std::string_view piece) {
    platform::LogError("DataChange: \"" + std::string(piece) + "\" in \"" + std::string(text) +
                       "\" does not convert; skipped");
}

}  // namespace game

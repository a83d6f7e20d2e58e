/*
 * Turns the promotion list's JSON text into GameShowData records in list order. Text fields fall
 * back to "" when absent, but the id has to be readable. The logo path and click handler are not
 * in the text and keep their defaults.
 */
#include "sdk/push/GameShowData.h"

#include <charconv>

#include "platform/Json.h"

namespace game {

namespace {

// A value of another type counts as absent, so a number under "title" gives "".
std::string Text(const platform::Json& object, std::string_view key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Takes a JSON integer or its text form: 12 and "12" both give 12.
std::optional<int> Integer(const platform::Json& value) {
    int out = 0;
    if (platform::JsonToInt(value, out)) return out;
    if (!value.is_string()) return std::nullopt;
    const std::string text = value.get<std::string>();
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text has to be the number: "12x" stops before the end, and a value too large for
    // int sets `ec`.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::vector<GameShowData>> ParseGameShowData(std::string_view data) {
    if (data.empty()) return std::nullopt;
    const std::optional<platform::Json> json = platform::ParseJson(data);
    if (!json || !json->is_array()) return std::nullopt;
    std::vector<GameShowData> games;
    for (const platform::Json& element : *json) {
        if (!element.is_object()) continue;
        auto id = element.find("id");
        const std::optional<int> value = id == element.end() ? std::nullopt : Integer(*id);
        if (!value) return std::nullopt;
        GameShowData game;
        game.id = *value;
        game.title = Text(element, "title");
        game.icon = Text(element, "icon");
        game.description = Text(element, "description");
        game.downloadUrl = Text(element, "download_link");
        game.img = Text(element, "img");
        game.banner = Text(element, "banner");
        game.packageName = Text(element, "url_scheme");
        auto screen = element.find("screen");
        // Only 1 or "1" means horizontal; a missing or unreadable "screen" counts as 0.
        game.isHorizontal = screen != element.end() && Integer(*screen).value_or(0) == 1;
        games.push_back(std::move(game));
    }
    return games;
}

}  // namespace game

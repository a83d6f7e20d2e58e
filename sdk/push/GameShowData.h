#pragma once
// One promoted game of the cross-promotion list. Promotion is off in this game (the facade
// always answers none), but the device's list text is still read safely.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct GameShowData {
    int id = 0;
    std::string title, icon, description, downloadUrl, img, banner;
    bool isHorizontal = false;
    std::string logoFilePath;
    std::function<void(int position)> clickEvt;
    std::string packageName;
};

// Pure: "" or a text that is no JSON list gives none; elements that are not objects are
// skipped; an element without an integer "id" fails the whole list.
[[nodiscard]] std::optional<std::vector<GameShowData>> ParseGameShowData(std::string_view data);

}  // namespace game

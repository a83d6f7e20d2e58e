#pragma once
// Calls from the main page and the battle pop-ups into pages the game does not have yet; the
// page that arrives fills its entry (tests fill their own). An empty entry falls back to the
// default named beside it.

#include <functional>
#include <string_view>

#include "foundation/config/Enums.h"

namespace engine {
class World;
}

namespace game {

struct MainPageHooks {
    // The boost pop-up (TimeItemPop) for a boost. Empty: the page "TimeItemPop" by name.
    std::function<void(TimeItemType)> showTimeItemPop;
    // The box page with a box; `closed` runs when it closes. Empty: the box is opened and paid
    // at once and `closed` runs.
    std::function<void(BoxType, std::function<void()> closed)> showBoxPage;
    // The reward step after a lost or won special level (the activity flow). Empty: the next
    // level starts (normal mode).
    std::function<void()> showRewardPop;

    static MainPageHooks& Of(engine::World& world);
};

}  // namespace game

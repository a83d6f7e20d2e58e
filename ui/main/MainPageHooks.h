#pragma once
// Calls from the main page and the battle pop-ups into the level flow, the audio, the effects
// and pages that are wired in later. Each layer fills its own entries; an empty entry falls
// back to the default named beside it, so the pages work headless and before those layers.

#include <functional>
#include <string_view>

#include "foundation/config/Enums.h"

namespace engine {
class World;
}

namespace game {

struct MainPageHooks {
    // BattleScene.DoSkillHurt with the skill's boss share. Empty: nothing.
    std::function<void(float bossDamage)> doSkillHurt;
    // The boost pop-up (TimeItemPop) for a boost. Empty: the page "TimeItemPop" by name.
    std::function<void(TimeItemType)> showTimeItemPop;
    // The box page with a box; `closed` runs when it closes. Empty: the box is opened and paid
    // at once and `closed` runs.
    std::function<void(BoxType, std::function<void()> closed)> showBoxPage;

    static MainPageHooks& Of(engine::World& world);
};

}  // namespace game

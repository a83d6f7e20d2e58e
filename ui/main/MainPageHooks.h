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
    // FightingManager.DoBossFight. Empty: the boss level is entered and started directly.
    std::function<void()> doBossFight;
    // BattleScene.DoSkillHurt with the skill's boss share. Empty: nothing.
    std::function<void(float bossDamage)> doSkillHurt;
    // GameAudioManager.PlaySound by clip name. Empty: the page manager's interface sound.
    std::function<void(std::string_view)> playSound;
    // FightingManager.offlineGlodNum (0 when nothing was paid). Empty: 0.
    std::function<int()> offlineGold;
    // The boost pop-up (TimeItemPop) for a boost. Empty: the page "TimeItemPop" by name.
    std::function<void(TimeItemType)> showTimeItemPop;
    // The box page with a box; `closed` runs when it closes. Empty: the box is opened and paid
    // at once and `closed` runs.
    std::function<void(BoxType, std::function<void()> closed)> showBoxPage;
    // Ends a level in progress (BattleScene.LevelExit). Empty: nothing.
    std::function<void()> levelExit;

    static MainPageHooks& Of(engine::World& world);
};

}  // namespace game

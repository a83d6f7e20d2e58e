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
    // The released skill's effect over the battle. Empty: nothing.
    std::function<void(SkillType)> skillEffect;
    // GameAudioManager.PlaySound by clip name. Empty: the page manager's interface sound.
    std::function<void(std::string_view)> playSound;
    // FightingManager.offlineGlodNum (0 when nothing was paid). Empty: 0.
    std::function<int()> offlineGold;
    // The store's monthly card reward of the day. Empty: nothing.
    std::function<void()> payMonthlyCard;
    // The boost pop-up (TimeItemPop) for a boost. Empty: the page "TimeItemPop" by name.
    std::function<void(TimeItemType)> showTimeItemPop;
    // KorvoSDK.getActivityPage: the activity page may open. Empty: false.
    std::function<bool()> activityPageOpen;
    // The box page with a box; `closed` runs when it closes. Empty: the box is opened and paid
    // at once and `closed` runs.
    std::function<void(BoxType, std::function<void()> closed)> showBoxPage;
    // The timed-boost pop-up after a defeat and the tower page. Empty: the pages by name.
    std::function<void()> showTurretPage;
    // BattleScene.LevelExit before a boss fight and ActivityDataManager.ShowRewardPop after a
    // lost or won special level. Empty: the next level starts (normal mode).
    std::function<void()> showRewardPop;
    // Ends a level in progress (BattleScene.LevelExit). Empty: nothing.
    std::function<void()> levelExit;

    static MainPageHooks& Of(engine::World& world);
};

}  // namespace game

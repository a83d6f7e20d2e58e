/*
 * Registers the main page, its level bar parts and the battle pop-ups with the component registry,
 * pairing each class with a name string.
 */
#include "engine/ComponentRegistry.h"
#include "ui/BossComingPop.h"
#include "ui/CardLevelFailPop.h"
#include "ui/GameFailedPop.h"
#include "ui/GameFailedTipPop.h"
#include "ui/GameSuccessPop.h"
#include "ui/LevelBarControl.h"
#include "ui/MainPage.h"
#include "ui/StartGamePop.h"

namespace game {

void RegisterMainPageComponents(engine::ComponentRegistry& registry) {
    // The string is written by hand beside the type. Nothing at compile time ties the two
    // together, so renaming a class leaves its registered name as it was.
    registry.Register<MainPage>("MainPage");
    registry.Register<LevelBarControl>("LevelBarControl");
    registry.Register<LevelBarItem>("LevelBarItem");
    registry.Register<BossChallengeSignal>("BossChallengeSignal");
    registry.Register<StartGamePop>("StartGamePop");
    registry.Register<BossComingPop>("BossComingPop");
    registry.Register<GameSuccessPop>("GameSuccessPop");
    registry.Register<GameFailedPop>("GameFailedPop");
    registry.Register<GameFailedTipPop>("GameFailedTipPop");
    registry.Register<CardLevelFailPop>("CardLevelFailPop");
}

}  // namespace game

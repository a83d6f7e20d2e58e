/*
 * Ties the type names of the main page, its level bar and the battle pop-ups to their C++ classes
 * in the component registry.
 */
#include "engine/core/ComponentRegistry.h"
#include "ui/info/BoardInfoPanel.h"
#include "ui/info/WavePreviewText.h"
#include "ui/main/BattleSpeedControl.h"
#include "ui/main/LevelBarControl.h"
#include "ui/main/MainPage.h"
#include "ui/prompts/BossComingPop.h"
#include "ui/prompts/CardLevelFailPop.h"
#include "ui/prompts/GameFailedPop.h"
#include "ui/prompts/GameFailedTipPop.h"
#include "ui/prompts/GameSuccessPop.h"
#include "ui/prompts/StartGamePop.h"

namespace game {

// Each string is spelled exactly like the class in its template argument, and for the main page it
// also equals MainPage::kTypeName. Renaming a class means changing its string too, or lookups by
// the new name find nothing. A further component of this group needs its own line here.
void RegisterMainPageComponents(engine::ComponentRegistry& registry) {
    registry.Register<MainPage>("MainPage");
    registry.Register<LevelBarControl>("LevelBarControl");
    registry.Register<BattleSpeedControl>("BattleSpeedControl");
    registry.Register<BoardInfoPanel>("BoardInfoPanel");
    registry.Register<WavePreviewText>("WavePreviewText");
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

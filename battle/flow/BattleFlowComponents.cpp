/*
 * Binds the type names of the level flow, sound and image components to their C++ classes.
 * BattleScene and FightingManager share one template, so both names have to be registered before
 * that template is built.
 */
#include "battle/flow/BattleScene.h"

#include "battle/CombatComponents.h"
#include "battle/board/PlatformMgr.h"
#include "battle/effects/EffectsManager.h"
#include "battle/effects/GameAudioManager.h"
#include "battle/effects/ImageManager.h"
#include "battle/effects/UISoundPlay.h"
#include "battle/flow/FightingManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace game {

void RegisterBattleFlowComponents(engine::ComponentRegistry& registry) {
    registry.Register<BattleScene>("BattleScene");
    registry.Register<FightingManager>("FightingManager");
    registry.Register<GameAudioManager>("GameAudioManager");
    registry.Register<ImageManager>("ImageManager");
    registry.Register<UISoundPlay>("UISoundPlay");
}

}  // namespace game

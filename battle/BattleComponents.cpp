/*
 * Ties each board, path and effect component type to the name string under which the registry can
 * find it.
 */
#include "battle/BattleComponents.h"

#include "battle/board/Platform.h"
#include "battle/board/PlatformMgr.h"
#include "battle/board/ScenePlatforms.h"
#include "battle/board/Trash.h"
#include "battle/effects/EffectsManager.h"
#include "battle/towers/Tower.h"
#include "battle/waves/Path.h"
#include "battle/waves/PathPoint.h"
#include "battle/waves/ScenePaths.h"
#include "engine/core/ComponentRegistry.h"

namespace game {

// The strings are lookup keys, so they have to match the names that scenes and templates use;
// renaming a class does not call for a new key.
void RegisterBattleComponents(engine::ComponentRegistry& registry) {
    registry.Register<Platform>("Platform");
    registry.Register<PlatformMgr>("PlatformMgr");
    registry.Register<ScenePlatforms>("ScenePlatforms");
    registry.Register<Trash>("Trash");
    registry.Register<Tower>("Tower");
    registry.Register<ScenePaths>("ScenePaths");
    registry.Register<Path>("Path");
    registry.Register<PathPoint>("PathPoint");
    registry.Register<EffectsManager>("EffectsManager");
}

}  // namespace game

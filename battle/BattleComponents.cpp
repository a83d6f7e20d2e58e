#include "battle/BattleComponents.h"

#include "battle/EffectsManager.h"
#include "battle/Path.h"
#include "battle/PathPoint.h"
#include "battle/Platform.h"
#include "battle/PlatformMgr.h"
#include "battle/ScenePaths.h"
#include "battle/ScenePlatforms.h"
#include "battle/Tower.h"
#include "battle/Trash.h"
#include "engine/ComponentRegistry.h"

namespace game {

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

/*
 * Answers the SDK's level question with the fixed ceiling or the player's current level, falling
 * back to 1 when the world yields no progress object.
 */
#include "services/SDKManagerImp.h"

#include "engine/core/World.h"

namespace game {

int SDKManagerImp::GetGameLevel(bool isMax) {
    if (isMax) return kMaxGameLevel;
    const IPlayerProgress* progress = IPlayerProgress::Of(world_);
    return progress ? progress->CurrentLevel() : 1;
}

}  // namespace game

/*
 * Passes level reads and level changes to the checkpoint manager, and boost questions to a query
 * kept in a slot of the current world. It holds no state of its own: without a checkpoint manager
 * the level reads 1 and changes do nothing, and without a query no boost runs.
 */
#include "progression/items/PlayerDataManage.h"

#include "engine/core/World.h"
#include "progression/levels/CheckPointDataManager.h"

namespace game {

namespace {

struct BoostSlot {
    PlayerDataManage::BoostQuery query;
};

}  // namespace

void PlayerDataManage::SetBoostQuery(BoostQuery query) {
    if (engine::World* world = CurrentWorld()) world->Slot<BoostSlot>().query = std::move(query);
}

bool PlayerDataManage::IsBoostRunning(TimeItemType type) {
    engine::World* world = CurrentWorld();
    if (world == nullptr) return false;
    const BoostQuery& query = world->Slot<BoostSlot>().query;
    // The query is tested first because calling an empty std::function throws.
    return query && query(type);
}

int PlayerDataManage::Level() const {
    const CheckPointDataManager* checkpoints = CheckPointDataManager::Instance();
    return checkpoints ? checkpoints->CurLevel : 1;
}

void PlayerDataManage::LevelUp(bool isDoBoss) {
    CheckPointDataManager* checkpoints = CheckPointDataManager::Instance();
    if (checkpoints == nullptr) return;
    if (isDoBoss)
        checkpoints->GoToBossChallenge();
    else
        checkpoints->LevelNormalUp();
}

void PlayerDataManage::Failed() {
    if (CheckPointDataManager* checkpoints = CheckPointDataManager::Instance()) checkpoints->LevelReduce();
}

}  // namespace game

#include "services/SDKManagerImp.h"

#include <utility>

#include "engine/World.h"

namespace game {

namespace {

struct ProgressSlot {
    std::unique_ptr<IPlayerProgress> progress;
};

}  // namespace

IPlayerProgress* IPlayerProgress::Of(engine::World& world) {
    return world.Slot<ProgressSlot>().progress.get();
}

void IPlayerProgress::Set(engine::World& world, std::unique_ptr<IPlayerProgress> progress) {
    world.Slot<ProgressSlot>().progress = std::move(progress);
}

int SDKManagerImp::GetGameLevel(bool isMax) {
    if (isMax) return kMaxGameLevel;
    const IPlayerProgress* progress = IPlayerProgress::Of(world_);
    return progress ? progress->CurrentLevel() : 1;
}

}  // namespace game

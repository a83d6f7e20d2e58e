/*
 * Keeps one ILevelScenes object per world in a world slot: Set takes ownership and replaces the
 * previous one, while Of lends a pointer that is null until one is set.
 */
#include "progression/levels/LevelScenes.h"

#include <utility>

#include "engine/World.h"

namespace game {

namespace {

struct ScenesSlot {
    std::unique_ptr<ILevelScenes> scenes;
};

}  // namespace

ILevelScenes* ILevelScenes::Of(engine::World& world) {
    return world.Slot<ScenesSlot>().scenes.get();
}

void ILevelScenes::Set(engine::World& world, std::unique_ptr<ILevelScenes> scenes) {
    world.Slot<ScenesSlot>().scenes = std::move(scenes);
}

}  // namespace game

/*
 * Holds the page layer in a slot of each world. The slot owns it, so setting another destroys the
 * previous one.
 */
#include "battle/flow/BattlePages.h"

#include <utility>

#include "engine/World.h"

namespace game {

namespace {

struct PagesSlot {
    std::unique_ptr<IBattlePages> pages;
};

}  // namespace

IBattlePages* IBattlePages::Of(engine::World& world) {
    return world.Slot<PagesSlot>().pages.get();
}

void IBattlePages::Set(engine::World& world, std::unique_ptr<IBattlePages> pages) {
    world.Slot<PagesSlot>().pages = std::move(pages);
}

}  // namespace game

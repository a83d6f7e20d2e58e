#pragma once
// Registers the store and reward pages and widgets, and wires them into the world: the
// store's requests to the interface and the main page's box, boost, monthly card and
// activity reward entries.

namespace engine {
class ComponentRegistry;
class World;
}  // namespace engine

namespace game {

void RegisterStorePageComponents(engine::ComponentRegistry& registry);
// Fills the hooks that are still empty. Call once the world's components are registered.
void WireStorePages(engine::World& world);
// The coin run's diamonds in the reward pop-up: paid on close (twice with a video), then back to
// the normal level.
void ShowCoinReward(engine::World& world, int diamonds);

}  // namespace game

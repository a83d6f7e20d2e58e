#pragma once
// Wires boxes, boosts, daily tasks, sign-in, achievements, activities and the services
// manager into a world: their day-refresh steps (in the fixed order DataManager runs them),
// the item router's hooks and the game events they count.

namespace engine {
class ComponentRegistry;
class World;
}  // namespace engine

namespace game {

// The services manager and the charge configuration of its template.
void RegisterEconomyComponents(engine::ComponentRegistry& registry);

// Once per world, before DataManager is first resolved (its creation runs the day refresh).
// A second call for the same world does nothing.
void WireEconomy(engine::World& world);

}  // namespace game

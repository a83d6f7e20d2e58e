#pragma once
// How the game is put together: every folder's components by the type names scenes and
// templates use, the signals between the folders and the interfaces the higher folders fill
// for the lower ones. The executable calls WireGame; tests call the parts they need.

namespace engine {
class ComponentRegistry;
class World;
}  // namespace engine

namespace app {

// Every game folder's components.
void RegisterGameComponents(engine::ComponentRegistry& registry);

// Boxes, boosts, daily tasks, sign-in, achievements, activities and the services: their
// day-refresh steps (in the order DataManager runs them) and the game events they count.
// Before DataManager is first resolved (its creation runs the day refresh); once per world.
void WireEconomy(engine::World& world);
// The combat into the board, the level progression and the coin flight of the pages.
void WireCombat(engine::World& world);
// The level flow and the audio into the pages, the board, the combat and the start-up.
void WireBattleFlow(engine::World& world);
// The pages that show what the battle asks for (results, pop-ups, damage numbers, labels).
void WireBattlePages(engine::World& world);

// All of the above and the level progression's questions to the pages. The world must be current.
void WireGame(engine::World& world);

}  // namespace app

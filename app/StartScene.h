#pragma once
// What the executable shows first. For now the demo scene; the game's start-up takes this
// place when it lands.

namespace engine {
class World;
class ComponentRegistry;
}  // namespace engine

namespace app {

inline constexpr const char* kStartSceneName = "Demo";

// The executable's own components (the demo's walker and controller).
void RegisterAppComponents(engine::ComponentRegistry& registry);
// Loads the first scene; false (logged) when it cannot, leaving an empty world running.
bool LoadStartScene(engine::World& world);

}  // namespace app

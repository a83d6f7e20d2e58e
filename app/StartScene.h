#pragma once
// What the executable shows first: the start scene with its loading screen, which loads the
// battle and hands over to the main page and the first level. How the game is put
// together is app/Wiring.h.

#include <string>

namespace engine {
class World;
class ComponentRegistry;
}  // namespace engine

namespace app {

inline constexpr const char* kStartSceneName = "Start";

// Every game layer's components and the app's own, by the type names the scenes and
// templates use.
void RegisterAppComponents(engine::ComponentRegistry& registry);
// Registers, wires and loads the first scene (or `sceneName` when given, for looking at a
// scene such as the engine demo); false (logged) when it cannot be loaded.
bool LoadStartScene(engine::World& world, const std::string& sceneName = {});

}  // namespace app

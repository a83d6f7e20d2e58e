#pragma once
// Every game layer's scene components in one call, by the type names scenes and templates use.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace game

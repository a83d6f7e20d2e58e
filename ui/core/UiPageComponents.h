#pragma once
// Registers the page manager's components (pages, pool, button, animations, effects) by the
// names the templates use.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterUiPageComponents(engine::ComponentRegistry& registry);

}  // namespace game

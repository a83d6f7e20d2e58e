#pragma once
// Registers the hero-card, skill, tool and technology pages and their cells by the names the
// templates use.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterCardPageComponents(engine::ComponentRegistry& registry);

}  // namespace game

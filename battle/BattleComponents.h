#pragma once
// Registers the board, path and effect components by type name, for scenes and templates.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterBattleComponents(engine::ComponentRegistry& registry);

}  // namespace game

#pragma once
// Registers the foundation's scene components by type name, for scene and template files.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterFoundationComponents(engine::ComponentRegistry& registry);

}  // namespace game

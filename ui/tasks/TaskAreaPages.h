#pragma once
// Registration of the tutorial guide, the settings and exit pop-ups, and the task, sign-in,
// event and map pages by their type names.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterTaskAreaPages(engine::ComponentRegistry& registry);

}  // namespace game

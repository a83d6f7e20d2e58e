#pragma once
// Flying bodies (shells, orbs, flasks) come and go several times a second: a landed body is
// switched off and kept by template name, and the next shot of that template takes it back
// instead of building a new object and destroying the old one.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class World;
}

namespace game {

class FlyingBodies {
  public:
    [[nodiscard]] static FlyingBodies& Of(engine::World& world);

    // A kept body of `templateName`, switched on; otherwise a new copy (nullptr when the
    // template cannot be built).
    engine::GameObject* Take(engine::World& world, const std::string& templateName);
    // Switches `body` off and keeps it for the next Take of `templateName`.
    void Give(engine::GameObject& body, const std::string& templateName);

  private:
    // Ids, not pointers: a kept body torn down with its scene is simply not found again.
    std::unordered_map<std::string, std::vector<engine::ObjectId>> kept_;
};

}  // namespace game

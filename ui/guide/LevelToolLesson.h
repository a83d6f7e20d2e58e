#pragma once
// The level tool's lesson. Whenever the level-up tool can be upgraded (a copy and the essence
// for it) the guide leads from the main page's tool button through the tool card to its
// upgrade, and back to the battle. It stands beside the step sequence: it waits for no other
// lesson (the star lesson needs debris a young player lacks) and moves no step.

#include <string_view>

namespace engine {
class World;
}

namespace game {

class TeachObject;
struct TeachSideRole;

class LevelToolLesson {
  public:
    static constexpr std::string_view kName = "LevelTool";
    // The lesson guides upgrades up to this tool level; later ones are the player's own.
    static constexpr int kGuidedUpToLevel = 5;

    // The tool can be upgraded now and is below the guided levels.
    [[nodiscard]] static bool Upgradable(engine::World& world);
    // The lesson may show: the board lessons are over, the tutorial is not switched off and
    // the tool can be upgraded.
    [[nodiscard]] static bool Due(engine::World& world);
    // Whether `role` of the element `at` is the lesson's next press. `running` says a lesson
    // has begun and not yet led the player back.
    [[nodiscard]] static bool RoleDue(engine::World& world, const TeachSideRole& role, const TeachObject& at,
                                      bool running);
};

}  // namespace game

#pragma once
// The board cells of one battle scene: the bench in bench order, the battle platforms, the
// unlock order lists the level flow reads, and the scene's tutorial targets.

#include <vector>

#include "engine/core/Component.h"

namespace game {

class Platform;

class ScenePlatforms final : public engine::Component {
  public:
    std::vector<Platform*> platformsIlde;
    std::vector<Platform*> platformsBattle;
    // Battle platforms that open with level progress, and bench platforms that open with the
    // slot tool card, in unlock order.
    std::vector<int> levelPosID;
    std::vector<int> idlePosIDArr;
    // Tutorial targets; -1 keeps the board's defaults.
    int mergePlatFrom = -1;
    int mergePlatTo = -1;
    int battlePlatTo = -1;

    void Load(engine::ComponentReader& reader) override;
    void Awake() override;
};

}  // namespace game

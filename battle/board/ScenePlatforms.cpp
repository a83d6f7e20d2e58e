#include "battle/board/ScenePlatforms.h"

#include <algorithm>

#include "battle/board/Platform.h"
#include "engine/core/ComponentReader.h"

namespace game {

void ScenePlatforms::Load(engine::ComponentReader& reader) {
    reader.ComponentRefList("platformsIlde", platformsIlde);
    reader.ComponentRefList("platformsBattle", platformsBattle);
    levelPosID = reader.IntList("levelPosID");
    idlePosIDArr = reader.IntList("idlePosIDArr");
    mergePlatFrom = reader.Int("mergePlatFrom", mergePlatFrom);
    mergePlatTo = reader.Int("mergePlatTo", mergePlatTo);
    battlePlatTo = reader.Int("battlePlatTo", battlePlatTo);
}

void ScenePlatforms::Awake() {
    // A reference that did not resolve is logged by the reader; the board skips it.
    std::erase(platformsIlde, nullptr);
    std::erase(platformsBattle, nullptr);
}

}  // namespace game

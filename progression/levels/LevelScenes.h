#pragma once
// What the level progression asks of the battle and the pages above it: the bosses of the
// generated endless levels and the loading page of a mode's scene. The app hands one over;
// without one the boss levels are not generated and the mode change is not loaded (both logged).

#include <optional>

#include "foundation/WorldInterface.h"
#include "foundation/config/Enums.h"

namespace game {

class ILevelScenes : public WorldInterface<ILevelScenes> {
  public:
    virtual ~ILevelScenes() = default;

    // The boss of the i-th generated boss level (the marked boss templates, taken cyclically).
    [[nodiscard]] virtual std::optional<EnemyType> BossType(int index) = 0;
    // The scene path a boss walks: the first path of its template's path type; nullopt when the
    // scene has none (the lookup logs which).
    [[nodiscard]] virtual std::optional<int> BossPath(EnemyType boss) = 0;
    // Shows the battle loading page, which loads the mode's scene and starts its first level;
    // false when there is no page to show.
    virtual bool ShowBattleLoading() = 0;
};

}  // namespace game

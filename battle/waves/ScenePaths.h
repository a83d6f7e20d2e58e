#pragma once
// The enemy paths of one battle scene; a path's position in the list is its id.

#include <vector>

#include "battle/waves/Path.h"
#include "engine/core/Component.h"

namespace game {

class ScenePaths final : public engine::Component {
  public:
    std::vector<Path*> scenePaths;

    [[nodiscard]] int PathCount() const { return static_cast<int>(scenePaths.size()); }
    // nullptr for an id the scene does not have.
    [[nodiscard]] Path* GetPath(int id) const;
    // The first path of that kind; -1 when the scene has none.
    [[nodiscard]] int FirstPathOfType(PathType type) const;

    void Load(engine::ComponentReader& reader) override;
};

}  // namespace game

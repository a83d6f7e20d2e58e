#pragma once
// An enemy path of a battle scene: its kind (ground or air) and its points in walking order.

#include <vector>

#include "battle/waves/PathPoint.h"
#include "engine/core/Component.h"
#include "foundation/config/Enums.h"

namespace game {

class Path final : public engine::Component {
  public:
    PathType pathType = PathType::Surficial;
    std::vector<PathPoint*> pathPoints;

    [[nodiscard]] int PointCount() const { return static_cast<int>(pathPoints.size()); }
    // nullptr outside 0..PointCount()-1.
    [[nodiscard]] PathPoint* GetPoint(int index) const;
    // Sum of the walked legs (gaps are not walked).
    [[nodiscard]] float WalkLength() const;

    void Load(engine::ComponentReader& reader) override;
    void Awake() override;

  private:
    bool pointsListed_ = false;
};

}  // namespace game

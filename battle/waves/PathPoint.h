#pragma once
// One point of an enemy path. A point whose linkToNext is false opens a gap: the leg to the
// next point is skipped and the enemy stays hidden there for `delay` seconds.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace game {

class PathPoint final : public engine::Component {
  public:
    engine::Transform* trans = nullptr;  // the node whose position is the point; this object when unset
    bool linkToNext = true;
    float delay = 1;

    [[nodiscard]] engine::Vec3 Position() const;

    void Load(engine::ComponentReader& reader) override;
};

}  // namespace game

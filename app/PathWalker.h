#pragma once
// Walks its object round a closed path of world points at a steady speed, turning the sprite
// to face the way it goes. The demo's enemy; the battle has its own path followers.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace app {

class PathWalker final : public engine::Component {
  public:
    std::vector<engine::Vec3> points;
    float speed = 2;  // world units per second (game time)

    void Reverse() { forward_ = !forward_; }
    [[nodiscard]] bool forward() const { return forward_; }
    // Distance walked along the path, wrapped to its length.
    [[nodiscard]] float distance() const { return distance_; }
    [[nodiscard]] float PathLength() const;
    // The point at a distance along the closed path.
    [[nodiscard]] engine::Vec3 PointAt(float distance) const;

    void Start() override;
    void Update() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    float distance_ = 0;
    bool forward_ = true;
};

}  // namespace app

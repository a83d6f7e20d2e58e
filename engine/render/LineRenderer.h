#pragma once
// A strip through a list of points (lightning, beams), widths in world units, coloured from
// start to end. A texture is stretched along the whole line and then scaled and offset, so
// a scale of (length, 1) repeats it once per unit and moving the offset scrolls it.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

class LineRenderer final : public Component, public TintTarget {
  public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;  // false: positions are local to the object
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    std::string texture;
    Vec2 textureScale{1, 1};
    Vec2 textureOffset{0, 0};
    int sortingOrder = 0;

    [[nodiscard]] int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(0, count))); }
    // Out-of-range indices are ignored (reads give the origin).
    void SetPosition(int index, Vec3 p);
    [[nodiscard]] Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    // Length of the line in world units.
    [[nodiscard]] float Length() const;

    [[nodiscard]] Color GetTint() const override { return startColor; }
    void SetTint(Color c) override { startColor = endColor = c; }

    void Draw(DrawList& list) override;
    [[nodiscard]] bool IsDrawable() const override { return true; }
    void Load(ComponentReader& reader) override;

  private:
    [[nodiscard]] Vec3 WorldPoint(size_t i) const;
    TextureRef textureRef_;
};

}  // namespace engine

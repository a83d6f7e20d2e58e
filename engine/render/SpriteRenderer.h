#pragma once
// World sprites: billboards that face the screen (towers, enemies) and decals lying flat on
// the ground (platform markers, shadows), plus plain ground shapes (the range circle).
// Everything draws in world group 0, far to near.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Backend.h"
#include "engine/render/PointList.h"

namespace engine {

class Camera;

// A component whose tint an animation clip may drive.
class TintTarget {
  public:
    virtual ~TintTarget() = default;
    [[nodiscard]] virtual Color GetTint() const = 0;
    virtual void SetTint(Color c) = 0;
};

// A texture by data path, resolved through the world's resources once per path.
class TextureRef {
  public:
    [[nodiscard]] int Get(World& world, const std::string& path);

  private:
    std::string resolvedPath_;
    int handle_ = -1;
    bool resolved_ = false;
};

// Draw order within world group 0: farther first; ground decals below everything standing,
// layered among themselves by sortingOrder.
inline constexpr float kSortingBias = 0.01f;  // world units of depth per sortingOrder step
[[nodiscard]] float WorldDrawOrder(float depth, int sortingOrder, bool ground = false);

// The local x-z plane of an object as the camera sees it: camera-space coordinates are affine
// in the plane's, so each point costs two multiply-adds and the perspective division.
class GroundPlane {
  public:
    GroundPlane(const Camera& cam, const Transform& t);
    // Screen point (z = depth) of the local point (x, 0, z).
    [[nodiscard]] Vec3 ToScreen(Vec2 xz) const;

  private:
    const Camera& cam_;
    Vec3 origin_, ax_, az_;
};

// Screen corners of a rectangle lying in the object's local x-z plane, in the order a Quad
// wants (lower-left, lower-right, upper-right, upper-left: -x-z, +x-z, +x+z, -x+z).
// False when a corner is not in front of the camera.
bool ProjectGroundRect(const Camera& cam, const Transform& t, float x0, float z0, float x1, float z1,
                       PointList& out);

// Screen bounds of a point list.
[[nodiscard]] Rect BoundsOf(const PointList& points);

enum class SpriteMode { Billboard, Ground };

class SpriteRenderer final : public Component, public TintTarget {
  public:
    std::string sprite;      // texture path; empty draws a plain rectangle
    Color color;             // tint
    Vec2 size{1, 1};         // world units (scaled by the object's scale)
    Vec2 pivot{0.5f, 0.5f};  // 0..1 of the size; billboards stand on it, ground decals centre on it
    SpriteMode mode = SpriteMode::Billboard;
    bool flipX = false;
    int sortingOrder = 0;
    float rotation = 0;      // billboards: degrees counter-clockwise on screen
    bool followYaw = false;  // billboards: also turn with the object's heading as seen on screen

    [[nodiscard]] Color GetTint() const override { return color; }
    void SetTint(Color c) override { color = c; }

    void Draw(DrawList& list) override;
    [[nodiscard]] bool IsDrawable() const override { return true; }
    void Load(ComponentReader& reader) override;

    // Degrees counter-clockwise by which the object's heading appears turned on screen
    // (0 when it points up the screen).
    [[nodiscard]] static float ScreenYaw(const Camera& cam, const Transform& t);

  private:
    void DrawBillboard(DrawList& list, const Camera& cam, int texture);
    void DrawGround(DrawList& list, const Camera& cam, int texture);
    TextureRef texture_;
};

enum class ShapeKind { Circle, Ring, Rect };

// A plain shape on the ground plane of its object (x-z), optionally textured.
class ShapeRenderer final : public Component, public TintTarget {
  public:
    ShapeKind shape = ShapeKind::Circle;
    Color color{1, 1, 1, 0.5f};
    float radius = 0.5f;     // circle and ring outer radius, world units before scale
    float thickness = 0.1f;  // ring width
    Vec2 size{1, 1};         // rect
    std::string sprite;      // optional texture stretched over the shape's bounds
    int sortingOrder = 0;
    int segments = 48;

    [[nodiscard]] Color GetTint() const override { return color; }
    void SetTint(Color c) override { color = c; }

    void Draw(DrawList& list) override;
    [[nodiscard]] bool IsDrawable() const override { return true; }
    void Load(ComponentReader& reader) override;

  private:
    // Everything the projected outline depends on; an unchanged shape under an unchanged
    // camera reuses last frame's command (board shapes mostly stand still). The tint is
    // applied each frame, so fading a shape does not project it again.
    struct Key {
        const Camera* camera = nullptr;
        unsigned view = 0;
        std::uint64_t transform = 0;
        ShapeKind shape = ShapeKind::Circle;
        float radius = 0, thickness = 0;
        Vec2 size;
        int texture = -1, sortingOrder = 0, segments = 0;
        bool operator==(const Key&) const = default;
    };
    bool Project(DrawCommand& cmd, PointList& points, const Camera& cam, int texture) const;
    TextureRef texture_;
    Key cachedKey_;
    bool cachedVisible_ = false;
    bool cacheFilled_ = false;
    DrawCommand cached_;
    PointList cachedPoints_;
};

}  // namespace engine

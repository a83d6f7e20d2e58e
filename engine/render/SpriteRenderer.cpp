/*
 * Turns world sprites and flat ground shapes into draw commands. A Draw call takes the main
 * camera, resolves the texture through a small path cache, projects corners or an outline to the
 * screen and adds one command, or none when something lies nearer than the near plane. Ground
 * sprites and ground shapes share GroundPlane and the ground draw order, while billboards are
 * sized from the pixels per unit at their depth. ShapeRenderer keeps its projected result between
 * frames and projects again when its key changes.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Backend.h"
#include "engine/render/Camera.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

// Ground orders start at -100000, far below a billboard's -depth. A layer step of 10 outweighs the
// depth term until two decals differ by 1000 units of depth.
constexpr float kGroundBand = -1e5f;
constexpr float kGroundLayerStep = 10.0f;
constexpr float kGroundDepthFactor = 0.01f;

Vec2 Rotate(Vec2 v, float degrees) {
    const float r = degrees * kDeg2Rad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

// An empty path yields -1 and leaves the cache alone. Otherwise the handle received is kept,
// whatever it is, until the path changes.
int TextureRef::Get(World& world, const std::string& path) {
    if (path.empty()) return -1;
    if (!resolved_ || path != resolvedPath_) {
        resolvedPath_ = path;
        handle_ = world.resources().Texture(path);
        resolved_ = true;
    }
    return handle_;
}

// ax_ and az_ are one local unit along x and z in camera space, with the object's rotation and
// scale included. The camera is held by reference, so it must outlive the plane.
GroundPlane::GroundPlane(const Camera& cam, const Transform& t) : cam_(cam) {
    const Vec3 centre = t.position();
    origin_ = cam.WorldToView(centre);
    ax_ = cam.DirectionToView(t.TransformPoint(Vec3::Right()) - centre);
    az_ = cam.DirectionToView(t.TransformPoint(Vec3::Forward()) - centre);
}

Vec3 GroundPlane::ToScreen(Vec2 p) const {
    return cam_.ViewToScreen(origin_ + ax_ * p.x + az_ * p.y);
}

// At depth 50 with sortingOrder 2, a ground item gets -100000 + 20 - 0.5 = -99980.5 and a standing
// one gets -50 + 0.02 = -49.98.
float WorldDrawOrder(float depth, int sortingOrder, bool ground) {
    if (ground)
        return kGroundBand + static_cast<float>(sortingOrder) * kGroundLayerStep - depth * kGroundDepthFactor;
    return -depth + static_cast<float>(sortingOrder) * kSortingBias;
}

bool ProjectGroundRect(const Camera& cam, const Transform& t, float x0, float z0, float x1, float z1,
                       PointList& out) {
    const Vec2 local[4] = {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
    const GroundPlane plane(cam, t);
    out.clear();
    for (const Vec2& p : local) {
        const Vec3 s = plane.ToScreen(p);
        // One corner too near rejects the whole rectangle; nothing is clipped. `out` may then hold
        // some corners, so callers must drop it.
        if (s.z < cam.nearClip) return false;
        out.push_back({s.x, s.y});
    }
    return true;
}

Rect BoundsOf(const PointList& points) {
    if (points.empty()) return {};
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const Vec2& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Projects the position and a point one unit along the flattened heading, then takes the angle of
// the line between them. atan2 gives 90 for straight up, hence the -90. A vertical heading has no
// ground direction and returns 0.
float SpriteRenderer::ScreenYaw(const Camera& cam, const Transform& t) {
    Vec3 heading = t.forward();
    heading.y = 0;
    heading = heading.Normalized();
    if (heading.SqrLength() == 0) return 0;
    const Vec3 base = t.position();
    const Vec3 a = cam.WorldToScreenPoint(base);
    const Vec3 b = cam.WorldToScreenPoint(base + heading);
    const Vec2 d{b.x - a.x, b.y - a.y};
    // Looking straight along the heading: fall back to the plain yaw.
    if (d.Length() < 1e-4f || a.z <= 0 || b.z <= 0) return -t.eulerAngles().y;
    return std::atan2(d.y, d.x) * kRad2Deg - 90.0f;
}

void SpriteRenderer::Draw(DrawList& list) {
    const Camera* cam = world().mainCamera();
    if (!cam) return;
    const int texture = texture_.Get(world(), sprite);
    if (mode == SpriteMode::Ground)
        DrawGround(list, *cam, texture);
    else
        DrawBillboard(list, *cam, texture);
}

void SpriteRenderer::DrawBillboard(DrawList& list, const Camera& cam, int texture) {
    const Transform& t = transform();
    const Vec3 anchor = cam.WorldToScreenPoint(t.position());
    if (anchor.z < cam.nearClip) return;
    const float ppu = cam.PixelsPerUnitAt(anchor.z);
    const Vec3 scale = t.lossyScale();
    // fabs means a negative scale does not mirror; flipX does that. Size 2, scale -1.5 and 40
    // pixels per unit give 120.
    const float w = size.x * std::fabs(scale.x) * ppu;
    const float h = size.y * std::fabs(scale.y) * ppu;
    if (w <= 0 || h <= 0) return;
    const float angle = rotation + (followYaw ? ScreenYaw(cam, t) : 0.0f);

    DrawCommand cmd;
    cmd.group = 0;
    cmd.order = WorldDrawOrder(anchor.z, sortingOrder);
    cmd.color = color;
    cmd.texture = texture;
    const Vec2 pivotPx{anchor.x, anchor.y};
    const Rect rect{anchor.x - pivot.x * w, anchor.y - pivot.y * h, w, h};
    if (flipX) {
        // A mirrored sprite is a quad whose left texture edge sits on the right.
        const Vec2 corners[4] = {
            {rect.x + w, rect.y}, {rect.x, rect.y}, {rect.x, rect.y + h}, {rect.x + w, rect.y + h}};
        cmd.kind = DrawKind::Quad;
        PointList points;
        for (const Vec2& c : corners) points.push_back(pivotPx + Rotate(c - pivotPx, angle));
        cmd.rect = BoundsOf(points);
        list.AddPoints(cmd, points);
        return;
    }
    // The back end turns about the rect centre; shift so the turn is about the pivot.
    const Vec2 fromPivot = rect.Center() - pivotPx;
    // With pivot (0.5, 0) and h 100, fromPivot is (0, 50). Turned by 90 degrees it is (-50, 0), so
    // the rect shifts by (-50, -50) and its bottom centre stays on the anchor.
    const Vec2 shift = Rotate(fromPivot, angle) - fromPivot;
    cmd.kind = DrawKind::Sprite;
    cmd.rect = {rect.x + shift.x, rect.y + shift.y, w, h};
    cmd.rotation = angle;
    list.Add(cmd);
}

// Here pivot.y and size.y run along local z. Scale comes in through the transform, and rotation
// and followYaw play no part.
void SpriteRenderer::DrawGround(DrawList& list, const Camera& cam, int texture) {
    const Transform& t = transform();
    const Vec3 anchor = cam.WorldToScreenPoint(t.position());
    DrawCommand cmd;
    cmd.kind = DrawKind::Quad;
    const float x0 = -pivot.x * size.x;
    const float z0 = -pivot.y * size.y;
    PointList points;
    if (!ProjectGroundRect(cam, t, x0, z0, x0 + size.x, z0 + size.y, points)) return;
    if (flipX) {
        std::swap(points[0], points[1]);
        std::swap(points[2], points[3]);
    }
    cmd.group = 0;
    cmd.order = WorldDrawOrder(anchor.z, sortingOrder, true);
    cmd.color = color;
    cmd.texture = texture;
    cmd.rect = BoundsOf(points);
    list.AddPoints(cmd, points);
}

void SpriteRenderer::Load(ComponentReader& reader) {
    sprite = reader.String("sprite", sprite);
    color = reader.Color("color", color);
    size = reader.Vec2("size", size);
    pivot = reader.Vec2("pivot", pivot);
    mode = reader.Enum("mode", std::array<std::string_view, 2>{"Billboard", "Ground"}, mode);
    flipX = reader.Bool("flipX", flipX);
    sortingOrder = reader.Int("sortingOrder", sortingOrder);
    rotation = reader.Float("rotation", rotation);
    followYaw = reader.Bool("followYaw", followYaw);
}

namespace {

// cos/sin of n even steps round the circle, shared by every shape with that many segments.
const std::vector<Vec2>& UnitCircle(int n) {
    // Each thread fills its own tables on first use, so no lock is needed. The 257 slots are not
    // resized, so returned references stay valid. n must be 1..256, which Project ensures by
    // clamping.
    thread_local std::vector<std::vector<Vec2>> tables(257);
    std::vector<Vec2>& table = tables[static_cast<size_t>(n)];
    if (table.empty()) {
        table.resize(static_cast<size_t>(n) + 1);
        for (int i = 0; i <= n; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
            table[static_cast<size_t>(i)] = {std::cos(a), std::sin(a)};
        }
    }
    return table;
}

}  // namespace

void ShapeRenderer::Draw(DrawList& list) {
    const Camera* cam = world().mainCamera();
    if (!cam) return;
    const int texture = texture_.Get(world(), sprite);
    // A new field that Project reads must go into Key as well, or the shape keeps its old outline
    // after a change.
    const Key key{cam,  cam->ViewStamp(), transform().version(), shape,   radius, thickness,
                  size, texture,          sortingOrder,          segments};
    if (!cacheFilled_ || !(key == cachedKey_)) {
        cached_ = DrawCommand{};
        cachedPoints_.clear();
        // A hidden result is cached too, so Project does not run again until the key changes.
        cachedVisible_ = Project(cached_, cachedPoints_, *cam, texture);
        cachedKey_ = key;
        cacheFilled_ = true;
    }
    if (cachedVisible_) list.AddPoints(cached_, cachedPoints_).color = color;
}

// Returns false when the centre or an outline point is nearer than the near plane, with points
// perhaps half filled. The circle and ring path appends, so Draw must pass an empty list.
bool ShapeRenderer::Project(DrawCommand& cmd, PointList& points, const Camera& cam, int texture) const {
    const Transform& t = transform();
    const float depth = cam.WorldToScreenPoint(t.position()).z;
    if (depth < cam.nearClip) return false;
    cmd.group = 0;
    cmd.order = WorldDrawOrder(depth, sortingOrder, true);
    // A textured circle or ring becomes a square of side 2 * radius; thickness and segments then
    // have no effect.
    if (shape == ShapeKind::Rect || texture >= 0) {
        const Vec2 half = shape == ShapeKind::Rect ? size * 0.5f : Vec2{radius, radius};
        if (!ProjectGroundRect(cam, t, -half.x, -half.y, half.x, half.y, points)) return false;
        cmd.kind = DrawKind::Quad;
        cmd.texture = texture;
        cmd.rect = BoundsOf(points);
        return true;
    }

    const int n = std::clamp(segments, 8, 256);
    // std::clamp needs its low bound (0) at or below its high one, so outer must not be negative.
    // Radius 0.5 and thickness 0.1 give inner 0.4; a thickness of 0.5 gives 0, and the ring is
    // drawn as a filled circle.
    const float outer = std::max(0.0f, radius);
    const float inner = shape == ShapeKind::Ring ? std::clamp(radius - thickness, 0.0f, outer) : 0.0f;
    const bool ring = shape == ShapeKind::Ring && inner > 0;
    const GroundPlane plane(cam, t);
    const std::vector<Vec2>& unit = UnitCircle(n);
    auto project = [&](Vec2 u, float r) {
        const Vec3 s = plane.ToScreen(u * r);
        points.push_back({s.x, s.y});
        return s.z >= cam.nearClip;
    };
    // One command per shape: the circle as a convex outline, the ring as a strip
    // alternating between its outer and inner edge.
    for (int i = 0; i < (ring ? n + 1 : n); ++i) {
        // A ring takes n + 1 steps so that its strip closes: 48 segments give 49 pairs, 98 points.
        const Vec2 u = unit[static_cast<size_t>(i)];
        if (!project(u, outer)) return false;
        if (ring && !project(u, inner)) return false;
    }
    cmd.kind = ring ? DrawKind::Strip : DrawKind::Polygon;
    cmd.rect = BoundsOf(points);
    return true;
}

void ShapeRenderer::Load(ComponentReader& reader) {
    shape = reader.Enum("shape", std::array<std::string_view, 3>{"Circle", "Ring", "Rect"}, shape);
    color = reader.Color("color", color);
    radius = reader.Float("radius", radius);
    thickness = reader.Float("thickness", thickness);
    size = reader.Vec2("size", size);
    sprite = reader.String("sprite", sprite);
    sortingOrder = reader.Int("sortingOrder", sortingOrder);
    segments = reader.Int("segments", segments);
}

}  // namespace engine

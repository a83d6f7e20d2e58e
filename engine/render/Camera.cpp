/*
 * Converts points between the world, camera space and the canvas, and picks the camera a world is
 * seen through. Projection goes from world to camera axes, then to -1..1 across the viewport, then
 * to canvas units; the screen-to-world methods run the same steps backwards. Both directions share
 * a cached view that CurrentView rebuilds when one of its inputs changes. Cameras enter and leave
 * a list in a world slot as they are enabled and disabled, and mainCamera chooses from that list.
 * The chosen camera also frames the world's drawing with a clip, margin and background when the
 * viewport is smaller than the canvas.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Backend.h"

namespace engine {

namespace {

// Keeps projections finite for points on the camera plane.
float SafeDepth(float z) {
    // The sign is kept, so a point just behind the camera still projects as one behind it.
    constexpr float kMin = 1e-6f;
    if (std::fabs(z) >= kMin) return z;
    return z < 0 ? -kMin : kMin;
}

}  // namespace

Vec2 Camera::HalfExtents(float distance) const {
    // Every sprite asks each frame; the tangent changes only with the field of view.
    if (fieldOfView != tanFov_) {
        // The raw value is the cache key, while the tangent uses the clamped one, which stays
        // below the pole at 180 degrees.
        tanFov_ = fieldOfView;
        tanHalfFov_ = std::tan(std::clamp(fieldOfView, 1e-3f, 179.0f) * 0.5f * kDeg2Rad);
    }
    // At 40 degrees and distance 10 the half height is 10 * tan(20°), about 3.64, and the half
    // width about 2.05. An orthographic camera ignores the distance.
    const float halfHeight = orthographic ? orthographicSize : distance * tanHalfFov_;
    return {halfHeight * kCanvasAspect, halfHeight};
}

Rect Camera::Viewport() const {
    // Every projection asks: the slot is looked up once (slots live as long as the world).
    if (viewport_ == nullptr) viewport_ = &const_cast<World&>(world()).Slot<CanvasViewport>();
    const Rect r = viewport_->rect;
    // A degenerate rect would divide by zero: the whole canvas then.
    return r.w > 1e-4f && r.h > 1e-4f ? r : Rect{0, 0, 1, 1};
}

Vec2 Camera::ToNdc(Vec2 screen) const {
    const Rect vp = CurrentView().viewport;
    // With a viewport of x 0.1 and w 0.8, canvas x 360 is 0.5 of the width, then (0.5 - 0.1) / 0.8
    // = 0.5, which maps to 0, the centre. Points in the margin fall outside -1..1.
    return {(screen.x / kCanvasWidth - vp.x) / vp.w * 2 - 1,
            (screen.y / kCanvasHeight - vp.y) / vp.h * 2 - 1};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Transform& t = transform();
    const Quat rot = t.rotation();
    const auto [nx, ny] = ToNdc(screen);
    if (orthographic) {
        const Vec2 half = HalfExtents(1);
        // Orthographic rays are parallel: the screen point shifts the origin and leaves the
        // direction alone.
        const Vec3 local{nx * half.x, ny * half.y, nearClip};
        return {t.position() + rot * local, rot * Vec3::Forward()};
    }
    const Vec2 half = HalfExtents(1);
    // z stays 1 until the origin is computed, so scaling by nearClip lands exactly on the near
    // plane; a normalised direction would fall short of it away from the centre.
    const Vec3 dirLocal{nx * half.x, ny * half.y, 1};
    // Start on the near plane, as the picture does.
    return {t.position() + rot * (dirLocal * nearClip), (rot * dirLocal).Normalized()};
}

const Camera::View& Camera::CurrentView() const {
    const Transform& t = transform();
    View& v = view_;
    const Rect viewport = Viewport();
    // Every input of the cached fields has to be compared here, or a change to it would leave a
    // stale projection. The near and far planes are absent because no cached field depends on
    // them.
    if (v.version != t.version() || v.fov != fieldOfView || v.ortho != orthographic ||
        v.orthoSize != orthographicSize || v.viewport != viewport) {
        const Quat rot = t.rotation();
        v.version = t.version();
        // Goes up only on a rebuild, so callers can keep projected results while the stamp is
        // unchanged.
        ++v.stamp;
        v.fov = fieldOfView;
        v.ortho = orthographic;
        v.orthoSize = orthographicSize;
        v.position = t.position();
        v.right = rot * Vec3::Right();
        v.up = rot * Vec3::Up();
        v.forward = rot * Vec3::Forward();
        v.half = HalfExtents(1);
        v.viewport = viewport;
    }
    return v;
}

Vec3 Camera::ToView(const View& v, Vec3 world) {
    const Vec3 d = world - v.position;
    // The inverse rotation of a unit quaternion: project onto the camera's axes.
    return {Dot(d, v.right), Dot(d, v.up), Dot(d, v.forward)};
}

Vec3 Camera::ToScreen(const View& v, Vec3 local) {
    Vec2 ndc;
    if (v.ortho) {
        ndc = {local.x / v.half.x, local.y / v.half.y};
    } else {
        // Only the divisor is adjusted; the returned z is the true depth, which callers need to
        // reject points behind the camera.
        const float z = SafeDepth(local.z);
        ndc = {local.x / (z * v.half.x), local.y / (z * v.half.y)};
    }
    const Rect& vp = v.viewport;
    return {(vp.x + (ndc.x + 1) * 0.5f * vp.w) * kCanvasWidth,
            (vp.y + (ndc.y + 1) * 0.5f * vp.h) * kCanvasHeight, local.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const View& v = CurrentView();
    return ToScreen(v, ToView(v, world));
}

Vec3 Camera::WorldToView(Vec3 world) const {
    return ToView(CurrentView(), world);
}

Vec3 Camera::DirectionToView(Vec3 d) const {
    const View& v = CurrentView();
    return {Dot(d, v.right), Dot(d, v.up), Dot(d, v.forward)};
}

Vec3 Camera::ViewToScreen(Vec3 local) const {
    return ToScreen(CurrentView(), local);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Transform& t = transform();
    const auto [nx, ny] = ToNdc({screen.x, screen.y});
    // The perspective view widens with depth, so the extents are taken at the point's own
    // distance.
    const Vec2 half = HalfExtents(orthographic ? 1 : screen.z);
    const Vec3 local{nx * half.x, ny * half.y, screen.z};
    return t.position() + t.rotation() * local;
}

float Camera::PixelsPerUnitAt(float distance) const {
    const float halfHeight = HalfExtents(orthographic ? 1 : std::max(distance, 1e-6f)).y;
    // An orthographicSize of 5 on the full canvas gives 1280 / (2 * 5) = 128 units per world unit.
    return halfHeight > 0 ? CurrentView().viewport.h * kCanvasHeight / (2 * halfHeight) : 0;
}

void Camera::OnEnable() {
    auto& list = world().Slot<CameraList>().cameras;
    // The search keeps a repeated enable from listing the camera twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
    auto& list = world().Slot<CameraList>().cameras;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Camera::OnDestroy() {
    // The list holds raw pointers, so a destroyed camera must not stay in it. Removing one that
    // has already left changes nothing.
    OnDisable();
}

void Camera::Draw(DrawList& list) {
    if (world().mainCamera() != this) return;
    list.clearColor = backgroundColor;
    const Rect vp = CurrentView().viewport;
    if (vp == Rect{0, 0, 1, 1}) return;
    // Outside the viewport the canvas is a plain black margin; inside, the world's background.
    DrawCommand margin;
    margin.kind = DrawKind::Rect;
    // Groups draw in ascending order, so the margin comes before the clip in group -1 and covers
    // the whole canvas.
    margin.group = -2;
    margin.rect = {0, 0, kCanvasWidth, kCanvasHeight};
    margin.color = Color{0, 0, 0, 1};
    list.Add(margin);
    // The world stays inside its viewport: clip every world-group command to it.
    DrawCommand clip;
    clip.kind = DrawKind::PushClip;
    clip.group = -1;
    clip.rect = {vp.x * kCanvasWidth, vp.y * kCanvasHeight, vp.w * kCanvasWidth, vp.h * kCanvasHeight};
    list.Add(clip);
    DrawCommand background = margin;
    background.group = -1;
    // Puts the background after the clip command, whose order is 0 in the same group.
    background.order = 1;
    background.rect = clip.rect;
    background.color = backgroundColor;
    list.Add(background);
    DrawCommand end;
    end.kind = DrawKind::PopClip;
    end.group = 0;
    // Closes the clip after the world's commands in group 0 and before the interface groups, which
    // start at 100 and must not be clipped.
    end.order = std::numeric_limits<float>::max();
    list.Add(end);
}

void Camera::Load(ComponentReader& reader) {
    fieldOfView = reader.Float("fieldOfView", fieldOfView);
    nearClip = reader.Float("nearClip", nearClip);
    farClip = reader.Float("farClip", farClip);
    orthographic = reader.Bool("orthographic", orthographic);
    orthographicSize = reader.Float("orthographicSize", orthographicSize);
    depth = reader.Float("depth", depth);
    backgroundColor = reader.Color("backgroundColor", backgroundColor);
}

Camera* World::mainCamera() const {
    // While drawing_ is set, the stored camera is the answer, even when it is null, and the list
    // is not searched.
    if (drawing_) return drawCamera_;
    // Slots are created on demand; reading the list does not change the world's state.
    const auto& list = const_cast<World*>(this)->Slot<CameraList>().cameras;
    Camera* best = nullptr;
    for (Camera* c : list) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().tag() == "MainCamera") return c;
        // The strict comparison lets the earlier entry win a tie: depths 2, 0, 0 pick the second
        // camera. A tagged camera ends the search whatever its depth, and with no active camera
        // the result is null.
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

}  // namespace engine

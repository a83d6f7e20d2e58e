#pragma once
// Perspective or orthographic camera; maps between the world and screen space (the
// 720 x 1280 canvas, origin lower left).

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;

// The enabled cameras of a world, kept in a world slot; World::mainCamera() picks from it.
struct CameraList {
    std::vector<Camera*> cameras;
};

// The part of the canvas the world is drawn into, in 0..1 of the canvas (lower-left origin).
// The interface shrinks into a strip on some phones; the world follows through this slot, so
// every camera a scene brings keeps to it.
struct CanvasViewport {
    Rect rect{0, 0, 1, 1};
};

class Camera final : public Component {
  public:
    float fieldOfView = 40;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half height in world units
    float depth = 0;             // several cameras: the lowest depth is main unless tagged
    Color backgroundColor{0.2f, 0.3f, 0.25f, 1};

    [[nodiscard]] Ray ScreenPointToRay(Vec2 screen) const;
    // x, y in screen space; z = distance in front of the camera (negative behind).
    [[nodiscard]] Vec3 WorldToScreenPoint(Vec3 world) const;
    // The same in two steps, for shapes that project many points of one plane: camera-space
    // coordinates (x right, y up, z forward) are affine in the plane's, the division is not.
    [[nodiscard]] Vec3 WorldToView(Vec3 world) const;
    [[nodiscard]] Vec3 DirectionToView(Vec3 direction) const;
    [[nodiscard]] Vec3 ViewToScreen(Vec3 local) const;
    // Changes whenever the projection does (the camera moved or its lens changed).
    [[nodiscard]] unsigned ViewStamp() const { return CurrentView().stamp; }
    // screen.z = distance in front of the camera.
    [[nodiscard]] Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // Screen units per world unit at a given distance (sizes of billboard sprites).
    [[nodiscard]] float PixelsPerUnitAt(float distance) const;

    // Width over height of the canvas.
    [[nodiscard]] static constexpr float aspect() { return kCanvasAspect; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Load(ComponentReader& reader) override;
    // The main camera's background becomes the frame's clear colour.
    void Draw(DrawList& list) override;
    [[nodiscard]] bool IsDrawable() const override { return true; }

  private:
    static constexpr float kCanvasAspect = 720.0f / 1280.0f;
    // The projection's inputs, refreshed when the transform or the lens changes: every
    // sprite of a frame projects through the same camera.
    struct View {
        std::uint64_t version = ~std::uint64_t{0};
        unsigned stamp = 0;
        float fov = -1, orthoSize = -1;
        bool ortho = false;
        Vec3 position, right, up, forward;
        Vec2 half;  // HalfExtents(1)
        Rect viewport{0, 0, 1, 1};
    };
    const View& CurrentView() const;
    [[nodiscard]] static Vec3 ToView(const View& v, Vec3 world);
    [[nodiscard]] static Vec3 ToScreen(const View& v, Vec3 local);
    [[nodiscard]] Rect Viewport() const;
    // Canvas point -> -1..1 across the viewport.
    [[nodiscard]] Vec2 ToNdc(Vec2 screen) const;
    mutable View view_;
    mutable const CanvasViewport* viewport_ = nullptr;
    // Half extents of the view at distance 1 (perspective) or in world units (orthographic).
    [[nodiscard]] Vec2 HalfExtents(float distance) const;
    mutable float tanFov_ = -1;  // field of view the cached tangent belongs to
    mutable float tanHalfFov_ = 0;
};

}  // namespace engine

#pragma once
// Perspective or orthographic camera; maps between the world and screen space (the
// 720 x 1280 canvas, origin lower left).

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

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
    // screen.z = distance in front of the camera.
    [[nodiscard]] Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // Screen units per world unit at a given distance (sizes of billboard sprites).
    [[nodiscard]] float PixelsPerUnitAt(float distance) const;

    void OnEnable() override;
    void OnDisable() override;
    void Load(ComponentReader& reader) override;
};

}  // namespace engine

#pragma once
// Conversions between screen points, world points and interface rectangles. The interface
// canvas is the screen here, so screen points are canvas points.

#include <string>

#include "engine/core/Math.h"

namespace engine {

class World;
class Camera;
class GameObject;
class Transform;
class RectTransform;

// Screen point into the rect's local space (relative to its pivot, in its own units); false
// when the rect has a zero scale.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& localPoint);
[[nodiscard]] bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint);
// World position as a screen (= canvas) point through a camera (the main camera when null);
// the screen centre when there is no camera.
[[nodiscard]] Vec2 WorldToScreenPoint(World& world, Vec3 worldPosition, const Camera* camera = nullptr);
// Screen point as the local position under `parent` (an interface object), for effects that
// start at a world position, such as coins flying from an enemy.
[[nodiscard]] Vec2 ScreenPointToLocalPointIn(const Transform& parent, Vec2 screenPoint);
// World position of a screen point for an interface Transform (x, y = screen point).
[[nodiscard]] Vec3 ScreenPointToUiWorld(Vec2 screenPoint);

// A new interface object with a RectTransform under `parent`.
GameObject& CreateUiObject(World& world, std::string name, Transform* parent);

}  // namespace engine

/*
 * Converts between screen points, world points and local coordinates of interface rectangles, and
 * creates interface objects. Screen points serve directly as world x, y with z zero, so only
 * WorldToScreenPoint involves a camera. The local conversions query the world rectangle before
 * reading a Transform, because layout is written into it lazily.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& localPoint) {
    static_cast<void>(rect.GetWorldRect());  // brings the Transform up to date
    const Vec3 pivot = rect.transform().position();
    const Vec3 scale = rect.transform().lossyScale();
    // A zero scale cannot be divided by, and localPoint is left untouched. Otherwise pivot 100,
    // scale 2 and screen x 140 give 20.
    if (scale.x == 0 || scale.y == 0) return false;
    localPoint = {(screenPoint.x - pivot.x) / scale.x, (screenPoint.y - pivot.y) / scale.y};
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint) {
    return rect.GetWorldRect().Contains(screenPoint);
}

Vec2 WorldToScreenPoint(World& world, Vec3 worldPosition, const Camera* camera) {
    if (!camera) camera = world.mainCamera();
    if (!camera) return {kCanvasHalfWidth, kCanvasHalfHeight};
    const Vec3 s = camera->WorldToScreenPoint(worldPosition);
    return {s.x, s.y};
}

Vec2 ScreenPointToLocalPointIn(const Transform& parent, Vec2 screenPoint) {
    // Called for its side effect: pending layout must reach the Transform before the inverse
    // transform below uses it.
    if (const auto* rt = parent.gameObject().GetComponent<RectTransform>())
        static_cast<void>(rt->GetWorldRect());
    const Vec3 local = parent.InverseTransformPoint(ScreenPointToUiWorld(screenPoint));
    return {local.x, local.y};
}

Vec3 ScreenPointToUiWorld(Vec2 screenPoint) {
    return {screenPoint.x, screenPoint.y, 0};
}

GameObject& CreateUiObject(World& world, std::string name, Transform* parent) {
    GameObject& go = world.CreateObject(std::move(name), parent);
    go.AddComponent<RectTransform>();
    return go;
}

}  // namespace engine

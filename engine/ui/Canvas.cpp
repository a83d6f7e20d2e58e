/*
 * Keeps each world's list of enabled canvases and works out nesting by walking up the Transform
 * parents on demand, with no cached result. Enabling a canvas registers it, places it and
 * invalidates the layout at and below it; disabling takes it off the list.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Canvas* FindCanvas(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

// The walk starts at the parent, so the object's own canvas does not rule itself out.
Canvas* ScreenRootCanvasOf(const GameObject& object) {
    auto* canvas = object.GetComponent<Canvas>();
    if (!canvas) return nullptr;
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return nullptr;
    return canvas;
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

// Recursion climbs until a canvas overrides sorting or no canvas is above. With a root at 5, a
// middle canvas overriding with 20 and a plain inner one, the inner one gets 20.
int Canvas::effectiveSortingOrder() const {
    if (overrideSorting) return sortingOrder;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) return c->effectiveSortingOrder();
    return sortingOrder;
}

void Canvas::PlaceOnScreen() {
    if (!isRootCanvas()) return;
    Transform& t = transform();
    const Vec3 p = t.position();
    // Writes only on a difference, leaving a placed Transform untouched. The z value is kept.
    if (p.x != kCanvasHalfWidth || p.y != kCanvasHalfHeight)
        t.SetPosition({kCanvasHalfWidth, kCanvasHalfHeight, p.z});
    if (!(t.localScale() == Vec3::One())) t.SetLocalScale(Vec3::One());
}

void Canvas::OnEnable() {
    UiState& ui = GetUiState(world());
    // Each enabling takes a new, higher stamp, so switching a canvas off and on puts it above
    // others of equal order.
    serial_ = ++ui.nextSerial;
    if (std::find(ui.canvases.begin(), ui.canvases.end(), this) == ui.canvases.end())
        ui.canvases.push_back(this);
    if (!ui.raycasterInstalled) InstallUiRaycaster(world());
    PlaceOnScreen();
    if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->Invalidate();
    RectTransform::InvalidateChildren(transform());
}

void Canvas::OnDisable() {
    UiState& ui = GetUiState(world());
    std::erase(ui.canvases, this);
}

void Canvas::OnDestroy() {
    // Harmless if the canvas was already disabled, since erasing an absent entry does nothing.
    OnDisable();
    if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->Invalidate();
    RectTransform::InvalidateChildren(transform());
}

}  // namespace engine

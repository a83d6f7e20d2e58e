/*
 * Draws the dark overlay around a rectangular hole and filters presses on it. Raycast and Update
 * apply the same hole test, and both depend on the stored callback: while one is set, presses
 * outside the hole are let through, and Update runs it on such a press.
 */
#include "ui/guide/Hole.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace game {

// With no active hole every press is taken, even if a callback is set. With an active but empty
// hole no point is inside, so the callback alone decides.
bool HoleImage::Blocks(engine::Vec2 p) const {
    if (!holeActive) return true;
    if (hole.w > 0 && hole.h > 0 && hole.Contains(p)) return false;
    return !callback_;
}

bool HoleImage::Raycast(engine::Vec2 screenPoint) const {
    return Graphic::Raycast(screenPoint) && Blocks(screenPoint);
}

void HoleImage::Update() {
    if (!callback_ || !holeActive) return;
    const engine::Input& input = world().input();
    if (!input.GetMouseButtonDown(0)) return;
    const engine::Vec2 p = input.mousePosition();
    // A press inside the hole keeps the callback for a later press outside.
    if (hole.w > 0 && hole.h > 0 && hole.Contains(p)) return;
    // Once: the callback may hide the overlay or set a new lesson.
    std::function<void()> action = std::move(callback_);
    // Cleared before the call, so a new callback set by the action is not wiped afterwards.
    callback_ = nullptr;
    action();
}

void HoleImage::Populate(engine::DrawList& list, const engine::UiDrawContext& ctx) {
    const engine::Color c = DrawColor(ctx);
    if (c.a <= 0) return;
    const engine::Rect all = worldRect();
    if (!holeActive || hole.w <= 0 || hole.h <= 0) {
        list.Add(MakeCommand(engine::DrawKind::Sprite, ctx, all, c));
        return;
    }
    // Clipping keeps the bands within the overlay. With an overlay 100 wide and a hole from x 80
    // to 120, the hole is cut to 80..100, the left band is 80 wide and the right one is 0 and
    // skipped.
    const engine::Rect h = engine::Intersect(hole, all);
    // Four bands around the hole: below, above, left, right.
    const engine::Rect bands[] = {
        {all.x, all.y, all.w, h.y - all.y},
        {all.x, h.y + h.h, all.w, all.y + all.h - (h.y + h.h)},
        {all.x, h.y, h.x - all.x, h.h},
        {h.x + h.w, h.y, all.x + all.w - (h.x + h.w), h.h},
    };
    for (const engine::Rect& b : bands)
        if (b.w > 0 && b.h > 0) list.Add(MakeCommand(engine::DrawKind::Sprite, ctx, b, c));
}

void HoleImage::Load(engine::ComponentReader& reader) {
    LoadGraphic(reader);
}

}  // namespace game

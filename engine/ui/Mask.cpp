/*
 * Clips a subtree to its mask rectangle by pushing that rectangle when a visible mask draws;
 * without a RectTransform it is a zero-sized rectangle at the object's position.
 */
#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Rect MaskBase::clipRect() const {
    if (const auto* rt = gameObject().GetComponent<RectTransform>()) return rt->GetWorldRect();
    const Vec3 p = transform().position();
    return {p.x, p.y, 0, 0};
}

void MaskBase::Draw(DrawList& list) {
    const UiDrawContext ctx = BeginUiDraw(*this, list);
    if (!ctx.visible) return;
    PushUiClip(*this, list, ctx, clipRect());
}

}  // namespace engine

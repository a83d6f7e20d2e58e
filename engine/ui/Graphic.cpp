/*
 * Turns interface components into draw commands. Draw asks BeginUiDraw for the group, order and
 * alpha, stops if the graphic is hidden, and otherwise hands over to Populate. Image and RawImage
 * each emit at most one sprite command there, with their texture handle cached by UiTexture.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

FillKind FillKindOf(FillMethod m) {
    switch (m) {
        case FillMethod::Horizontal:
            return FillKind::Horizontal;
        case FillMethod::Vertical:
            return FillKind::Vertical;
        default:
            return FillKind::Radial360;  // quarter and half sweeps draw as a full sweep
    }
}

}  // namespace

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

Rect Graphic::worldRect() const {
    if (const auto* rt = rectTransform()) return rt->GetWorldRect();
    const Vec3 p = transform().position();
    return {p.x, p.y, 0, 0};
}

Canvas* Graphic::canvas() const {
    return ResolveUiChain(gameObject()).canvas;
}

bool Graphic::Raycast(Vec2 screenPoint) const {
    const Rect r = worldRect();
    // A rect without area is never hit, which covers objects that have no RectTransform.
    return r.w > 0 && r.h > 0 && r.Contains(screenPoint);
}

Color Graphic::DrawColor(const UiDrawContext& ctx) const {
    Color c = color * transitionTint_;
    // The alphas multiply: 0.8 after the tint, a renderer alpha of 0.5 and a group alpha of 0.5
    // give 0.2.
    c.a *= rendererAlpha_ * ctx.alpha;
    return c;
}

DrawCommand Graphic::MakeCommand(DrawKind kind, const UiDrawContext& ctx, Rect rect, Color c) const {
    DrawCommand cmd;
    cmd.kind = kind;
    cmd.group = ctx.group;
    cmd.order = ctx.order;
    cmd.rect = rect;
    cmd.rotation = UiRotation(transform());
    cmd.color = c;
    return cmd;
}

void Graphic::Draw(DrawList& list) {
    const UiDrawContext ctx = BeginUiDraw(*this, list);
    if (!ctx.visible) return;
    if (const auto* mask = gameObject().GetComponent<Mask>();
        mask && mask->enabled() && !mask->showMaskGraphic)
        return;
    Populate(list, ctx);
}

// The handle is kept until the path changes, even if the lookup failed, so calling this every
// frame is cheap. An empty path gives -1 without asking the resources.
int UiTexture::Get(World& world, const std::string& path) {
    if (resolved_ && path == path_) return handle_;
    path_ = path;
    resolved_ = true;
    handle_ = path.empty() ? -1 : world.resources().Texture(path);
    return handle_;
}

Rect FitAspect(Rect r, float w, float h) {
    // A size of zero or less returns the rect unchanged and avoids dividing by zero. For a square
    // texture in a 200 x 100 rect, the width shrinks to 100 and x moves in by 50.
    if (w <= 0 || h <= 0 || r.w <= 0 || r.h <= 0) return r;
    const float aspect = w / h;
    if (r.w / r.h > aspect) {
        const float nw = r.h * aspect;
        return {r.x + (r.w - nw) * 0.5f, r.y, nw, r.h};
    }
    const float nh = r.w / aspect;
    return {r.x, r.y + (r.h - nh) * 0.5f, r.w, nh};
}

void Image::SetNativeSize() {
    RenderBackend* renderer = world().renderer();
    const int tex = texture();
    auto* rt = rectTransform();
    if (!renderer || tex < 0 || !rt) return;
    const TextureInfo info = renderer->GetTextureInfo(tex);
    if (info.width <= 0 || info.height <= 0) return;
    // Bringing the anchors together makes the size delta the actual size, where stretched anchors
    // would add their span to it.
    rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
    rt->SetSizeDelta({static_cast<float>(info.width), static_cast<float>(info.height)});
}

void Image::Populate(DrawList& list, const UiDrawContext& ctx) {
    const Color c = DrawColor(ctx);
    // Full transparency skips the drawing only; Raycast does not look at the colour.
    if (c.a <= 0) return;
    Rect r = worldRect();
    if (r.w <= 0 || r.h <= 0) return;
    const int tex = texture();
    if (preserveAspect && tex >= 0) {
        if (RenderBackend* renderer = world().renderer()) {
            const TextureInfo info = renderer->GetTextureInfo(tex);
            r = FitAspect(r, static_cast<float>(info.width), static_cast<float>(info.height));
        }
    }
    DrawCommand cmd = MakeCommand(DrawKind::Sprite, ctx, r, c);
    cmd.texture = tex;
    if (type == ImageType::Filled) {
        // fillAmount is a public field that can be set without SetFillAmount, so it is clamped
        // again here.
        list.AddFilled(cmd, {FillKindOf(fillMethod), Clamp01(fillAmount), fillClockwise, fillOrigin});
        return;
    }
    list.Add(cmd);
}

void RawImage::Populate(DrawList& list, const UiDrawContext& ctx) {
    const Color c = DrawColor(ctx);
    if (c.a <= 0) return;
    const Rect r = worldRect();
    if (r.w <= 0 || r.h <= 0) return;
    DrawCommand cmd = MakeCommand(DrawKind::Sprite, ctx, r, c);
    cmd.texture = handle_.Get(world(), texture);
    cmd.uv = uvRect;
    list.Add(cmd);
}

}  // namespace engine

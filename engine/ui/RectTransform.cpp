/*
 * Computes interface rectangles from anchors, pivot, position and size, and keeps them in step
 * with the object's Transform in both directions. Position and rectangle queries and the setters
 * go through Refresh, which brings the parent up to date first, takes over an outside move or
 * writes its own position, then caches the local and world rectangles. Setters bump revision_ to
 * make that cache stale; a changed parent rectangle reaches children through its stamp at their
 * next query.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// A negative scale gives a negative width or height; x 50, w -100 becomes x -50, w 100, the same
// area.
Rect Normalized(Rect r) {
    if (r.w < 0) {
        r.x += r.w;
        r.w = -r.w;
    }
    if (r.h < 0) {
        r.y += r.h;
        r.h = -r.h;
    }
    return r;
}

}  // namespace

Vec2 RectTransform::anchoredPosition() const {
    Refresh();
    return anchoredPosition_;
}

Vec2 RectTransform::offsetMin() const {
    const Vec2 ap = anchoredPosition();
    return ap - Mul(sizeDelta_, pivot_);
}

Vec2 RectTransform::offsetMax() const {
    const Vec2 ap = anchoredPosition();
    return ap + Mul(sizeDelta_, Vec2{1 - pivot_.x, 1 - pivot_.y});
}

// Measures a pending Transform move against the old anchors and pivot. If a setter changed those
// first, Refresh would measure the move from the new anchor reference and store a different
// anchored position.
void RectTransform::Adopt() const {
    Refresh();
}

void RectTransform::SetAnchorMin(Vec2 v) {
    Adopt();
    anchorMin_ = v;
    ++revision_;
    Refresh();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    Adopt();
    anchorMax_ = v;
    ++revision_;
    Refresh();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Adopt();
    anchorMin_ = min;
    anchorMax_ = max;
    ++revision_;
    Refresh();
}

void RectTransform::SetPivot(Vec2 v) {
    Adopt();
    pivot_ = v;
    ++revision_;
    Refresh();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    SetAnchoredPositionField(v);  // this value wins over whatever the Transform holds
    Refresh();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    Adopt();
    sizeDelta_ = v;
    ++revision_;
    Refresh();
}

// Moves the lower-left corner and holds the upper-right one. With pivot 0.5, size delta 100 and
// position 0, going from -50 to -30 gives size delta 80 and position 10, so the upper offset stays
// 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 offset = v - offsetMin();
    sizeDelta_ = sizeDelta_ - offset;
    SetAnchoredPositionField(anchoredPosition_ + Mul(offset, Vec2{1 - pivot_.x, 1 - pivot_.y}));
    Refresh();
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - offsetMax();
    sizeDelta_ = sizeDelta_ + offset;
    SetAnchoredPositionField(anchoredPosition_ + Mul(offset, pivot_));
    Refresh();
}

// Size delta is what remains after the anchors' share: size 300 in a parent 800 wide with anchors
// 0 to 1 stores -500.
void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    Adopt();
    const Rect parent = ParentInfo().rect;
    if (axis == RectAxis::Horizontal)
        sizeDelta_.x = size - parent.w * (anchorMax_.x - anchorMin_.x);
    else
        sizeDelta_.y = size - parent.h * (anchorMax_.y - anchorMin_.y);
    ++revision_;
    Refresh();
}

// Needs no Adopt, because the anchored position is overwritten along with the anchors and size.
void RectTransform::Stretch() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    SetAnchoredPositionField({0, 0});
    Refresh();
}

Rect RectTransform::rect() const {
    Refresh();
    return local_;
}

Rect RectTransform::GetWorldRect() const {
    Refresh();
    return world_;
}

void RectTransform::InvalidateChildren(const Transform& parent) {
    for (const Transform* child : parent.children())
        if (auto* rt = child->gameObject().GetComponent<RectTransform>()) rt->Invalidate();
}

// Children may have cached that this object has no RectTransform. Their parent pointer has not
// changed, so only an explicit invalidation makes them look again.
void RectTransform::Awake() {
    InvalidateChildren(transform());
}

void RectTransform::OnDestroy() {
    // Children must not keep pointing at this component.
    for (const Transform* child : transform().children())
        if (auto* rt = child->gameObject().GetComponent<RectTransform>(); rt && rt->parentRect_ == this)
            rt->Invalidate();
}

RectTransform::ParentFrame RectTransform::ParentInfo() const {
    const Transform* parent = transform().parent();
    if (!parentCached_ || parentTransform_ != parent) {
        parentCached_ = true;
        parentTransform_ = parent;
        parentRect_ = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
        parentRoot_ = parent && !parentRect_ ? ScreenRootCanvasOf(parent->gameObject()) : nullptr;
    }
    if (parentRect_) {
        parentRect_->Refresh();
        return {parentRect_->local_, parentRect_, parentRect_->stamp_};
    }
    if (parentRoot_) {
        parentRoot_->PlaceOnScreen();
        return {ScreenLocalRect(), parentRoot_, 0};
    }
    // With no rectangle or root canvas above, the parent rectangle is empty: anchors add nothing,
    // and the anchored position equals the local position.
    return {};
}

void RectTransform::Refresh() const {
    // Must precede the cache test, since it refreshes the ancestors and yields the key and stamp
    // compared there.
    const ParentFrame parent = ParentInfo();
    Transform& t = transform();
    if (cacheValid_ && cacheRevision_ == revision_ && cacheParentKey_ == parent.key &&
        cacheParentStamp_ == parent.stamp && cacheVersion_ == t.version()) {
        // The Transform may have been moved without a version change only through us.
        return;
    }

    Rect local;
    if (Canvas* root = ScreenRootCanvasOf(gameObject())) {
        // A root canvas is the screen whatever its fields say.
        root->PlaceOnScreen();
        local = ScreenLocalRect();
    } else {
        const Vec2 psize{parent.rect.w, parent.rect.h};
        const Vec2 pmin{parent.rect.x, parent.rect.y};
        const Vec2 span = anchorMax_ - anchorMin_;
        const Vec2 size = Mul(span, psize) + sizeDelta_;
        // The point the anchored position is measured from, in the parent's pivot space. For a
        // parent at x -400, width 800, and both anchors at 1, it is 400; anchored x -20 then puts
        // the pivot at 380.
        anchorRef_ = pmin + Mul(psize, anchorMin_ + Mul(span, pivot_));

        const Vec3 lp = t.localPosition();
        const Vec2 current{lp.x, lp.y};
        // Someone moved the Transform (a tween, a script): its place becomes the anchored position.
        if (written_ ? !(current == lastWritten_) : !explicitPosition_)
            anchoredPosition_ = current - anchorRef_;
        const Vec2 desired = anchorRef_ + anchoredPosition_;
        if (!(desired == current)) t.SetLocalPosition({desired.x, desired.y, lp.z});
        written_ = true;
        lastWritten_ = desired;
        local = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    }

    // Children compare this stamp. A move without a resize leaves it alone, as their anchors
    // depend only on the rectangle around this pivot.
    if (!(local == local_) || !cacheValid_) ++stamp_;
    local_ = local;

    const Vec3 pos = t.position();
    const Vec3 scale = t.lossyScale();
    world_ = Normalized(
        {pos.x + local.x * scale.x, pos.y + local.y * scale.y, local.w * scale.x, local.h * scale.y});

    cacheValid_ = true;
    cacheRevision_ = revision_;
    cacheParentKey_ = parent.key;
    cacheParentStamp_ = parent.stamp;
    // Read after SetLocalPosition, so that this write of our own does not make the next query
    // recompute.
    cacheVersion_ = t.version();
}

RectTransform& EnsureRectTransform(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

}  // namespace engine

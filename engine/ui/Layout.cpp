/*
 * Sizes and places interface rects automatically. Enabled controllers keep themselves in the
 * world's layout list, and drawing one calls EnsureUiLayout. The groups collect their children,
 * measure them with LayoutPreferredSize, which asks nested groups in turn, and write the result
 * through Place. ContentSizeFitter works the other way round and changes its own rect to suit its
 * content.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Share of free space before the content along an axis: 0 start, 0.5 middle, 1 end.
float AlignX(TextAnchor a) {
    switch (HorizontalOf(a)) {
        case TextAlignH::Center:
            return 0.5f;
        case TextAlignH::Right:
            return 1;
        default:
            return 0;
    }
}

float AlignY(TextAnchor a) {  // measured downwards from the top
    switch (VerticalOf(a)) {
        case TextAlignV::Middle:
            return 0.5f;
        case TextAlignV::Bottom:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

void LayoutController::OnEnable() {
    auto& list = GetUiState(world()).layouts;
    // The search keeps a controller from being listed twice. OnDisable removes it again, so the
    // list holds no pointer to a disabled one.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void LayoutController::OnDisable() {
    std::erase(GetUiState(world()).layouts, this);
}

void LayoutController::Draw(DrawList&) {
    EnsureUiLayout(world());
}

// Later sources override earlier ones, axis by axis: the current size, then the content, then an
// enabled LayoutElement. A negative value means no preference. A group that wants 300 x 40 with an
// element of width 200 and height -1 gives 200 x 40.
Vec2 LayoutPreferredSize(const RectTransform& rt) {
    const GameObject& go = rt.gameObject();
    Vec2 size = rt.size();
    Vec2 content{-1, -1};
    for (const auto& c : go.components()) {
        if (!c->enabled()) continue;
        // The first enabled group settles the content, even over a Text found before it. Fitters
        // are passed over, since they take their size from this function.
        if (const auto* lc = dynamic_cast<const LayoutController*>(c.get()); lc && !lc->isFitter()) {
            content = lc->PreferredSize();
            break;
        }
        if (const auto* text = dynamic_cast<const Text*>(c.get()))
            content = {text->preferredWidth(), text->preferredHeight()};
    }
    if (content.x >= 0) size.x = content.x;
    if (content.y >= 0) size.y = content.y;
    if (const auto* e = go.GetComponent<LayoutElement>(); e && e->enabled()) {
        if (e->preferredWidth >= 0) size.x = e->preferredWidth;
        if (e->preferredHeight >= 0) size.y = e->preferredHeight;
    }
    return size;
}

// Inactive children, those without a RectTransform and those that ignore layout take up no slot.
// Measuring and placing both use this list, so they agree on the children and their order.
std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform().children()) {
        GameObject& go = t->gameObject();
        if (!go.activeSelf()) continue;
        auto* rt = go.GetComponent<RectTransform>();
        if (!rt) continue;
        if (const auto* e = go.GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// x and y run right and down from the parent's top left corner to the child's top left corner. The
// anchored position refers to the pivot and points up, hence the sign: x 10, y 20, size 100 x 40
// and a centred pivot give (60, -40). Each property is written only if it differs, so a settled
// layout leaves the rects untouched.
void LayoutGroup::Place(RectTransform& child, float x, float y, float w, float h) const {
    const Vec2 pivot = child.pivot();
    if (!(child.anchorMin() == Vec2{0, 1}) || !(child.anchorMax() == Vec2{0, 1}))
        child.SetAnchors({0, 1}, {0, 1});
    if (!(child.sizeDelta() == Vec2{w, h})) child.SetSizeDelta({w, h});
    const Vec2 pos{x + pivot.x * w, -(y + (1 - pivot.y) * h)};
    if (!(child.anchoredPosition() == pos)) child.SetAnchoredPosition(pos);
}

// Works in two axes, along the stack and across it, so one routine serves rows and columns. It
// first measures the children, then shares out the free space, and finally places them one after
// another.
void HorizontalOrVerticalLayoutGroup::ApplyLayout() {
    const auto* self = gameObject().GetComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*> kids = Children();
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    const Vec2 size = self->size();
    const float innerW = size.x - padding.left - padding.right;
    const float innerH = size.y - padding.top - padding.bottom;
    const float inner = vertical_ ? innerH : innerW;   // along the stacking axis
    const float across = vertical_ ? innerW : innerH;  // the other axis
    const bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
    const bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
    const bool expandAlong = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    const bool expandAcross = vertical_ ? childForceExpandWidth : childForceExpandHeight;

    std::vector<Vec2> sizes;  // x along, y across
    float total = 0;
    for (RectTransform* rt : kids) {
        const Vec2 pref = controlAlong || controlAcross ? LayoutPreferredSize(*rt) : rt->size();
        const Vec2 cur = rt->size();
        const float prefAlong = vertical_ ? pref.y : pref.x;
        const float prefAcross = vertical_ ? pref.x : pref.y;
        const float curAlong = vertical_ ? cur.y : cur.x;
        const float curAcross = vertical_ ? cur.x : cur.y;
        // Across the stack, force-expand only matters when the group also controls that size; the
        // child then fills the whole inner extent.
        Vec2 s{controlAlong ? prefAlong : curAlong,
               controlAcross ? (expandAcross ? across : prefAcross) : curAcross};
        sizes.push_back(s);
        total += s.x;
    }
    const float n = static_cast<float>(kids.size());
    // There is one gap fewer than children, so an empty group is kept out to avoid a negative gap.
    if (!kids.empty()) total += spacing * (n - 1);
    float extra = 0;  // per child, when children grow to fill the group
    // Two children of 100 with spacing 20 in an inner 300 leave 80, so each grows by 40. Raising
    // total to inner leaves nothing for the alignment to shift. Children are not shrunk when they
    // need more than inner.
    if (controlAlong && expandAlong && !kids.empty() && inner > total) {
        extra = (inner - total) / n;
        total = inner;
    }
    const float startPad = vertical_ ? padding.top : padding.left;
    const float acrossPad = vertical_ ? padding.left : padding.top;
    // Without size control, force-expand spreads the children's slots over the free space.
    float slotGap = spacing;
    float free = inner - total;
    if (!controlAlong && expandAlong && kids.size() > 1 && free > 0) {
        // The same children without size control keep their 100 and the gap becomes 20 + 80 = 100,
        // so the second ends exactly at 300. A single child has no gap to widen and is aligned
        // instead.
        slotGap += free / (n - 1);
        free = 0;
    }
    // Overflowing content starts at the padding and runs out at the far end, because negative free
    // space is treated as 0.
    float pos =
        startPad + std::max(0.0f, free) * (vertical_ ? AlignY(childAlignment) : AlignX(childAlignment));
    const float acrossAlign = vertical_ ? AlignX(childAlignment) : AlignY(childAlignment);
    for (size_t i = 0; i < kids.size(); ++i) {
        const float along = sizes[i].x + extra;
        const float acrossSize = sizes[i].y;
        // Not limited to 0, so a centred child larger than the group sticks out equally on both
        // sides.
        const float offAcross = acrossPad + (across - acrossSize) * acrossAlign;
        if (vertical_)
            Place(*kids[i], offAcross, pos, acrossSize, along);
        else
            Place(*kids[i], pos, offAcross, along, acrossSize);
        pos += along + slotGap;
    }
}

// Adds up the children along the stack and takes the largest across it, without reading the
// group's own size. In a row, 100 x 30 and 80 x 50 with spacing 10 give 190 x 50 plus padding.
Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    float along = 0, across = 0;
    const std::vector<RectTransform*> kids = Children();
    for (RectTransform* rt : kids) {
        const Vec2 p = LayoutPreferredSize(*rt);
        along += vertical_ ? p.y : p.x;
        across = std::max(across, vertical_ ? p.x : p.y);
    }
    if (!kids.empty()) along += spacing * static_cast<float>(kids.size() - 1);
    if (vertical_) return {across + padding.left + padding.right, along + padding.top + padding.bottom};
    return {along + padding.left + padding.right, across + padding.top + padding.bottom};
}

void GridLayoutGroup::GridShape(int count, int& columns, int& rows) const {
    const auto* self = gameObject().GetComponent<RectTransform>();
    const Vec2 size = self ? self->size() : Vec2{};
    // Zero children count as one, so both results are at least 1 and can be divided by.
    const int n = std::max(1, count);
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            columns = std::max(1, constraintCount);
            // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
            rows = (n + columns - 1) / columns;
            return;
        case GridConstraint::FixedRowCount:
            rows = std::max(1, constraintCount);
            columns = (n + rows - 1) / rows;
            return;
        default:
            break;
    }
    if (startAxis == GridAxis::Horizontal) {
        // One extra spacing is added because the last cell has none after it: an inner width of
        // 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The small term added
        // before floor stops rounding errors from losing a column, and the lower bound on the
        // divisor prevents division by zero.
        const float w = size.x - padding.left - padding.right + spacing.x;
        columns =
            std::max(1, static_cast<int>(std::floor(w / std::max(1e-3f, cellSize.x + spacing.x) + 1e-3f)));
        // Unused columns would widen the block and spoil its alignment.
        columns = std::min(columns, n);
        rows = (n + columns - 1) / columns;
    } else {
        const float h = size.y - padding.top - padding.bottom + spacing.y;
        rows = std::max(1, static_cast<int>(std::floor(h / std::max(1e-3f, cellSize.y + spacing.y) + 1e-3f)));
        rows = std::min(rows, n);
        columns = (n + rows - 1) / rows;
    }
}

void GridLayoutGroup::ApplyLayout() {
    const auto* self = gameObject().GetComponent<RectTransform>();
    if (!self) return;
    const std::vector<RectTransform*> kids = Children();
    if (kids.empty()) return;
    int columns = 1, rows = 1;
    GridShape(static_cast<int>(kids.size()), columns, rows);
    const Vec2 size = self->size();
    const float usedW =
        static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x;
    const float usedH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    // The grid is aligned as one block, so a partly filled last row or column still begins at the
    // block's edge.
    const float x0 = padding.left + (size.x - padding.left - padding.right - usedW) * AlignX(childAlignment);
    const float y0 = padding.top + (size.y - padding.top - padding.bottom - usedH) * AlignY(childAlignment);
    for (size_t i = 0; i < kids.size(); ++i) {
        const int k = static_cast<int>(i);
        // A horizontal start axis fills row by row: with 3 columns, child 4 lands in column 1, row
        // 1. Otherwise it fills column by column, so with 2 rows child 3 lands in column 1, row 1.
        const int col = startAxis == GridAxis::Horizontal ? k % columns : k / rows;
        const int row = startAxis == GridAxis::Horizontal ? k / columns : k % rows;
        Place(*kids[i], x0 + static_cast<float>(col) * (cellSize.x + spacing.x),
              y0 + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

Vec2 GridLayoutGroup::PreferredSize() const {
    const int n = static_cast<int>(Children().size());
    int columns = 1, rows = 1;
    GridShape(n, columns, rows);
    // GridShape reports at least one cell, so an empty grid is set back to zero and only its
    // padding remains.
    if (n == 0) columns = rows = 0;
    const float w =
        static_cast<float>(columns) * cellSize.x + static_cast<float>(std::max(0, columns - 1)) * spacing.x;
    const float h =
        static_cast<float>(rows) * cellSize.y + static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

void ContentSizeFitter::ApplyLayout() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
    // A rect with no content or LayoutElement preference reports its current size, so nothing is
    // written for it.
    const Vec2 want = LayoutPreferredSize(*rt);
    const Vec2 have = rt->size();
    if (horizontalFit != FitMode::Unconstrained && want.x != have.x)
        rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, want.x);
    if (verticalFit != FitMode::Unconstrained && want.y != have.y)
        rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, want.y);
}

}  // namespace engine

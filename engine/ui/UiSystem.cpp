/*
 * Places interface drawables in the draw list, runs the layout pass and finds the graphic under a
 * screen point, with the UiState held by the world as shared memory between these jobs. The first
 * BeginUiDraw of a frame resets the draw bookkeeping, lays out and places the canvases; later
 * calls number the drawables in traversal order and close clips that PushUiClip opened for masks
 * already left behind. RaycastUi makes sure layout is current too, then walks the canvases from
 * the front backwards. Group and canvas settings are inherited in two ways: ResolveUiChain climbs
 * afresh from one object, while ChainNodeOf builds on cached parents during drawing.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"

namespace engine {

namespace {

// The walk starts at `t` itself, so a drawable on the mask's own object still counts as inside
// that mask's clip.
bool IsSelfOrAncestor(const Transform* ancestor, const Transform& t) {
    for (const Transform* p = &t; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

// Reverse draw order inside one sorting canvas: later children first, children before parents.
GameObject* Visit(const Transform& t, const Canvas& root, Vec2 p, bool blocks) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf()) return nullptr;
    if (const auto* canvas = go.GetComponent<Canvas>()) {
        if (!canvas->enabled()) return nullptr;
        // A nested canvas that sorts on its own is visited as a canvas of its own.
        if (canvas != &root && canvas->overrideSorting) return nullptr;
    }
    if (const auto* group = go.GetComponent<CanvasGroup>(); group && group->enabled())
        blocks = group->ignoreParentGroups ? group->blocksRaycasts : blocks && group->blocksRaycasts;
    // A mask cuts off its own graphic and the whole subtree, so it is tested before descending
    // into the children.
    for (const auto& c : go.components()) {
        const auto* mask = dynamic_cast<const MaskBase*>(c.get());
        if (mask && mask->enabled() && !mask->clipRect().Contains(p)) return nullptr;
    }
    const auto& children = t.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* hit = Visit(**it, root, p, blocks)) return hit;
    // Tested only after the children, because a nested group with ignoreParentGroups can turn
    // blocking back on for its own subtree.
    if (!blocks) return nullptr;
    for (const auto& c : go.components()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (g && g->enabled() && g->raycastTarget && g->Raycast(p)) return &go;
    }
    return nullptr;
}

// Starts from a copy of the parent's node and applies this object's settings on top, so each
// transform is worked out once until BeginUiDraw clears the cache. With a parent alpha of 0.5 and
// a group alpha of 0.5 the result is 0.25, or 0.5 if the group ignores its parents.
UiState::ChainNode ChainNodeOf(UiState& ui, const Transform& t) {
    if (auto it = ui.drawChains.find(&t); it != ui.drawChains.end()) return it->second;
    UiState::ChainNode node = t.parent() ? ChainNodeOf(ui, *t.parent()) : UiState::ChainNode{};
    const GameObject& go = t.gameObject();
    if (const auto* g = go.GetComponent<CanvasGroup>(); g && g->enabled()) {
        if (g->ignoreParentGroups) {
            node.alpha = g->alpha;
            node.interactable = g->interactable;
            node.blocksRaycasts = g->blocksRaycasts;
        } else {
            node.alpha *= g->alpha;
            node.interactable = node.interactable && g->interactable;
            node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
        }
    }
    if (auto* c = go.GetComponent<Canvas>()) {
        if (!c->enabled()) node.visible = false;
        // Going from root to leaf, the last overriding canvas wins (the nearest), while `top`
        // keeps the first one met (the outermost).
        if (c->overrideSorting) node.overriding = c;
        if (!node.top) node.top = c;
    }
    ui.drawChains.emplace(&t, node);
    return node;
}

}  // namespace

UiState& GetUiState(World& world) {
    return world.Slot<UiState>();
}

// The climb goes from leaf to root. A group with ignoreParentGroups still counts itself and then
// shuts out the groups above it, but canvases are followed to the root, since a disabled one at
// any height hides the object.
UiChain ResolveUiChain(const GameObject& object) {
    UiChain chain;
    bool groupsDone = false;
    Canvas* overriding = nullptr;
    Canvas* top = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (!groupsDone) {
            if (const auto* g = go.GetComponent<CanvasGroup>(); g && g->enabled()) {
                chain.alpha *= g->alpha;
                chain.interactable = chain.interactable && g->interactable;
                chain.blocksRaycasts = chain.blocksRaycasts && g->blocksRaycasts;
                groupsDone = g->ignoreParentGroups;
            }
        }
        if (auto* c = go.GetComponent<Canvas>()) {
            if (!c->enabled()) chain.visible = false;
            if (!overriding && c->overrideSorting) overriding = c;
            top = c;
        }
    }
    chain.canvas = overriding ? overriding : top;
    if (!chain.canvas) chain.visible = false;
    return chain;
}

GameObject* RaycastUi(World& world, Vec2 screenPoint) {
    UiState& ui = GetUiState(world);
    EnsureUiLayout(world);
    std::vector<Canvas*> order;
    for (Canvas* c : ui.canvases)
        if (c->isActiveAndEnabled() && c->isSortingCanvas()) order.push_back(c);
    // Front to back: the higher draw group first, and within one group the higher serial.
    std::sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
        if (a->drawGroup() != b->drawGroup()) return a->drawGroup() > b->drawGroup();
        return a->serial() > b->serial();
    });
    for (Canvas* c : order) {
        // Visit sees only this canvas and what lies below it, so disabled canvases and blocking
        // groups higher up have to come from the chain.
        const UiChain chain = ResolveUiChain(c->gameObject());
        if (!chain.visible) continue;
        c->PlaceOnScreen();
        if (GameObject* hit = Visit(c->transform(), *c, screenPoint, chain.blocksRaycasts)) return hit;
    }
    return nullptr;
}

void InstallUiRaycaster(World& world) {
    // The raycaster keeps a plain pointer, so the world must outlive its installation.
    World* w = &world;
    world.input().SetUiRaycaster([w](Vec2 p) { return RaycastUi(*w, p); });
    GetUiState(world).raycasterInstalled = true;
}

void EnsureUiLayout(World& world) {
    UiState& ui = GetUiState(world);
    if (ui.layoutFrame == world.time().frameCount) return;
    // Recorded before the rebuild, so a nested call during layout returns at once.
    ui.layoutFrame = world.time().frameCount;
    RebuildUiLayout(world);
}

// Does nothing when called from within a running pass. It leaves layoutFrame alone, so
// EnsureUiLayout may still run a pass later in the same frame.
void RebuildUiLayout(World& world) {
    UiState& ui = GetUiState(world);
    if (ui.layoutRunning) return;
    ui.layoutRunning = true;
    struct Entry {
        LayoutController* c;
        int depth;
    };
    std::vector<Entry> fitters, groups;
    for (LayoutController* c : ui.layouts) {
        if (!c->isActiveAndEnabled()) continue;
        (c->isFitter() ? fitters : groups).push_back({c, Depth(c->transform())});
    }
    // Fitters go deepest first, so an inner size is settled before an outer fitter runs; groups
    // then go from the outside in. Equal depths keep their order in `layouts`.
    std::stable_sort(fitters.begin(), fitters.end(),
                     [](const Entry& a, const Entry& b) { return a.depth > b.depth; });
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Entry& a, const Entry& b) { return a.depth < b.depth; });
    for (const Entry& e : fitters) e.c->ApplyLayout();
    for (const Entry& e : groups) e.c->ApplyLayout();
    ui.layoutRunning = false;
}

UiDrawContext BeginUiDraw(Component& drawable, DrawList& list) {
    World& world = drawable.world();
    UiState& ui = GetUiState(world);
    auto& cmds = list.MutableCommands();
    // Open clips hold indices into one particular list, so a different list needs a reset just as
    // a new frame does.
    if (ui.drawFrame != world.time().frameCount || ui.drawList != &list) {
        ui.drawFrame = world.time().frameCount;
        ui.drawList = &list;
        ui.drawCounter = 0;
        ui.clips.clear();
        ui.drawChains.clear();
        EnsureUiLayout(world);
        for (Canvas* c : ui.canvases) c->PlaceOnScreen();
    }

    UiDrawContext ctx;
    // Orders are whole numbers from 1, which leaves room for a pop between two drawables: if this
    // one is 5, the clips it ends pop at 4.5.
    ctx.order = ++ui.drawCounter;
    // Masks whose subtree is behind us end just before this drawable.
    while (!ui.clips.empty() && !IsSelfOrAncestor(ui.clips.back().owner, drawable.transform())) {
        const std::size_t i = ui.clips.back().popIndex;
        if (i < cmds.size() && cmds[i].kind == DrawKind::PopClip) cmds[i].order = ctx.order - 0.5f;
        ui.clips.pop_back();
    }
    if (!ui.clips.empty()) ctx.clip = ui.clips.back().rect;

    const UiState::ChainNode node = ChainNodeOf(ui, drawable.transform());
    Canvas* canvas = node.overriding ? node.overriding : node.top;
    // The context stays invisible here, yet the drawable has already taken its number and closed
    // the clips behind it.
    if (!canvas) return ctx;
    ctx.group = canvas->drawGroup();
    ctx.visible = node.visible;
    ctx.alpha = node.alpha;
    return ctx;
}

void PushUiClip(const Component& owner, DrawList& list, const UiDrawContext& ctx, Rect rect) {
    UiState& ui = GetUiState(owner.world());
    // Cutting against the enclosing clip means a nested mask can only narrow the visible area.
    const Rect r = Intersect(rect, ctx.clip);
    DrawCommand push;
    push.kind = DrawKind::PushClip;
    push.group = ctx.group;
    push.order = ctx.order;
    push.rect = r;
    list.Add(push);
    DrawCommand pop;
    pop.kind = DrawKind::PopClip;
    pop.group = ctx.group;
    // Moved to the end of the subtree once a drawable outside it shows up; the end of the
    // group otherwise.
    pop.order = std::numeric_limits<float>::max();
    pop.rect = r;
    list.Add(pop);
    // The pop was added last, so its index is size - 1; BeginUiDraw uses it to move the pop
    // forward.
    ui.clips.push_back({&owner.transform(), list.Commands().size() - 1, r});
}

Color WithAlpha(Color c, float alphaScale) {
    return {c.r, c.g, c.b, c.a * alphaScale};
}

// {0, 0, 10, 10} and {6, 4, 10, 10} give {6, 4, 4, 6}. Rectangles that don't overlap give a width
// or height of 0, never a negative one.
Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w);
    const float y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

float UiRotation(const Transform& t) {
    // From the turned up axis: a flip about y (mirrored art) is not a turn.
    const Vec3 up = t.rotation() * Vec3::Up();
    // Near-upright objects get exactly 0 instead of rounding noise. The test on up.y keeps
    // upside-down ones out, as their up.x is also near 0.
    if (std::fabs(up.x) < 1e-6f && up.y > 0) return 0;
    // A quarter turn counter-clockwise takes up to (-1, 0), and atan2(1, 0) gives 90 degrees.
    return std::atan2(-up.x, up.y) * kRad2Deg;
}

}  // namespace engine

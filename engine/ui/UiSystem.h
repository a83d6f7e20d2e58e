#pragma once
// Per-world state shared by the interface components: the sorting canvases, the interface
// raycaster, the layout pass and the per-frame draw bookkeeping (traversal counter, open clips).

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Backend.h"

namespace engine {

class World;
class GameObject;
class Component;
class Transform;
class Canvas;
class LayoutController;
class InputField;

// What the ancestors of an object say about it.
struct UiChain {
    Canvas* canvas = nullptr;  // the canvas that sorts it; nullptr: not in a canvas
    bool visible = true;       // no disabled canvas above it
    float alpha = 1;           // product of the canvas-group alphas
    bool interactable = true;  // every canvas group above allows interaction
    bool blocksRaycasts = true;
};
[[nodiscard]] UiChain ResolveUiChain(const GameObject& object);

// Where one interface drawable goes in this frame's list.
struct UiDrawContext {
    int group = 100;
    float order = 0;
    bool visible = false;  // false: in no canvas, or hidden by a canvas
    float alpha = 1;
    Rect clip{0, 0, kCanvasWidth, kCanvasHeight};  // the innermost open clip
};

struct UiState {
    std::vector<Canvas*> canvases;  // enabled sorting canvases
    std::uint64_t nextSerial = 0;
    bool raycasterInstalled = false;

    // Draw bookkeeping of the current frame.
    struct OpenClip {
        const Transform* owner = nullptr;
        std::size_t popIndex = 0;  // its PopClip command, moved to where the subtree ends
        Rect rect;
    };
    std::uint64_t drawFrame = ~0ull;
    const DrawList* drawList = nullptr;
    float drawCounter = 0;
    std::vector<OpenClip> clips;
    // What each object's ancestors say, worked out once per frame while drawing.
    struct ChainNode {
        Canvas* overriding = nullptr;  // nearest canvas at or above that sorts on its own
        Canvas* top = nullptr;         // outermost canvas
        bool visible = true;
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    std::unordered_map<const Transform*, ChainNode> drawChains;

    std::vector<LayoutController*> layouts;
    std::uint64_t layoutFrame = ~0ull;
    bool layoutRunning = false;

    // A scroll view turned the current press into a drag: the control under it must not click.
    bool pressTakenByScroll = false;
    InputField* focusedInput = nullptr;
};

[[nodiscard]] UiState& GetUiState(World& world);

// Interface raycaster: the top-most raycast-target graphic under a screen point, or nullptr.
[[nodiscard]] GameObject* RaycastUi(World& world, Vec2 screenPoint);
// Installs RaycastUi as the world input's interface raycaster (canvases do it when enabled).
void InstallUiRaycaster(World& world);

// Runs the layout groups and size fitters now.
void RebuildUiLayout(World& world);
// Runs them unless they ran this frame: the first interface drawable of a frame does it.
void EnsureUiLayout(World& world);

// Called by every interface drawable at the start of its Draw: places it in traversal order
// and ends the clips of masks whose subtree is behind it.
[[nodiscard]] UiDrawContext BeginUiDraw(Component& drawable, DrawList& list);
// Opens a clip for the subtree of `owner` (a mask) in the context's group.
void PushUiClip(const Component& owner, DrawList& list, const UiDrawContext& ctx, Rect rect);

// Tint, alpha and position helpers for the draw commands.
[[nodiscard]] Color WithAlpha(Color c, float alphaScale);
[[nodiscard]] Rect Intersect(Rect a, Rect b);
// Rotation about the view axis (degrees, counter-clockwise) of an interface object.
[[nodiscard]] float UiRotation(const Transform& t);

}  // namespace engine

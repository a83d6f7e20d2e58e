#pragma once
// Root of an interface layer. A canvas with no canvas above it covers the whole screen (the
// 720 x 1280 reference canvas) and draws its subtree in draw group 100 + sortingOrder; a canvas
// nested in another one lays out like any rectangle and only sorts on its own when
// overrideSorting is set. The first canvas to be enabled installs the interface raycaster.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Backend.h"

namespace engine {

inline constexpr int kUiDrawGroupBase = 100;
inline constexpr float kCanvasHalfWidth = kCanvasWidth * 0.5f;
inline constexpr float kCanvasHalfHeight = kCanvasHeight * 0.5f;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Component {
  public:
    int sortingOrder = 0;
    bool overrideSorting = false;
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;  // all draw as overlay
    float planeDistance = 100;  // kept for data; the interface always draws over the world

    // No canvas above this one.
    [[nodiscard]] bool isRootCanvas() const;
    // Sorts on its own: a root canvas or one that overrides sorting.
    [[nodiscard]] bool isSortingCanvas() const { return overrideSorting || isRootCanvas(); }
    [[nodiscard]] Canvas* rootCanvas();
    // Sorting order that applies to this canvas's graphics.
    [[nodiscard]] int effectiveSortingOrder() const;
    [[nodiscard]] int drawGroup() const { return kUiDrawGroupBase + effectiveSortingOrder(); }
    // Registration stamp: among equal sorting orders the later canvas is on top.
    [[nodiscard]] std::uint64_t serial() const { return serial_; }

    // A root canvas keeps its Transform at the screen centre with scale 1.
    void PlaceOnScreen();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Load(ComponentReader& reader) override;

  private:
    std::uint64_t serial_ = 0;
};

// Nearest canvas at or above the object; nullptr when the object is not in a canvas.
[[nodiscard]] Canvas* FindCanvas(const GameObject& object);
// The object's Canvas component when it is a root canvas, else nullptr.
[[nodiscard]] Canvas* ScreenRootCanvasOf(const GameObject& object);
// Screen rectangle of a root canvas, relative to its pivot (the screen centre).
[[nodiscard]] constexpr Rect ScreenLocalRect() {
    return {-kCanvasHalfWidth, -kCanvasHalfHeight, 2 * kCanvasHalfWidth, 2 * kCanvasHalfHeight};
}

}  // namespace engine

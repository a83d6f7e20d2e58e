#pragma once
// Base of everything the interface draws: colour, raycast target, and the alpha of the canvas
// groups above it. Graphics draw in hierarchy order inside their canvas's draw group.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    [[nodiscard]] RectTransform* rectTransform() const;
    // Screen rectangle; an object without a RectTransform is an empty rect at its pivot.
    [[nodiscard]] Rect worldRect() const;
    [[nodiscard]] Canvas* canvas() const;
    // True when the screen point hits this graphic (clips and groups are the raycaster's job).
    [[nodiscard]] virtual bool Raycast(Vec2 screenPoint) const;

    // Transition tint of a selectable and the fade of a toggle's check mark; kept apart from
    // `color`, which belongs to whoever styles the graphic.
    void CrossFadeColor(Color tint) { transitionTint_ = tint; }
    void CrossFadeAlpha(float alpha) { rendererAlpha_ = alpha; }
    [[nodiscard]] Color transitionTint() const { return transitionTint_; }
    [[nodiscard]] float rendererAlpha() const { return rendererAlpha_; }
    // Colour as drawn: colour x transition tint x renderer alpha x canvas-group alpha.
    [[nodiscard]] Color DrawColor(const UiDrawContext& ctx) const;

    void Draw(DrawList& list) final;
    [[nodiscard]] bool IsDrawable() const final { return true; }

  protected:
    // Emits the graphic's commands; called only when it is visible.
    virtual void Populate(DrawList& list, const UiDrawContext& ctx) = 0;
    void LoadGraphic(ComponentReader& reader);
    // A command of this graphic's layer slot, turn and colour over `rect`.
    [[nodiscard]] DrawCommand MakeCommand(DrawKind kind, const UiDrawContext& ctx, Rect rect, Color c) const;

  private:
    Color transitionTint_ = Color::White();
    float rendererAlpha_ = 1;
};

// A texture by data path, resolved through the world's resources once per path.
class UiTexture {
  public:
    [[nodiscard]] int Get(World& world, const std::string& path);

  private:
    std::string path_;
    int handle_ = -1;
    bool resolved_ = false;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
  public:
    std::string sprite;                  // texture path; empty draws a plain rectangle of `color`
    ImageType type = ImageType::Simple;  // Sliced and Tiled draw as Simple
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;  // clamped to 0..1 when drawn
    bool fillClockwise = true;
    bool preserveAspect = false;

    void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }
    // Sizes the rect to the sprite's texture size (needs a renderer; otherwise unchanged).
    void SetNativeSize();
    [[nodiscard]] int texture() { return texture_.Get(world(), sprite); }

    void Load(ComponentReader& reader) override;

  protected:
    void Populate(DrawList& list, const UiDrawContext& ctx) override;

  private:
    UiTexture texture_;
};

// A texture shown through a uv rectangle (scrolling backgrounds, render targets).
class RawImage final : public Graphic {
  public:
    std::string texture;
    Rect uvRect{0, 0, 1, 1};

    void Load(ComponentReader& reader) override;

  protected:
    void Populate(DrawList& list, const UiDrawContext& ctx) override;

  private:
    UiTexture handle_;
};

// The rect inside `r` with the aspect ratio w:h, centred (preserveAspect).
[[nodiscard]] Rect FitAspect(Rect r, float w, float h);

}  // namespace engine

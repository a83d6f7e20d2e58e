#pragma once
// Turns draw commands into SDL_Renderer geometry: every shape is triangles in window pixels,
// so rotation, uv sub-rectangles (flips, and offsets past 0..1 that repeat the texture),
// image fills and outlines all take one path.

#include <array>
#include <span>
#include <vector>

#include <SDL.h>

#include "engine/render/Backend.h"
#include "render/sdl/SdlBackend.h"

namespace render {

class SdlTextures;
class SdlText;

class SdlPainter {
  public:
    // Most repeats of a texture a single command draws; past that the uv is clamped.
    static constexpr int kMaxRepeats = 64;

    SdlPainter(SDL_Renderer* renderer, SdlTextures& textures, SdlText& text);

    // Clears the window (black bars) and the canvas; later draws are clipped to the canvas.
    void Begin(const Letterbox& box, int outputWidth, int outputHeight, engine::Color clear);
    // `cmd` is one of `list`'s commands; its text, fill and points are read from there.
    void Draw(const engine::DrawList& list, const engine::DrawCommand& cmd);
    void End();
    [[nodiscard]] const Letterbox& letterbox() const { return box_; }
    [[nodiscard]] SDL_Rect canvasRect() const { return canvas_; }

  private:
    // Four window-space corners in the order lower-left, lower-right, upper-right, upper-left.
    using Corners = std::array<SDL_FPoint, 4>;
    [[nodiscard]] SDL_FPoint ToWindow(engine::Vec2 canvasPoint) const;
    [[nodiscard]] Corners RectCorners(const engine::DrawCommand& cmd) const;
    // The patch [s0,s1] x [t0,t1] of the corners' bilinear square, uv mapped linearly.
    void Patch(const Corners& c, const engine::Rect& uv, bool textured, SDL_Color color, float s0, float s1,
               float t0, float t1, int subdivisions = 1);
    void Fan(const Corners& c, const engine::Rect& uv, SDL_Color color, const std::vector<SDL_FPoint>& ring);
    void Sprite(const engine::DrawCommand& cmd, const engine::ImageFill& fill);
    void RectShape(const engine::DrawCommand& cmd);
    void Circle(const engine::DrawCommand& cmd);
    void Polyline(const engine::DrawCommand& cmd, std::span<const engine::Vec2> points);
    void Quad(const engine::DrawCommand& cmd, std::span<const engine::Vec2> points);
    void Polygon(const engine::DrawCommand& cmd, std::span<const engine::Vec2> points);
    void Strip(const engine::DrawCommand& cmd, std::span<const engine::Vec2> points);
    void PushClip(const engine::Rect& rect);
    void PopClip();
    void ApplyClip();
    void Flush(SDL_Texture* texture);

    SDL_Renderer* renderer_;
    SdlTextures& textures_;
    SdlText& text_;
    Letterbox box_;
    SDL_Rect canvas_{};
    std::vector<SDL_Rect> clips_;
    std::vector<SDL_Vertex> vertices_;
};

// Point on the edge of the unit square centred at (0.5, 0.5) in the direction `degrees`.
[[nodiscard]] SDL_FPoint SquareEdgePoint(float degrees);
// The radial fill outline of the unit square: centre excluded, edge points from the start
// angle through the swept corners to the end. Empty when nothing is filled.
[[nodiscard]] std::vector<SDL_FPoint> RadialFillRing(float amount, int origin, bool clockwise);

}  // namespace render

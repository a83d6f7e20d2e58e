#pragma once
// The seam between the engine and a back end (SDL2 window or null). The engine builds one
// DrawList per frame in screen space; the back end draws it and reports platform events.
// Screen space is the 720 x 1280 reference canvas, origin at the lower left, y up; the back
// end letterboxes it into the window and maps pointer positions back into it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/PointList.h"

namespace engine {

inline constexpr float kCanvasWidth = 720.0f;
inline constexpr float kCanvasHeight = 1280.0f;

enum class PlatformEventKind {
    PointerDown,
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    TextInput,
    Pause,
    Resume,
    Quit
};

// Keys the game reads. Back is Escape on the desktop and the Android back key.
enum class Key { Unknown, Back, Enter, Backspace, Left, Right, Up, Down, Space, F12 };

struct PlatformEvent {
    PlatformEventKind kind = PlatformEventKind::PointerMove;
    Vec2 position;      // pointer events, screen space
    int pointerId = 0;  // 0 = mouse / first finger
    Key key = Key::Unknown;
    std::string text;  // TextInput, UTF-8
};

// Quad: four screen corners in `points` (lower-left, lower-right, upper-right, upper-left of
// the texture's uv rect), for ground decals seen through the tilted camera.
// Polygon: a filled convex outline in `points` (ground circles). Strip: a filled triangle
// strip, points alternating between two edges (ground rings).
enum class DrawKind : std::uint8_t {
    Sprite,
    Rect,
    Circle,
    Polyline,
    Quad,
    Text,
    PushClip,
    PopClip,
    Polygon,
    Strip
};
enum class TextAlignH : std::uint8_t { Left, Center, Right };
enum class TextAlignV : std::uint8_t { Top, Middle, Bottom };
enum class FillKind : std::uint8_t { None, Horizontal, Vertical, Radial360 };

// Text and its style; kept beside the command list since few commands are text.
struct DrawText {
    std::string text;  // UTF-8
    int fontSize = 28;
    bool bold = false;
    TextAlignH alignH = TextAlignH::Center;
    TextAlignV alignV = TextAlignV::Middle;
    bool wrap = true;
    Color outlineColor = Color::Clear();  // outline colour when a > 0
};

// Image fill of a Sprite (progress bars, cool-downs).
struct ImageFill {
    FillKind kind = FillKind::None;
    float amount = 1;
    bool clockwise = true;
    int origin =
        0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 bottom,1 right,2 top,3 left
};

// One primitive. Groups draw in ascending order: world sprites use group 0, interface layers
// 100 and up; within a group commands draw in ascending `order`, then in submission order.
// Kept small: a frame writes, sorts and reads thousands. Text, image fills and points live in
// the DrawList, reached through `side`, so a command sorts with them attached.
struct DrawCommand {
    static constexpr std::uint32_t kNoSide = 0xFFFFFFFFu;

    DrawKind kind = DrawKind::Rect;
    bool outline = false;  // Rect/Circle: outline of `lineWidth` instead of filled
    int group = 0;
    float order = 0;
    Rect rect;            // destination, screen space (Sprite, Rect, Circle bounds, Text box, clip)
    float rotation = 0;   // degrees counter-clockwise about rect centre
    Color color;          // tint or fill colour
    int texture = -1;     // back-end texture handle; -1 draws a plain shape
    Rect uv{0, 0, 1, 1};  // source rectangle in 0..1 texture space (lower-left origin)
    float lineWidth = 1;  // Polyline, outlines
    // Set by the DrawList: Text: its DrawText; Sprite: its ImageFill; point kinds: first point.
    std::uint32_t side = kNoSide;
    std::uint32_t pointCount = 0;
};
// A frame writes thousands: at this size they stay out of the way of the game's own data in the cache.
static_assert(sizeof(DrawCommand) <= 80);

// A frame's commands and their side entries. Clear keeps every capacity, so a steady frame
// allocates nothing.
class DrawList {
  public:
    void Clear() {
        commands_.clear();
        textsUsed_ = 0;
        fills_.clear();
        points_.clear();
    }
    // A plain command; a side reference it carries from elsewhere is dropped.
    DrawCommand& Add(const DrawCommand& cmd) {
        DrawCommand& added = commands_.emplace_back(cmd);
        added.side = DrawCommand::kNoSide;
        added.pointCount = 0;
        return added;
    }
    // `style` without its text, which is `text`.
    DrawCommand& AddText(const DrawCommand& cmd, std::string_view text, const DrawText& style);
    DrawCommand& AddFilled(const DrawCommand& cmd, const ImageFill& fill);
    // Polyline, Quad, Polygon, Strip.
    DrawCommand& AddPoints(const DrawCommand& cmd, std::span<const Vec2> points);

    [[nodiscard]] const std::vector<DrawCommand>& Commands() const { return commands_; }
    std::vector<DrawCommand>& MutableCommands() { return commands_; }
    // Side entries of a command of this list; an empty entry when it has none.
    [[nodiscard]] const DrawText& TextOf(const DrawCommand& cmd) const;
    [[nodiscard]] const ImageFill& FillOf(const DrawCommand& cmd) const;
    [[nodiscard]] std::span<const Vec2> PointsOf(const DrawCommand& cmd) const;

    Color clearColor{0.1f, 0.1f, 0.12f, 1};

  private:
    std::vector<DrawCommand> commands_;
    std::vector<DrawText> texts_;  // the first textsUsed_ are this frame's; the rest keep their buffers
    std::size_t textsUsed_ = 0;
    std::vector<ImageFill> fills_;
    std::vector<Vec2> points_;
};

struct TextureInfo {
    int width = 0;
    int height = 0;
};

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    // Texture by data-relative path ("Art/Towers/GuangFa.svg", ".png"); -1 when it cannot load
    // (the back end logs once per path). Repeated calls return the same handle.
    virtual int LoadTexture(std::string_view path) = 0;
    [[nodiscard]] virtual TextureInfo GetTextureInfo(int texture) const = 0;
    // Size in screen units of a single line of text.
    [[nodiscard]] virtual Vec2 MeasureText(std::string_view text, int fontSize, bool bold) = 0;
    virtual void PollEvents(std::vector<PlatformEvent>& out) = 0;
    virtual void Present(const DrawList& list) = 0;
    // Writes the last presented frame as PNG; false when it cannot.
    virtual bool SaveScreenshot(const std::string& pngPath) = 0;
    virtual void SetTextInputActive(bool) {}
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Clip by data-relative path ("Sounds/merge.wav"); -1 when it cannot load.
    virtual int LoadClip(std::string_view path) = 0;
    // Returns a voice id (>= 0) or -1.
    virtual int Play(int clip, float volume, bool loop, float pitch) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    [[nodiscard]] virtual bool IsPlaying(int voice) const = 0;
    virtual void PauseAll(bool paused) = 0;
    [[nodiscard]] virtual float ClipLength(int clip) const = 0;
};

}  // namespace engine

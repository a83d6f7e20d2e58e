#pragma once
// The desktop back end: a phone-shaped SDL2 window with the 720 x 1280 canvas letterboxed in
// it, drawing through SDL_Renderer, text through SDL2_ttf, images through SDL2_image and
// sound through SDL2_mixer. Pointer positions are mapped back into canvas space.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/Backend.h"

struct SDL_Window;
struct SDL_Renderer;

namespace render {

class SdlTextures;
class SdlText;
class SdlMixer;
class SdlPainter;

struct SdlOptions {
    std::string dataDir;  // texture and clip paths are relative to it
    std::string title = "Merge Defense";
    int windowWidth = 0;  // an exact size; 0: a portrait window fitted to the screen it opens on
    int windowHeight = 0;
    int rememberedWidth = 0;  // the last run's size, kept when it still fits the screen
    int rememberedHeight = 0;
    bool fullscreen = false;
    bool vsync = false;
    bool hidden = false;    // no visible window (tests, screenshots)
    bool software = false;  // skip the accelerated renderer
    bool audio = true;      // false: run silent without trying the device
    std::string iconPath;   // the window's icon (PNG); empty: none
};

// Where the canvas sits in a window of some size: uniform scale, centred, black bars.
struct Letterbox {
    float offsetX = 0;
    float offsetY = 0;
    float scale = 1;
    static Letterbox Fit(float width, float height);
    // Canvas (y up) to window (y down) and back.
    [[nodiscard]] float ToWindowX(float x) const { return offsetX + x * scale; }
    [[nodiscard]] float ToWindowY(float y) const { return offsetY + (engine::kCanvasHeight - y) * scale; }
    [[nodiscard]] engine::Vec2 ToCanvas(float wx, float wy) const;
    [[nodiscard]] bool InsideCanvas(engine::Vec2 canvasPoint) const;
};

class SdlBackend final : public engine::RenderBackend, public engine::AudioBackend {
  public:
    // Opens the window and renderer; nullptr with `error` set when video cannot start.
    static std::unique_ptr<SdlBackend> Create(const SdlOptions& options, std::string* error = nullptr);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // RenderBackend
    int LoadTexture(std::string_view path) override;
    [[nodiscard]] engine::TextureInfo GetTextureInfo(int texture) const override;
    [[nodiscard]] engine::Vec2 MeasureText(std::string_view text, int fontSize, bool bold) override;
    void PollEvents(std::vector<engine::PlatformEvent>& out) override;
    void Present(const engine::DrawList& list) override;
    bool SaveScreenshot(const std::string& pngPath) override;
    void SetTextInputActive(bool active) override;

    // AudioBackend
    int LoadClip(std::string_view path) override;
    int Play(int clip, float volume, bool loop, float pitch) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    [[nodiscard]] bool IsPlaying(int voice) const override;
    void PauseAll(bool paused) override;
    [[nodiscard]] float ClipLength(int clip) const override;

    [[nodiscard]] bool audioOpen() const;
    [[nodiscard]] const char* rendererName() const { return rendererName_.c_str(); }
    [[nodiscard]] Letterbox windowLetterbox() const;
    // Minimised or out of focus: the game waits instead of playing on unseen.
    [[nodiscard]] bool suspended() const { return paused_; }
    [[nodiscard]] bool fullscreen() const;
    void SetFullscreen(bool on);
    // The window's size in windowed mode (what to remember for the next start).
    [[nodiscard]] std::pair<int, int> windowedSize() const;

    // A portrait 9:16 window as tall as fits in a usable area of `areaW` x `areaH` (room left
    // for the title bar), at most the 540 x 960 default; a remembered size is kept when it fits.
    [[nodiscard]] static std::pair<int, int> FitWindow(int areaW, int areaH, int wantW = 0, int wantH = 0);

  private:
    SdlBackend() = default;
    void Draw(const engine::DrawList& list);
    void HandleWindowEvent(int windowEvent, std::vector<engine::PlatformEvent>& out);
    void Pointer(engine::PlatformEventKind kind, int pointerId, float wx, float wy,
                 std::vector<engine::PlatformEvent>& out);
    int FingerPointer(long long fingerId, bool create);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string rendererName_;
    std::unique_ptr<SdlTextures> textures_;
    std::unique_ptr<SdlText> text_;
    std::unique_ptr<SdlPainter> painter_;
    std::unique_ptr<SdlMixer> mixer_;
    engine::DrawList lastList_;  // redrawn for screenshots
    bool mouseDown_ = false;
    std::unordered_map<long long, int> fingers_;  // finger id -> pointer id
    std::vector<int> pressedPointers_;            // pointers whose press reached the canvas
    bool paused_ = false;
    bool quitSent_ = false;
    bool textInput_ = false;
    int windowedW_ = 0;
    int windowedH_ = 0;
};

}  // namespace render

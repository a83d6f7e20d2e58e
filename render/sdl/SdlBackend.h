#pragma once
// The desktop back end: a phone-shaped SDL2 window with the 720 x 1280 canvas letterboxed in
// it, drawing through SDL_Renderer, text through SDL2_ttf, images through SDL2_image and
// sound through SDL2_mixer. Pointer positions are mapped back into canvas space.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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
    std::string dataDir;      // texture and clip paths are relative to it
    std::string iconSetPath;  // icons.json of the emoji set; empty: looked up beside the data folder
    std::string title = "Merge Defense";
    int windowWidth = 540;
    int windowHeight = 960;
    bool vsync = false;
    bool hidden = false;    // no visible window (tests, screenshots)
    bool software = false;  // skip the accelerated renderer
    bool audio = true;      // false: run silent without trying the device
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
};

}  // namespace render

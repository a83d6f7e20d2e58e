#pragma once
// Renderer that draws nothing, so the whole game runs headless: texture handles are handed out
// per path without loading anything, text is measured by a fixed per-character estimate, and
// each presented list is kept for tests to inspect.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Backend.h"
#include "render/null/Utf8.h"

namespace render {

class NullRenderer final : public engine::RenderBackend {
  public:
    static constexpr int kTextureSize = 64;
    static constexpr float kLineHeightFactor = 1.15f;  // line height over font size

    int LoadTexture(std::string_view path) override;
    [[nodiscard]] engine::TextureInfo GetTextureInfo(int texture) const override;
    [[nodiscard]] engine::Vec2 MeasureText(std::string_view text, int fontSize, bool bold) override;
    void PollEvents(std::vector<engine::PlatformEvent>& out) override;
    void Present(const engine::DrawList& list) override;
    bool SaveScreenshot(const std::string& pngPath) override;
    void SetTextInputActive(bool active) override { textInputActive_ = active; }

    [[nodiscard]] std::uint64_t frameCount() const { return frames_; }
    [[nodiscard]] const engine::DrawList& lastList() const { return last_; }
    [[nodiscard]] bool textInputActive() const { return textInputActive_; }
    // The path a handle was given for; empty for an unknown handle.
    [[nodiscard]] std::string_view TexturePath(int texture) const;

  private:
    std::unordered_map<std::string, int> handles_;
    std::vector<std::string> paths_;
    std::uint64_t frames_ = 0;
    engine::DrawList last_;
    bool textInputActive_ = false;
};

}  // namespace render

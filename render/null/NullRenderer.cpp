/*
 * Answers the renderer's calls from memory, without a window or any file access. LoadTexture
 * numbers paths in order of first use, and the texture queries check a handle against that list.
 * Present counts frames and keeps a copy of the latest list.
 */
#include "render/null/NullRenderer.h"

#include "platform/Log.h"

namespace render {

int NullRenderer::LoadTexture(std::string_view path) {
    if (path.empty()) {
        platform::LogError("NullRenderer: texture with an empty path");
        return -1;
    }
    const std::string key(path);
    if (auto it = handles_.find(key); it != handles_.end()) return it->second;
    // The handle is the index the path is about to take in paths_, so entries must not be removed
    // or reordered.
    const int handle = static_cast<int>(paths_.size());
    paths_.push_back(key);
    handles_.emplace(key, handle);
    return handle;
}

engine::TextureInfo NullRenderer::GetTextureInfo(int texture) const {
    if (texture < 0 || texture >= static_cast<int>(paths_.size())) return {};
    return {kTextureSize, kTextureSize};
}

std::string_view NullRenderer::TexturePath(int texture) const {
    if (texture < 0 || texture >= static_cast<int>(paths_.size())) return {};
    return paths_[static_cast<std::size_t>(texture)];
}

engine::Vec2 NullRenderer::MeasureText(std::string_view text, int fontSize, bool /*bold*/) {
    if (fontSize <= 0) return {};
    // "abc" at size 20 measures 3 x 11 = 33 wide and 23 high. Line breaks add neither width nor
    // height.
    return {EstimateTextWidth(text, fontSize), static_cast<float>(fontSize) * kLineHeightFactor};
}

void NullRenderer::PollEvents(std::vector<engine::PlatformEvent>& /*out*/) {}

void NullRenderer::Present(const engine::DrawList& list) {
    ++frames_;
    last_ = list;
}

bool NullRenderer::SaveScreenshot(const std::string& pngPath) {
    platform::LogError("NullRenderer: cannot write screenshot " + pngPath + ": headless mode draws nothing");
    return false;
}

}  // namespace render

#pragma once
// Textures by data-relative path: PNG (and anything else SDL2_image reads) and SVG rasterised at
// a fixed size. Failures are logged once per path.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Backend.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace render {

class SdlTextures {
  public:
    // Longest side of a rasterised SVG, in pixels.
    static constexpr int kSvgSize = 256;

    SdlTextures(SDL_Renderer* renderer, std::string dataDir);
    ~SdlTextures();
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    int Load(std::string_view path);
    [[nodiscard]] SDL_Texture* Get(int handle) const;
    [[nodiscard]] engine::TextureInfo Info(int handle) const;

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    SDL_Surface* LoadSurface(const std::string& path, std::string& error);

    SDL_Renderer* renderer_;
    std::string dataDir_;
    std::unordered_map<std::string, int> handles_;  // -1 remembers a failed path
    std::vector<Entry> entries_;
};

// True when a data-relative path stays inside the data folder (no root, no "..", no ':').
[[nodiscard]] bool IsSafeDataPath(std::string_view path);

}  // namespace render

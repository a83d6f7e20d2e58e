#pragma once
// Textures by data-relative path: PNG (and anything else SDL2_image reads), SVG rasterised at
// a fixed size, and "icon:<name>" from the emoji icon set. Failures are logged once per path.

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

class IconSet;

class SdlTextures {
  public:
    // Longest side of a rasterised SVG or icon, in pixels.
    static constexpr int kSvgSize = 256;

    SdlTextures(SDL_Renderer* renderer, std::string dataDir, std::string iconSetPath);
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
    SDL_Surface* LoadIcon(std::string_view name, std::string& error);

    SDL_Renderer* renderer_;
    std::string dataDir_;
    std::string iconSetPath_;
    std::unique_ptr<IconSet> icons_;
    bool iconsTried_ = false;
    std::unordered_map<std::string, int> handles_;  // -1 remembers a failed path
    std::vector<Entry> entries_;
};

// The emoji icon set, read once: icon name -> SVG document text.
class IconSet {
  public:
    // False (with `error`) when the file is missing or not an icon set.
    bool Load(const std::string& path, std::string& error);
    // A standalone SVG document for the icon or alias; empty when unknown.
    [[nodiscard]] std::string Svg(std::string_view name) const;
    [[nodiscard]] std::size_t size() const { return icons_.size(); }

  private:
    struct Icon {
        std::string body;
        int width = 32;
        int height = 32;
    };
    struct Alias {
        std::string parent;
        bool hFlip = false;
        bool vFlip = false;
    };
    std::unordered_map<std::string, Icon> icons_;
    std::unordered_map<std::string, Alias> aliases_;
};

// The icon set's file beside a data folder:
// <data>/../node_modules/@iconify-json/fluent-emoji-flat/icons.json.
[[nodiscard]] std::string DefaultIconSetPath(const std::string& dataDir);
// True when a data-relative path stays inside the data folder (no root, no "..", no ':').
[[nodiscard]] bool IsSafeDataPath(std::string_view path);

}  // namespace render

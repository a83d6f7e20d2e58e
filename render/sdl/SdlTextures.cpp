#include "render/sdl/SdlTextures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace render {

namespace {

constexpr std::string_view kSvgParseError = "Couldn't parse SVG image";  // SDL_image's own text

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), s.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Rasterises SVG text from `rw` with its longest side at `size` pixels, keeping its aspect.
// Small icons are drawn at `size` at least; full-screen art keeps its own, larger size so
// backgrounds and doors stay sharp.
// Apart, so the leak checker can tell SDL_image's own leak of a file that does not parse
// (tests/lsan.supp) from anything of ours. SDL_image keeps no frame pointers: a stack taken
// inside it skips its caller and shows the caller's caller, hence two frames.
[[gnu::noinline]] SDL_Surface* CallSdlImageSvgLoader(SDL_RWops* rw) {
    SDL_Surface* surface = IMG_LoadSVG_RW(rw);
    // Not a tail call: this frame must stay on the stack.
    asm volatile("" ::: "memory");
    return surface;
}

[[gnu::noinline]] SDL_Surface* ParseSvgWithSdlImage(SDL_RWops* rw) {
    SDL_Surface* surface = CallSdlImageSvgLoader(rw);
    asm volatile("" ::: "memory");
    return surface;
}

SDL_Surface* RasteriseSvg(SDL_RWops* rw, int size) {
    constexpr int kMaxSvgSize = 1280;
    int w = size, h = 0;
    if (SDL_Surface* natural = ParseSvgWithSdlImage(rw)) {
        const int longest = std::clamp(std::max(natural->w, natural->h), size, kMaxSvgSize);
        if (natural->h > natural->w) {
            w = 0;
            h = longest;
        } else {
            w = longest;
        }
        SDL_FreeSurface(natural);
    } else if (std::string_view(IMG_GetError()) == kSvgParseError) {
        // Text that does not parse will not parse sized either, and each failed parse leaks
        // the loader's half-built image. Other failures (too large to rasterise) retry sized.
        return nullptr;
    }
    if (SDL_RWseek(rw, 0, RW_SEEK_SET) < 0) return nullptr;
    return IMG_LoadSizedSVG_RW(rw, w, h);
}

}  // namespace

bool IsSafeDataPath(std::string_view path) {
    // Files are opened here, so drive letters and schemes are refused as well.
    return platform::IsSafeRelativePath(path) && path.find(':') == std::string_view::npos;
}

SdlTextures::SdlTextures(SDL_Renderer* renderer, std::string dataDir)
    : renderer_(renderer), dataDir_(std::move(dataDir)) {}

SdlTextures::~SdlTextures() {
    for (Entry& e : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

SDL_Surface* SdlTextures::LoadSurface(const std::string& path, std::string& error) {
    if (!IsSafeDataPath(path)) {
        error = "path outside the data folder";
        return nullptr;
    }
    const std::string full = dataDir_.empty() ? path : dataDir_ + "/" + path;
    SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
    if (!rw) {
        error = "cannot open " + full;
        return nullptr;
    }
    SDL_Surface* surface = EndsWithNoCase(path, ".svg") ? RasteriseSvg(rw, kSvgSize) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!surface) error = IMG_GetError();
    return surface;
}

int SdlTextures::Load(std::string_view path) {
    const std::string key(path);
    if (auto it = handles_.find(key); it != handles_.end()) return it->second;
    std::string error;
    SDL_Surface* surface = LoadSurface(key, error);
    SDL_Texture* texture = nullptr;
    if (surface) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        if (!texture) error = SDL_GetError();
    }
    if (!texture) {
        if (surface) SDL_FreeSurface(surface);
        platform::LogError("SdlBackend: cannot load texture \"" + key + "\": " + error);
        handles_.emplace(key, -1);
        return -1;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const int handle = static_cast<int>(entries_.size());
    entries_.push_back({texture, surface->w, surface->h});
    SDL_FreeSurface(surface);
    handles_.emplace(key, handle);
    return handle;
}

SDL_Texture* SdlTextures::Get(int handle) const {
    if (handle < 0 || handle >= static_cast<int>(entries_.size())) return nullptr;
    return entries_[static_cast<std::size_t>(handle)].texture;
}

engine::TextureInfo SdlTextures::Info(int handle) const {
    if (handle < 0 || handle >= static_cast<int>(entries_.size())) return {};
    const Entry& e = entries_[static_cast<std::size_t>(handle)];
    return {e.width, e.height};
}

}  // namespace render

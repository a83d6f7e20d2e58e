#pragma once
// Text through SDL2_ttf: DejaVu Sans for Latin text, WenQuanYi Micro Hei for any text with
// glyphs DejaVu lacks (Chinese). Lines are broken to the box (between words, or anywhere in
// CJK), rendered once in white and cached; colour and alpha are applied when drawn.

#include <list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/Backend.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace render {

struct Letterbox;

struct FontFiles {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string cjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    // The files fontconfig picks for our faces (DejaVu Sans, its bold, a Chinese face), keeping
    // the Debian paths above for any face it cannot answer.
    [[nodiscard]] static FontFiles FromSystem();
};

class SdlText {
  public:
    static constexpr std::size_t kMaxCachedTexts = 384;
    static constexpr long long kMaxCachedPixels = 24LL << 20;

    SdlText(SDL_Renderer* renderer, FontFiles files = FontFiles::FromSystem());
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    // Widest line and total height in canvas units (font size taken as pixels).
    [[nodiscard]] engine::Vec2 Measure(std::string_view text, int fontSize, bool bold);
    void Draw(const engine::DrawCommand& cmd, const engine::DrawText& text, const Letterbox& box);
    // Breaks `text` into lines no wider than `maxWidth` pixels at `px` (0: only at newlines).
    [[nodiscard]] std::vector<std::string> Layout(std::string_view text, int px, bool bold, float maxWidth);
    [[nodiscard]] bool available() const { return available_; }
    [[nodiscard]] std::size_t cachedTexts() const { return lru_.size(); }

  private:
    enum class Face { Regular, Bold, Cjk, CjkBold };
    struct Rendered {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int width = 0;  // whole texture, padding included
        int height = 0;
        int pad = 0;  // outline thickness around the content
    };
    using Lru = std::list<std::pair<std::string, Rendered>>;

    [[nodiscard]] Face FaceFor(std::string_view text, bool bold);
    TTF_Font* Font(Face face, int px, int outline);
    [[nodiscard]] int LineWidth(TTF_Font* font, const std::string& line) const;
    const Rendered* Render(const engine::DrawText& text, int px, float wrapWidth, int outlinePx);
    SDL_Surface* Compose(Face face, int px, int outline, const std::vector<std::string>& lines,
                         engine::TextAlignH align, int contentWidth);
    void Evict();

    SDL_Renderer* renderer_;
    FontFiles files_;
    bool available_ = false;
    bool warned_ = false;
    std::map<std::tuple<int, int, int>, TTF_Font*> fonts_;
    Lru lru_;
    std::unordered_map<std::string, Lru::iterator> index_;
    long long cachedPixels_ = 0;
};

}  // namespace render

/*
 * Turns text commands into tinted textures on an SDL renderer, and answers how wide and tall text
 * will be. A draw scales the font size to window pixels, then looks for a finished texture under a
 * key of text, size and layout; on a miss it picks a face, breaks the lines, composes them in
 * white on a surface and uploads that. Fonts and textures live in two separate caches owned by the
 * object, each with its own limit. When no font can be used, nothing is drawn, but layout and
 * measuring carry on with estimated widths.
 */
#include "render/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/Log.h"
#include "render/null/Utf8.h"
#include "render/sdl/SdlBackend.h"

namespace render {

namespace {

// Applied in Draw as well as in Font, so the cache key and the outline thickness are worked out
// from the size that is really opened.
constexpr int kMaxFontPx = 400;
constexpr std::size_t kMaxOpenFonts = 48;

// The error_code overload reports a missing or unreadable path as false instead of throwing.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Clamping comes before the scaling, so out-of-range colours saturate instead of wrapping in the
// cast: 1.2 gives 255, and 0.5 gives 127.5, which rounds to 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A unit the line breaker keeps whole: a run of spaces, a word, or one wide character.
struct Unit {
    // A view into the string given to SplitUnits, which must outlive the units.
    std::string_view text;
    bool space = false;
};

// Cuts the text without losing anything: the units joined in order give the input back. "ab  cd"
// becomes "ab", "  " and "cd", while a wide character stands alone, so a line may break on either
// side of it.
std::vector<Unit> SplitUnits(std::string_view s) {
    std::vector<Unit> units;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t start = i;
        const char32_t cp = NextCodePoint(s, i);
        if (cp == ' ' || cp == '\t') {
            while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
            units.push_back({s.substr(start, i - start), true});
            continue;
        }
        if (IsWideCodePoint(cp)) {
            units.push_back({s.substr(start, i - start), false});
            continue;
        }
        while (i < s.size()) {
            // Decodes ahead on a copy of the index; i moves only once the code point belongs to
            // the word, so a blank or wide character that ends it is left to start the next unit.
            std::size_t next = i;
            const char32_t c = NextCodePoint(s, next);
            if (c == ' ' || c == '\t' || IsWideCodePoint(c)) break;
            i = next;
        }
        units.push_back({s.substr(start, i - start), false});
    }
    return units;
}

void TrimRight(std::string& s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
}

// The file fontconfig matches for `pattern`, when the match is the family asked for.
std::string MatchFont(FcConfig* config, const char* pattern, const char* family) {
    FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (want == nullptr) return {};
    // FcFontMatch expects a pattern that has been through both substitutions, the configuration's
    // rules first and then the defaults.
    FcConfigSubstitute(config, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, want, &result);
    std::string file;
    FcChar8* path = nullptr;
    FcChar8* name = nullptr;
    // Fontconfig answers with its nearest font even when the family is not installed, so the
    // family name is compared and a substitute yields an empty string. The path belongs to the
    // matched pattern and has to be copied before that pattern is destroyed.
    if (found && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch &&
        FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch &&
        std::string_view(reinterpret_cast<const char*>(name)) == family)
        file = reinterpret_cast<const char*>(path);
    if (found) FcPatternDestroy(found);
    FcPatternDestroy(want);
    return file;
}

}  // namespace

FontFiles FontFiles::FromSystem() {
    FontFiles files;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) return files;
    // An empty match leaves the slot alone, so each face falls back to its default path
    // independently of the others.
    const auto pick = [config](std::string& slot, const char* pattern, const char* family) {
        if (std::string file = MatchFont(config, pattern, family); !file.empty()) slot = std::move(file);
    };
    pick(files.regular, "DejaVu Sans", "DejaVu Sans");
    pick(files.bold, "DejaVu Sans:bold", "DejaVu Sans");
    pick(files.cjk, "WenQuanYi Micro Hei", "WenQuanYi Micro Hei");
    FcConfigDestroy(config);
    return files;
}

// Failure here is not fatal: available_ stays false, which makes Draw return at once and the
// layout code estimate widths.
SdlText::SdlText(SDL_Renderer* renderer, FontFiles files) : renderer_(renderer), files_(std::move(files)) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        platform::LogError(std::string("SdlBackend: SDL_ttf cannot start: ") + TTF_GetError());
        return;
    }
    // Either family stands in for the other, so one installed font is enough to show text.
    const bool latin = FileExists(files_.regular);
    const bool cjk = FileExists(files_.cjk);
    if (!latin && cjk) files_.regular = files_.bold = files_.cjk;
    // Bold sharing the regular file is also the signal by which Font knows to thicken the glyphs
    // itself.
    if (latin && !FileExists(files_.bold)) files_.bold = files_.regular;
    if (!cjk && latin) files_.cjk = files_.regular;
    available_ = latin || cjk;
    if (!available_)
        platform::LogError("SdlBackend: no font found (" + files_.regular + ", " + files_.cjk +
                           "); text is not drawn");
}

// The renderer must still exist at this point, because its textures are destroyed here. Fonts are
// closed before SDL_ttf shuts down.
SdlText::~SdlText() {
    for (auto& [key, r] : lru_) {
        if (r.fill) SDL_DestroyTexture(r.fill);
        if (r.outline) SDL_DestroyTexture(r.outline);
    }
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (TTF_WasInit() > 0) TTF_Quit();
}

// Opens a font once per face, size and outline; the outline is part of the key because SDL_ttf
// keeps it as state on the font. The map owns the result, and a later call that opens another font
// may close it when the map is full, so callers must not store the pointer. Returns null if the
// file cannot be opened.
TTF_Font* SdlText::Font(Face face, int px, int outline) {
    px = std::clamp(px, 1, kMaxFontPx);
    const auto key = std::make_tuple(static_cast<int>(face), px, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (fonts_.size() >= kMaxOpenFonts) {
        // Sizes come and go with best-fit text; starting over is cheaper than tracking use.
        for (auto& [k, f] : fonts_) TTF_CloseFont(f);
        fonts_.clear();
    }
    const std::string& file = face == Face::Regular ? files_.regular
                              : face == Face::Bold  ? files_.bold
                                                    : files_.cjk;
    TTF_Font* font = TTF_OpenFont(file.c_str(), px);
    if (!font) {
        if (!warned_) platform::LogError("SdlBackend: cannot open font " + file + ": " + TTF_GetError());
        warned_ = true;
        return nullptr;
    }
    // CjkBold has no file of its own, and Bold may have been given the regular one; in both cases
    // SDL_ttf synthesises the weight.
    if (face == Face::CjkBold || (face == Face::Bold && file == files_.regular))
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_.emplace(key, font);
    return font;
}

// Chooses one face for the whole text, so a single character outside the regular font moves every
// line to the CJK face. Plain ASCII is settled without opening a font.
SdlText::Face SdlText::FaceFor(std::string_view text, bool bold) {
    const Face latin = bold ? Face::Bold : Face::Regular;
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return latin;
    // Which glyphs a font has does not depend on its size, so one small probe serves every text
    // size. If it cannot be opened, any non-ASCII text goes to the CJK face.
    TTF_Font* probe = Font(Face::Regular, 16, 0);
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = NextCodePoint(text, i);
        if (cp < 0x80 || cp == '\n') continue;
        if (!probe || IsWideCodePoint(cp) || !TTF_GlyphIsProvided32(probe, static_cast<Uint32>(cp)))
            return bold ? Face::CjkBold : Face::Cjk;
    }
    return latin;
}

int SdlText::LineWidth(TTF_Font* font, const std::string& line) const {
    int w = 0, h = 0;
    if (line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Returns at least one line, even for empty text, and a final newline adds an empty one: "a\n"
// gives "a" and "". Widths come from the same face and size that Render uses, so the breaks agree
// with what is drawn.
std::vector<std::string> SdlText::Layout(std::string_view text, int px, bool bold, float maxWidth) {
    std::vector<std::string> lines;
    TTF_Font* font = available_ ? Font(FaceFor(text, bold), px, 0) : nullptr;
    const auto width = [&](const std::string& s) {
        return font ? static_cast<float>(LineWidth(font, s)) : EstimateTextWidth(s, px);
    };
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view para = text.substr(start, end - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        start = end + 1;
        if (maxWidth <= 0) {
            lines.emplace_back(para);
            continue;
        }
        std::string line;
        bool wrapped = false;  // a wrapped line drops its leading blanks
        // Ends the current line without its trailing blanks; a line of nothing but blanks is
        // dropped instead of being stored.
        const auto breakLine = [&] {
            TrimRight(line);
            if (!line.empty()) lines.push_back(std::move(line));
            line.clear();
            wrapped = true;
        };
        for (const Unit& u : SplitUnits(para)) {
            const std::string unit(u.text);
            // Blanks that open a paragraph are kept as indentation; only those following an
            // automatic break are skipped.
            if (u.space && line.empty() && wrapped) continue;
            // The joined string is measured, not the sum of its parts, so kerning counts. With a
            // limit of 100, "hello" at 40 and a space at 5 fit, but adding "world" at 60 makes
            // about 105, so "hello" is stored and "world" starts the next line.
            if (std::string candidate = line + unit; width(candidate) <= maxWidth) {
                line = std::move(candidate);
                continue;
            }
            if (!line.empty()) breakLine();
            if (u.space) continue;
            if (width(unit) <= maxWidth) {
                line = unit;
                continue;
            }
            // A word wider than the box: break it between characters.
            for (std::size_t i = 0; i < u.text.size();) {
                const std::size_t from = i;
                NextCodePoint(u.text, i);
                const std::string glyph(u.text.substr(from, i - from));
                // An empty line accepts its first character even if that alone is too wide, so no
                // empty lines arise here. With 10 px characters and a limit of 35, seven of them
                // split into 3, 3 and 1, and the last piece stays open for the units that follow.
                if (!line.empty() && width(line + glyph) > maxWidth) breakLine();
                line += glyph;
            }
        }
        // Stored even when empty, so a blank paragraph keeps its row.
        TrimRight(line);
        lines.push_back(std::move(line));
        if (end == text.size()) break;
    }
    return lines;
}

engine::Vec2 SdlText::Measure(std::string_view text, int fontSize, bool bold) {
    if (fontSize <= 0) return {};
    TTF_Font* font = available_ ? Font(FaceFor(text, bold), fontSize, 0) : nullptr;
    const std::vector<std::string> lines = Layout(text, fontSize, bold, 0);
    float w = 0;
    for (const std::string& line : lines)
        w = std::max(w, font ? static_cast<float>(LineWidth(font, line)) : EstimateTextWidth(line, fontSize));
    const float lineHeight =
        font ? static_cast<float>(TTF_FontLineSkip(font)) : static_cast<float>(fontSize) * 1.15f;
    return {w, lineHeight * static_cast<float>(std::max<std::size_t>(1, lines.size()))};
}

// Draws the lines in white, one row each, on a transparent surface that the caller must free. With
// an outline the surface grows by its thickness on every side: two lines with a 20 px skip and an
// outline of 2 are 44 high.
SDL_Surface* SdlText::Compose(Face face, int px, int outline, const std::vector<std::string>& lines,
                              engine::TextAlignH align, int contentWidth) {
    TTF_Font* font = Font(face, px, outline);
    TTF_Font* metrics = Font(face, px, 0);
    if (!font || !metrics) return nullptr;
    const int skip = TTF_FontLineSkip(metrics);
    const int height = std::max(1, skip * static_cast<int>(lines.size()) + 2 * outline);
    const int width = std::max(1, contentWidth + 2 * outline);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, lines[i].c_str(), white);
        if (!line) continue;
        // Measured with the plain font even in the outline pass, so both passes place a line at
        // the same x. The outlined glyph image brings its own margin, which is why x needs no
        // extra offset.
        const int lineWidth = LineWidth(metrics, lines[i]);
        int x = 0;
        if (align == engine::TextAlignH::Center) x = (contentWidth - lineWidth) / 2;
        if (align == engine::TextAlignH::Right) x = contentWidth - lineWidth;
        // Lines never overlap, so a plain copy keeps the glyphs' own alpha.
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        SDL_Rect dst{x, static_cast<int>(i) * skip, line->w, line->h};
        SDL_BlitSurface(line, nullptr, out, &dst);
        SDL_FreeSurface(line);
    }
    return out;
}

// Returns a cached entry, or builds one; null means nothing to show or a failure, and neither is
// cached. The cache owns the result, so it is to be used before the next call, which may evict it.
const SdlText::Rendered* SdlText::Render(const engine::DrawText& text, int px, float wrapWidth,
                                         int outlinePx) {
    // The key holds whatever changes the pixels or their layout. Colours are left out, so texts
    // that differ only in colour share one texture.
    std::string key = text.text;
    key += '\x1f';
    key += std::to_string(px) + '/' + (text.bold ? 'b' : 'r') + '/' + std::to_string(outlinePx) + '/' +
           std::to_string(static_cast<int>(text.alignH)) + '/' + std::to_string(static_cast<int>(wrapWidth));
    if (auto it = index_.find(key); it != index_.end()) {
        // Moves the hit to the front as most recently used. Splicing keeps list iterators valid,
        // so index_ needs no update.
        lru_.splice(lru_.begin(), lru_, it->second);
        return &it->second->second;
    }
    const Face face = FaceFor(text.text, text.bold);
    TTF_Font* metrics = Font(face, px, 0);
    if (!metrics) return nullptr;
    const std::vector<std::string> lines = Layout(text.text, px, text.bold, wrapWidth);
    int contentWidth = 0;
    for (const std::string& line : lines) contentWidth = std::max(contentWidth, LineWidth(metrics, line));
    if (contentWidth == 0) return nullptr;

    Rendered r;
    r.pad = outlinePx;
    SDL_Surface* fill = Compose(face, px, 0, lines, text.alignH, contentWidth);
    if (!fill) return nullptr;
    r.width = contentWidth + 2 * outlinePx;
    r.height = fill->h + 2 * outlinePx;
    if (outlinePx > 0) {
        // The fill surface is centred on the outline's padded one.
        SDL_Surface* padded =
            SDL_CreateRGBSurfaceWithFormat(0, r.width, r.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (padded) {
            SDL_FillRect(padded, nullptr, 0);
            // Blending onto the cleared surface would multiply the white by its alpha and darken
            // the soft edges; a plain copy keeps them white.
            SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_NONE);
            SDL_Rect dst{outlinePx, outlinePx, fill->w, fill->h};
            SDL_BlitSurface(fill, nullptr, padded, &dst);
            SDL_FreeSurface(fill);
            fill = padded;
        }
        if (SDL_Surface* outline = Compose(face, px, outlinePx, lines, text.alignH, contentWidth)) {
            r.outline = SDL_CreateTextureFromSurface(renderer_, outline);
            SDL_FreeSurface(outline);
        }
    }
    r.fill = SDL_CreateTextureFromSurface(renderer_, fill);
    SDL_FreeSurface(fill);
    if (!r.fill) {
        if (r.outline) SDL_DestroyTexture(r.outline);
        return nullptr;
    }
    for (SDL_Texture* t : {r.fill, r.outline}) {
        if (!t) continue;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    lru_.emplace_front(key, r);
    index_.emplace(std::move(key), lru_.begin());
    // An outlined text counts twice, for its two textures: 200 by 50 adds 20,000 pixels. Evict
    // must subtract by the same formula or the total drifts.
    cachedPixels_ += static_cast<long long>(r.width) * r.height * (r.outline ? 2 : 1);
    Evict();
    return &lru_.front().second;
}

// Drops the least recently used texts until both limits hold. The newest entry always stays, even
// if it alone exceeds the pixel budget, because Render is about to return a pointer to it.
void SdlText::Evict() {
    while (lru_.size() > 1 && (lru_.size() > kMaxCachedTexts || cachedPixels_ > kMaxCachedPixels)) {
        auto& [key, r] = lru_.back();
        cachedPixels_ -= static_cast<long long>(r.width) * r.height * (r.outline ? 2 : 1);
        if (r.fill) SDL_DestroyTexture(r.fill);
        if (r.outline) SDL_DestroyTexture(r.outline);
        // The key is a reference into the list node, so the index entry goes before the node does.
        index_.erase(key);
        lru_.pop_back();
    }
}

void SdlText::Draw(const engine::DrawCommand& cmd, const engine::DrawText& text, const Letterbox& box) {
    if (!available_ || text.text.empty() || cmd.color.a <= 0 || text.fontSize <= 0) return;
    const int px = std::clamp(static_cast<int>(std::lround(static_cast<float>(text.fontSize) * box.scale)), 1,
                              kMaxFontPx);
    const float boxW = cmd.rect.w * box.scale;
    const float boxH = cmd.rect.h * box.scale;
    const bool outlined = text.outlineColor.a > 0;
    // A sixteenth of the font size, but at least one pixel: 36 px gives 2.25, rounded to 2, and 7
    // px still gives 1.
    const int outlinePx =
        outlined ? std::max(1, static_cast<int>(std::lround(static_cast<float>(px) / 16.0f))) : 0;
    // Zero turns wrapping off, also for boxes under one pixel wide. Whole pixels matter because
    // the cache key keeps only the integer part.
    const float wrapWidth = text.wrap && boxW >= 1 ? std::floor(boxW) : 0;
    const Rendered* r = Render(text, px, wrapWidth, outlinePx);
    if (!r) return;

    const float left = box.ToWindowX(cmd.rect.x);
    const float top = box.ToWindowY(cmd.rect.y + cmd.rect.h);
    // Alignment uses the size without padding, so adding an outline does not shift the text.
    const float contentW = static_cast<float>(r->width - 2 * r->pad);
    const float contentH = static_cast<float>(r->height - 2 * r->pad);
    float x = left, y = top;
    if (text.alignH == engine::TextAlignH::Center) x += (boxW - contentW) * 0.5f;
    if (text.alignH == engine::TextAlignH::Right) x += boxW - contentW;
    if (text.alignV == engine::TextAlignV::Middle) y += (boxH - contentH) * 0.5f;
    if (text.alignV == engine::TextAlignV::Bottom) y += boxH - contentH;
    // Whole pixels keep glyphs sharp.
    const SDL_FRect dst{std::round(x) - static_cast<float>(r->pad),
                        std::round(y) - static_cast<float>(r->pad), static_cast<float>(r->width),
                        static_cast<float>(r->height)};
    // SDL takes the pivot relative to the destination's corner. It is the centre of the box, not
    // of the text, so aligned text turns with its box: a box at 100, 200 wide, with text at 150
    // gives a pivot x of 50.
    const SDL_FPoint centre{left + boxW * 0.5f - dst.x, top + boxH * 0.5f - dst.y};
    // SDL turns clockwise for positive angles, so the sign flip makes a positive rotation
    // counter-clockwise.
    const double angle = -static_cast<double>(cmd.rotation);
    // The outline goes first so the fill covers its inner part. Both tints are set on every draw,
    // since a cached texture still carries those of its previous use.
    if (r->outline) {
        SDL_SetTextureColorMod(r->outline, ToByte(text.outlineColor.r), ToByte(text.outlineColor.g),
                               ToByte(text.outlineColor.b));
        SDL_SetTextureAlphaMod(r->outline, ToByte(text.outlineColor.a));
        SDL_RenderCopyExF(renderer_, r->outline, nullptr, &dst, angle, &centre, SDL_FLIP_NONE);
    }
    SDL_SetTextureColorMod(r->fill, ToByte(cmd.color.r), ToByte(cmd.color.g), ToByte(cmd.color.b));
    SDL_SetTextureAlphaMod(r->fill, ToByte(cmd.color.a));
    SDL_RenderCopyExF(renderer_, r->fill, nullptr, &dst, angle, &centre, SDL_FLIP_NONE);
}

}  // namespace render

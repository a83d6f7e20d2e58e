/*
 * Turns a draw list's commands into coloured or textured triangles in window pixels. Begin has to
 * run before Draw, as it stores the letterbox and the canvas rectangle that the later steps map
 * and clip with; End drops the clips again. Draw sends each command to a shape method, which
 * appends triangles to vertices_, often through Patch or Fan, and then calls Flush to submit them
 * with one texture and empty the buffer. Text goes to SdlText instead. The clips_ stack holds
 * window rectangles, each already cut to the one below it.
 */
#include "render/sdl/SdlPainter.h"

#include <algorithm>
#include <cmath>

#include "render/sdl/SdlText.h"
#include "render/sdl/SdlTextures.h"

namespace render {

namespace {

using engine::DrawCommand;
using engine::DrawKind;
using engine::FillKind;
using engine::Rect;
using engine::Vec2;

// Channels outside 0..1 are clamped before the cast, which could not hold them; 0.5 becomes 128.
SDL_Color ToSdl(engine::Color c) {
    const auto b = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Corners run lower left, lower right, upper right, upper left. s moves along the bottom and top
// edges, t from the bottom edge to the top one, so (0.5, 0.5) is the average of the four corners.
SDL_FPoint Bilinear(const std::array<SDL_FPoint, 4>& c, float s, float t) {
    const float x0 = c[0].x + (c[1].x - c[0].x) * s, y0 = c[0].y + (c[1].y - c[0].y) * s;
    const float x1 = c[3].x + (c[2].x - c[3].x) * s, y1 = c[3].y + (c[2].y - c[3].y) * s;
    return {x0 + (x1 - x0) * t, y0 + (y1 - y0) * t};
}

// Split points of [a, b] where `start + span * p` crosses a whole number, plus even steps.
std::vector<float> Breaks(float a, float b, float start, float span, bool repeat, int subdivisions) {
    std::vector<float> out{a, b};
    for (int i = 1; i < subdivisions; ++i)
        out.push_back(a + (b - a) * static_cast<float>(i) / static_cast<float>(subdivisions));
    // A span near zero has no crossings, and dividing by it below would blow up.
    if (repeat && std::fabs(span) > 1e-6f) {
        // With start 0 and span 2.5 over [0, 1], the whole numbers 1 and 2 give cuts at 0.4 and
        // 0.8. The min and max let a mirrored, negative span work the same way.
        const float u0 = start + span * a, u1 = start + span * b;
        const float lo = std::min(u0, u1), hi = std::max(u0, u1);
        // Past the cap no tiling cuts are made, which bounds the number of cells.
        if (hi - lo <= static_cast<float>(SdlPainter::kMaxRepeats))
            for (float k = std::floor(lo) + 1; k < hi; k += 1) out.push_back((k - start) / span);
    }
    std::sort(out.begin(), out.end());
    // Even steps and tiling cuts can coincide; merging them avoids cells without area. If a equals
    // b a single point is left.
    out.erase(std::unique(out.begin(), out.end(), [](float x, float y) { return std::fabs(x - y) < 1e-6f; }),
              out.end());
    return out;
}

// SDL refuses a whole draw when any texture coordinate strays outside 0..1, as rounding
// does at cell edges.
SDL_FPoint Uv(float u, float v) {
    return {std::clamp(u, 0.0f, 1.0f), std::clamp(v, 0.0f, 1.0f)};
}

// Whole turns to subtract so a cell's coordinates land in 0..1.
float CellOf(float u0, float u1) {
    // The midpoint is well inside the cell, whereas an end sits on a whole number and rounding
    // could tip it into the neighbour. For 1..2 the midpoint 1.5 gives 1, leaving 0..1.
    return std::floor((u0 + u1) * 0.5f);
}

bool NeedsRepeat(const Rect& uv) {
    // A mirrored rectangle has negative width or height, so the ends are ordered first. The small
    // tolerance keeps rounding at the border from counting as tiling.
    const float u0 = std::min(uv.x, uv.x + uv.w), u1 = std::max(uv.x, uv.x + uv.w);
    const float v0 = std::min(uv.y, uv.y + uv.h), v1 = std::max(uv.y, uv.y + uv.h);
    return u0 < -1e-4f || v0 < -1e-4f || u1 > 1 + 1e-4f || v1 > 1 + 1e-4f;
}

// Corners of a rectangle with its sides along the window axes (no turn, no perspective).
bool IsUpright(const std::array<SDL_FPoint, 4>& c) {
    const auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    // Mirrored and half-turned rectangles pass as well; Snap then simply works with a negative
    // span.
    return same(c[0].y, c[1].y) && same(c[2].y, c[3].y) && same(c[1].x, c[2].x) && same(c[0].x, c[3].x);
}

// Moves the breaks of [from, to] onto whole pixels, dropping cells that shrink to nothing;
// `pixels` gets the snapped coordinates.
void Snap(std::vector<float>& breaks, float from, float to, std::vector<float>& pixels) {
    std::vector<float> kept;
    pixels.clear();
    const float span = to - from;
    for (float b : breaks) {
        // From 10.3 to 20.6, the breaks 0, 0.5 and 1 land on pixels 10, 15 and 21.
        const float px = std::round(from + span * b);
        if (!pixels.empty() && px == pixels.back()) continue;
        pixels.push_back(px);
        // The break is recomputed from its pixel so the texture coordinate follows the moved edge.
        // It may fall slightly outside the old range, which Uv clamps.
        kept.push_back(std::fabs(span) > 1e-6f ? (px - from) / span : b);
    }
    if (kept.size() < 2) {  // thinner than a pixel: keep it, unsnapped
        pixels = {from + span * breaks.front(), from + span * breaks.back()};
        kept = {breaks.front(), breaks.back()};
    }
    breaks = std::move(kept);
}

}  // namespace

// Point where a ray from the centre of the unit square, at an angle counted from the right towards
// the top, meets the edge. The longer component is scaled to 0.5: 0 degrees gives (1, 0.5), 45
// degrees gives (1, 1). That component is at least about 0.7, so the division is sound.
SDL_FPoint SquareEdgePoint(float degrees) {
    const float a = degrees * engine::kDeg2Rad;
    const float dx = std::cos(a), dy = std::sin(a);
    const float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * k, 0.5f + dy * k};
}

// Outline points for Fan, in 0..1 of the rectangle: the starting edge midpoint, each corner
// passed, then the end of the sweep. A quarter from the bottom, counterclockwise, runs from -90 to
// 0 degrees and gives (0.5, 0), (1, 0), (1, 0.5). An amount of zero gives an empty ring, which
// draws nothing.
std::vector<SDL_FPoint> RadialFillRing(float amount, int origin, bool clockwise) {
    amount = engine::Clamp01(amount);
    if (amount <= 0) return {};
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float sweep = amount * 360.0f * (clockwise ? -1.0f : 1.0f);
    std::vector<SDL_FPoint> ring{SquareEdgePoint(start)};
    // Corners sit at 45 + 90k degrees; between two of them the edge is straight.
    const float dir = clockwise ? -1.0f : 1.0f;
    // First corner beyond the start in the sweep's direction: from -90 it is -135 clockwise and
    // -45 counterclockwise.
    float corner = clockwise ? std::ceil((start - 45.0f) / 90.0f - 1e-4f) * 90.0f + 45.0f - 90.0f
                             : std::floor((start - 45.0f) / 90.0f + 1e-4f) * 90.0f + 45.0f + 90.0f;
    const float end = start + sweep;
    for (int i = 0; i < 5; ++i, corner += dir * 90.0f) {
        // A corner that coincides with the end is left out, because the end point is added after
        // the loop and would repeat it.
        if ((clockwise && corner <= end + 1e-3f) || (!clockwise && corner >= end - 1e-3f)) break;
        ring.push_back(SquareEdgePoint(corner));
    }
    ring.push_back(SquareEdgePoint(end));
    return ring;
}

SdlPainter::SdlPainter(SDL_Renderer* renderer, SdlTextures& textures, SdlText& text)
    : renderer_(renderer), textures_(textures), text_(text) {}

SDL_FPoint SdlPainter::ToWindow(Vec2 p) const {
    return {box_.ToWindowX(p.x), box_.ToWindowY(p.y)};
}

// Turns the rectangle about its centre in canvas space, before the y flip, so a positive rotation
// looks counterclockwise on screen. The order is lower left, lower right, upper right, upper left,
// which Patch, Fan and Bilinear depend on.
SdlPainter::Corners SdlPainter::RectCorners(const DrawCommand& cmd) const {
    const Rect& r = cmd.rect;
    const Vec2 c = r.Center();
    const float a = cmd.rotation * engine::kDeg2Rad;
    const float cs = std::cos(a), sn = std::sin(a);
    const auto at = [&](float dx, float dy) {
        return ToWindow({c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs});
    };
    const float hw = r.w * 0.5f, hh = r.h * 0.5f;
    return {at(-hw, -hh), at(hw, -hh), at(hw, hh), at(-hw, hh)};
}

void SdlPainter::Begin(const Letterbox& box, int outputWidth, int outputHeight, engine::Color clear) {
    box_ = box;
    canvas_ = {static_cast<int>(std::lround(box.offsetX)), static_cast<int>(std::lround(box.offsetY)),
               static_cast<int>(std::lround(engine::kCanvasWidth * box.scale)),
               static_cast<int>(std::lround(engine::kCanvasHeight * box.scale))};
    // Offset and size were rounded separately, so the rectangle is held within the output.
    canvas_.w = std::min(canvas_.w, outputWidth - canvas_.x);
    canvas_.h = std::min(canvas_.h, outputHeight - canvas_.y);
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Blending is off so that both fills replace the old frame: black everywhere for the bars,
    // then the clear colour over the canvas.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderFillRect(renderer_, &canvas_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // With no clip pushed this limits drawing to the canvas, keeping shapes off the bars.
    ApplyClip();
}

void SdlPainter::End() {
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlPainter::ApplyClip() {
    const SDL_Rect& r = clips_.empty() ? canvas_ : clips_.back();
    SDL_RenderSetClipRect(renderer_, &r);
}

// Maps a canvas rectangle to window pixels and narrows the current clip by it. Since y flips, the
// rectangle's upper edge gives the smaller window y.
void SdlPainter::PushClip(const Rect& rect) {
    const float x0 = box_.ToWindowX(rect.x), x1 = box_.ToWindowX(rect.x + rect.w);
    const float y0 = box_.ToWindowY(rect.y + rect.h), y1 = box_.ToWindowY(rect.y);
    // Rounds outwards so partly covered pixels stay visible: 10.2 to 20.1 becomes 10 to 21, a
    // width of 11.
    SDL_Rect r{static_cast<int>(std::floor(std::min(x0, x1))), static_cast<int>(std::floor(std::min(y0, y1))),
               0, 0};
    r.w = static_cast<int>(std::ceil(std::max(x0, x1))) - r.x;
    r.h = static_cast<int>(std::ceil(std::max(y0, y1))) - r.y;
    const SDL_Rect& top = clips_.empty() ? canvas_ : clips_.back();
    SDL_Rect out{};
    // An empty clip is still pushed so that its PopClip has something to remove. Flush and the
    // text case in Draw check for the zero size and draw nothing.
    if (!SDL_IntersectRect(&top, &r, &out)) out = {top.x, top.y, 0, 0};
    clips_.push_back(out);
    ApplyClip();
}

void SdlPainter::PopClip() {
    if (clips_.empty()) return;  // unbalanced pop: ignore rather than lose the canvas clip
    clips_.pop_back();
    ApplyClip();
}

// Submits the collected vertices, three to a triangle without an index list. The texture applies
// to the whole batch, so each shape flushes before another one begins.
void SdlPainter::Flush(SDL_Texture* texture) {
    if (vertices_.empty()) return;
    const bool clippedOut = !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0);
    if (!clippedOut)
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), nullptr,
                           0);
    // Emptied even when clipped out, or these triangles would appear in the next shape's batch.
    vertices_.clear();
}

// Appends the part s0..s1 by t0..t1 of a four-cornered shape as a grid of cells. SDL needs
// coordinates in 0..1, so a tiled texture is cut at each whole number and every cell is shifted
// back: a uv width of 2 is cut at s = 0.5, and the second cell's 1..2 becomes 0..1.
void SdlPainter::Patch(const Corners& c, const Rect& uv, bool textured, SDL_Color color, float s0, float s1,
                       float t0, float t1, int subdivisions) {
    const bool repeat = textured && NeedsRepeat(uv);
    std::vector<float> ss = Breaks(s0, s1, uv.x, uv.w, repeat, subdivisions);
    std::vector<float> ts = Breaks(t0, t1, uv.y, uv.h, repeat, subdivisions);
    // An upright rectangle has its cell edges put on whole pixels: software renderers draw
    // such cells as separate blits, and edges rounded apart would leave seams between them.
    const bool upright = IsUpright(c);
    std::vector<float> xs, ys;
    if (upright) {
        Snap(ss, c[0].x, c[1].x, xs);
        // This span is normally negative, as t rises while window y falls.
        Snap(ts, c[0].y, c[3].y, ys);
    }
    for (std::size_t j = 0; j + 1 < ts.size(); ++j) {
        const float ta = ts[j], tb = ts[j + 1];
        const float va = uv.y + uv.h * ta, vb = uv.y + uv.h * tb;
        const float cv = repeat ? CellOf(va, vb) : 0;
        for (std::size_t i = 0; i + 1 < ss.size(); ++i) {
            const float sa = ss[i], sb = ss[i + 1];
            const float ua = uv.x + uv.w * sa, ub = uv.x + uv.w * sb;
            const float cu = repeat ? CellOf(ua, ub) : 0;
            // Neighbouring cells look up the same snapped pixel or the same corner blend, so their
            // shared edges match exactly.
            const auto at = [&](std::size_t si, std::size_t ti) {
                return upright ? SDL_FPoint{xs[si], ys[ti]} : Bilinear(c, ss[si], ts[ti]);
            };
            // Texture rows run top-down in SDL; uv v runs bottom-up.
            const auto vert = [&](std::size_t si, std::size_t ti, float u, float v) {
                return SDL_Vertex{at(si, ti), color, Uv(u - cu, 1.0f - (v - cv))};
            };
            const SDL_Vertex ll = vert(i, j, ua, va), lr = vert(i + 1, j, ub, va);
            const SDL_Vertex ur = vert(i + 1, j + 1, ub, vb), ul = vert(i, j + 1, ua, vb);
            // Two triangles that share the diagonal from lower left to upper right.
            vertices_.insert(vertices_.end(), {ll, lr, ur, ll, ur, ul});
        }
    }
}

// Appends triangles from the rectangle's centre to each pair of neighbouring ring points. Ring
// points are fractions of the rectangle and pick both position and texture coordinate, so the
// picture stays in place as the outline changes. Fewer than two points add nothing.
void SdlPainter::Fan(const Corners& c, const Rect& uv, SDL_Color color, const std::vector<SDL_FPoint>& ring) {
    const auto vert = [&](SDL_FPoint st) {
        return SDL_Vertex{Bilinear(c, st.x, st.y), color,
                          Uv(uv.x + uv.w * st.x, 1.0f - (uv.y + uv.h * st.y))};
    };
    const SDL_Vertex centre = vert({0.5f, 0.5f});
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
        vertices_.insert(vertices_.end(), {centre, vert(ring[i]), vert(ring[i + 1])});
}

// Draws an image, or only the filled share of it. Without a texture the same geometry is drawn in
// plain colour.
void SdlPainter::Sprite(const DrawCommand& cmd, const engine::ImageFill& fill) {
    SDL_Texture* tex = textures_.Get(cmd.texture);
    const bool textured = tex != nullptr;
    const Corners c = RectCorners(cmd);
    const SDL_Color color = ToSdl(cmd.color);
    const float a = engine::Clamp01(fill.amount);
    switch (fill.kind) {
        case FillKind::None:
            Patch(c, cmd.uv, textured, color, 0, 1, 0, 1);
            break;
        case FillKind::Horizontal:
            // Origin 1 keeps the right-hand part. With an amount of 0.25 it covers s from 0.75 to
            // 1, and since Patch uses s for the texture too, the image is cropped rather than
            // squeezed.
            if (fill.origin == 1)
                Patch(c, cmd.uv, textured, color, 1 - a, 1, 0, 1);
            else
                Patch(c, cmd.uv, textured, color, 0, a, 0, 1);
            break;
        case FillKind::Vertical:
            if (fill.origin == 1)
                Patch(c, cmd.uv, textured, color, 0, 1, 1 - a, 1);
            else
                Patch(c, cmd.uv, textured, color, 0, 1, 0, a);
            break;
        case FillKind::Radial360:
            // A full circle is the plain rectangle, and Patch adds the tiling and pixel snapping
            // that Fan does not do.
            if (a >= 1)
                Patch(c, cmd.uv, textured, color, 0, 1, 0, 1);
            else
                Fan(c, cmd.uv, color, RadialFillRing(a, fill.origin, fill.clockwise));
            break;
    }
    Flush(tex);
}

void SdlPainter::RectShape(const DrawCommand& cmd) {
    const Corners c = RectCorners(cmd);
    const SDL_Color color = ToSdl(cmd.color);
    const Rect full{0, 0, 1, 1};
    const float lw = std::max(0.0f, cmd.lineWidth);
    // An outline whose sides would meet in the middle is drawn solid. This test also catches zero
    // width or height before the divisions below.
    if (!cmd.outline || lw * 2 >= cmd.rect.w || lw * 2 >= cmd.rect.h) {
        Patch(c, full, false, color, 0, 1, 0, 1);
    } else {
        const float sx = lw / cmd.rect.w, sy = lw / cmd.rect.h;
        Patch(c, full, false, color, 0, 1, 0, sy);
        Patch(c, full, false, color, 0, 1, 1 - sy, 1);
        // The side bars fit between the bottom and top ones; overlapping corners would look darker
        // in a translucent colour. For 100 x 50 with a line of 5, sx is 0.05 and sy is 0.1.
        Patch(c, full, false, color, 0, sx, sy, 1 - sy);
        Patch(c, full, false, color, 1 - sx, 1, sy, 1 - sy);
    }
    Flush(nullptr);
}

// Draws the ellipse that fits the rectangle, filled as a fan or outlined as a band of quads. An
// outline ignores the texture.
void SdlPainter::Circle(const DrawCommand& cmd) {
    SDL_Texture* tex = cmd.outline ? nullptr : textures_.Get(cmd.texture);
    const Corners c = RectCorners(cmd);
    const SDL_Color color = ToSdl(cmd.color);
    const float diameterPx = std::max(cmd.rect.w, cmd.rect.h) * box_.scale;
    // About one segment for every 6 window pixels of circumference: a diameter of 100 pixels gives
    // 53. The limits keep small circles round and large ones affordable.
    const int segments = std::clamp(static_cast<int>(std::ceil(diameterPx * engine::kPi / 6.0f)), 12, 128);
    std::vector<SDL_FPoint> ring;
    ring.reserve(static_cast<std::size_t>(segments) + 1);
    // The last point repeats the first angle to close the ring.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(segments);
        ring.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    const float lw = std::max(0.0f, cmd.lineWidth);
    if (!cmd.outline || lw * 2 >= std::min(cmd.rect.w, cmd.rect.h)) {
        Fan(c, cmd.uv, color, ring);
    } else {
        // Shrinks the outer ring towards the centre to get the inner one: a width of 100 and a
        // line of 5 give 0.9. The test above keeps both factors over zero.
        const float kx = 1.0f - 2.0f * lw / cmd.rect.w, ky = 1.0f - 2.0f * lw / cmd.rect.h;
        for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
            const auto inner = [&](SDL_FPoint p) {
                return SDL_FPoint{0.5f + (p.x - 0.5f) * kx, 0.5f + (p.y - 0.5f) * ky};
            };
            const auto v = [&](SDL_FPoint st) { return SDL_Vertex{Bilinear(c, st.x, st.y), color, {0, 0}}; };
            const SDL_Vertex o0 = v(ring[i]), o1 = v(ring[i + 1]), i0 = v(inner(ring[i])),
                             i1 = v(inner(ring[i + 1]));
            vertices_.insert(vertices_.end(), {o0, o1, i1, o0, i1, i0});
        }
    }
    Flush(tex);
}

// Builds a band of quads around the path, with both sides meeting at shared join points. Points
// that nearly repeat the previous one are dropped first, because a segment without length has no
// normal.
void SdlPainter::Polyline(const DrawCommand& cmd, std::span<const Vec2> points) {
    std::vector<Vec2> pts;
    for (const Vec2& p : points)
        if (pts.empty() || (p - pts.back()).Length() > 1e-4f) pts.push_back(p);
    if (pts.size() < 2) return;
    // Half the width, but at least half a window pixel so thin lines do not vanish. At scale 0.5
    // the minimum is 1 canvas unit.
    const float hw = std::max(0.5f / std::max(box_.scale, 1e-3f), cmd.lineWidth * 0.5f);
    std::vector<Vec2> normals;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec2 d = pts[i + 1] - pts[i];
        normals.push_back(Vec2{-d.y, d.x} / d.Length());
    }
    // Mitred joins, capped so a sharp turn does not spike.
    std::vector<Vec2> offsets(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // An end point has one segment, so both normals are the same there and the end is cut
        // square.
        const Vec2 a = normals[i == 0 ? 0 : i - 1];
        const Vec2 b = normals[std::min(i, normals.size() - 1)];
        Vec2 m = a + b;
        const float len = m.Length();
        // The path doubles straight back and the two normals cancel, leaving no direction to
        // average.
        if (len < 1e-3f) {
            offsets[i] = b * hw;
            continue;
        }
        m = m / len;
        // The join must reach hw divided by the cosine of half the turn to keep the width even: a
        // right angle gives about 1.41 hw. The floor of 0.34 limits it to about 2.94 hw.
        const float cosHalf = std::max(0.34f, m.x * b.x + m.y * b.y);
        offsets[i] = m * (hw / cosHalf);
    }
    SDL_Texture* tex = textures_.Get(cmd.texture);
    const SDL_Color color = ToSdl(cmd.color);
    float total = 0;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) total += (pts[i + 1] - pts[i]).Length();
    float walked = 0;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        // Texture u follows the distance walked, so it does not stretch on long segments: lengths
        // 30 and 10 over a uv width of 1 give 0, 0.75 and 1. The total is above zero because
        // near-repeats were dropped.
        const float u0 = cmd.uv.x + cmd.uv.w * walked / total;
        walked += (pts[i + 1] - pts[i]).Length();
        const float u1 = cmd.uv.x + cmd.uv.w * walked / total;
        const float vb = 1.0f - cmd.uv.y, vt = 1.0f - (cmd.uv.y + cmd.uv.h);
        const SDL_Vertex r0{ToWindow(pts[i] - offsets[i]), color, Uv(u0, vb)};
        const SDL_Vertex r1{ToWindow(pts[i + 1] - offsets[i + 1]), color, Uv(u1, vb)};
        const SDL_Vertex l1{ToWindow(pts[i + 1] + offsets[i + 1]), color, Uv(u1, vt)};
        const SDL_Vertex l0{ToWindow(pts[i] + offsets[i]), color, Uv(u0, vt)};
        vertices_.insert(vertices_.end(), {r0, r1, l1, r0, l1, l0});
    }
    Flush(tex);
}

void SdlPainter::Quad(const DrawCommand& cmd, std::span<const Vec2> points) {
    if (points.size() < 4) return;
    SDL_Texture* tex = textures_.Get(cmd.texture);
    // The points must go round the quad in the order Patch expects, the first being the texture's
    // lower left.
    const Corners c{ToWindow(points[0]), ToWindow(points[1]), ToWindow(points[2]), ToWindow(points[3])};
    // A textured quad seen in perspective warps less when cut into a grid; a parallelogram
    // (a mirrored or turned billboard) maps exactly as it is.
    const bool parallelogram = std::fabs(c[0].x + c[2].x - c[1].x - c[3].x) < 0.5f &&
                               std::fabs(c[0].y + c[2].y - c[1].y - c[3].y) < 0.5f;
    // Four steps each way make 16 cells before any tiling cuts. Without a texture the colour is
    // uniform, so one cell is enough.
    Patch(c, cmd.uv, tex != nullptr, ToSdl(cmd.color), 0, 1, 0, 1, tex && !parallelogram ? 4 : 1);
    Flush(tex);
}

// Fans out from the first point, so 5 points give 3 triangles. The shape is covered exactly when
// every part of it can be reached straight from that point, as in a convex polygon.
void SdlPainter::Polygon(const DrawCommand& cmd, std::span<const Vec2> points) {
    if (points.size() < 3) return;
    const SDL_Color color = ToSdl(cmd.color);
    const SDL_Vertex first{ToWindow(points[0]), color, {0, 0}};
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        vertices_.insert(vertices_.end(), {first, SDL_Vertex{ToWindow(points[i]), color, {0, 0}},
                                           SDL_Vertex{ToWindow(points[i + 1]), color, {0, 0}}});
    Flush(nullptr);
}

void SdlPainter::Strip(const DrawCommand& cmd, std::span<const Vec2> points) {
    const SDL_Color color = ToSdl(cmd.color);
    // Each point from the third on forms a triangle with the two before it. Adding 2 to i, not
    // subtracting from the size, keeps short lists from wrapping round.
    for (std::size_t i = 0; i + 2 < points.size(); ++i)
        vertices_.insert(vertices_.end(), {SDL_Vertex{ToWindow(points[i]), color, {0, 0}},
                                           SDL_Vertex{ToWindow(points[i + 1]), color, {0, 0}},
                                           SDL_Vertex{ToWindow(points[i + 2]), color, {0, 0}}});
    Flush(nullptr);
}

// Clip commands are handled before the alpha test, because skipping one for its colour would
// unbalance the stack for the commands that follow.
void SdlPainter::Draw(const engine::DrawList& list, const DrawCommand& cmd) {
    switch (cmd.kind) {
        case DrawKind::PushClip:
            PushClip(cmd.rect);
            return;
        case DrawKind::PopClip:
            PopClip();
            return;
        default:
            break;
    }
    if (cmd.color.a <= 0) return;
    switch (cmd.kind) {
        case DrawKind::Sprite:
            Sprite(cmd, list.FillOf(cmd));
            break;
        case DrawKind::Rect:
            RectShape(cmd);
            break;
        case DrawKind::Circle:
            Circle(cmd);
            break;
        case DrawKind::Polyline:
            Polyline(cmd, list.PointsOf(cmd));
            break;
        case DrawKind::Quad:
            Quad(cmd, list.PointsOf(cmd));
            break;
        case DrawKind::Polygon:
            Polygon(cmd, list.PointsOf(cmd));
            break;
        case DrawKind::Strip:
            Strip(cmd, list.PointsOf(cmd));
            break;
        case DrawKind::Text:
            // Text does not pass through Flush, so the empty clip is checked here.
            if (clips_.empty() || (clips_.back().w > 0 && clips_.back().h > 0))
                text_.Draw(cmd, list.TextOf(cmd), box_);
            break;
        default:
            break;
    }
}

}  // namespace render

/*
 * Draws a polyline as flat screen-space quads, one per segment or several when a texture repeats
 * along it. Draw measures the whole line first, then walks the segments and uses the share of the
 * length covered so far to blend width and colour and to place the texture. Each segment's ends
 * are projected through the main camera and widened along the screen normal. The resulting strip
 * is then cut wherever the texture starts over.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Backend.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

// A scrolled or repeated texture is cut at whole-texture boundaries so every quad's uv stays
// inside 0..1 and any back end can draw it; past this many pieces a segment is left whole.
constexpr int kMaxPiecesPerSegment = 512;

Vec2 Lerp2(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}

// The cross-section of the strip at one end of a segment, in screen space.
struct Edge {
    Vec2 left;   // centre - half width along the normal
    Vec2 right;  // centre + half width
};

}  // namespace

void LineRenderer::SetPosition(int index, Vec3 p) {
    // An index out of range is ignored; the list never grows here.
    if (index < 0 || index >= positionCount()) return;
    positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions[static_cast<size_t>(index)];
}

Vec3 LineRenderer::WorldPoint(size_t i) const {
    return useWorldSpace ? positions[i] : transform().TransformPoint(positions[i]);
}

// Measured between world points, so a local-space line counts its transform's scale.
float LineRenderer::Length() const {
    float total = 0;
    for (size_t i = 1; i < positions.size(); ++i) total += Distance(WorldPoint(i - 1), WorldPoint(i));
    return total;
}

void LineRenderer::Draw(DrawList& list) {
    if (positions.size() < 2) return;
    const Camera* cam = world().mainCamera();
    if (!cam) return;
    const float total = Length();
    // All points coincide; the divisions by total below need a positive length.
    if (total <= 0) return;
    const int tex = textureRef_.Get(world(), texture);

    float walked = 0;
    for (size_t i = 0; i + 1 < positions.size(); ++i) {
        const Vec3 a = WorldPoint(i);
        const Vec3 b = WorldPoint(i + 1);
        const float u0 = walked / total;
        // Advanced before any segment is skipped, so hidden ones still use up their share of the
        // length. Segments of length 3 and 1 cover 0..0.75 and 0.75..1.
        walked += Distance(a, b);
        const float u1 = walked / total;
        const Vec3 sa = cam->WorldToScreenPoint(a);
        const Vec3 sb = cam->WorldToScreenPoint(b);
        // One end before the near plane drops the whole segment, as the perspective divide would
        // blow up or mirror that end.
        if (sa.z < cam->nearClip || sb.z < cam->nearClip) continue;
        const Vec2 pa{sa.x, sa.y};
        const Vec2 pb{sb.x, sb.y};
        const Vec2 d = pb - pa;
        const float len = d.Length();
        // Seen end on, the segment has no screen direction to take a normal from.
        if (len < 1e-4f) continue;
        const Vec2 normal{-d.y / len, d.x / len};
        // Half the world width turned into screen units at this end's own depth, so the strip
        // narrows with distance.
        const float ha = 0.5f * Lerp(startWidth, endWidth, u0) * cam->PixelsPerUnitAt(sa.z);
        const float hb = 0.5f * Lerp(startWidth, endWidth, u1) * cam->PixelsPerUnitAt(sb.z);
        const Edge ea{pa - normal * ha, pa + normal * ha};
        const Edge eb{pb - normal * hb, pb + normal * hb};

        DrawCommand base;
        base.kind = DrawKind::Quad;
        base.group = 0;
        // One depth and one colour, both from the middle, serve the whole segment and every piece
        // cut from it.
        base.order = WorldDrawOrder(0.5f * (sa.z + sb.z), sortingOrder);
        base.color = Lerp(startColor, endColor, 0.5f * (u0 + u1));
        base.texture = tex;

        auto emit = [&](float f0, float f1, Rect uv) {
            DrawCommand cmd = base;
            const Edge e0{Lerp2(ea.left, eb.left, f0), Lerp2(ea.right, eb.right, f0)};
            const Edge e1{Lerp2(ea.left, eb.left, f1), Lerp2(ea.right, eb.right, f1)};
            // For a line running to the right, the normal points up and this is lower-left,
            // lower-right, upper-right, upper-left, the corner order a Quad expects.
            const PointList points{e0.left, e1.left, e1.right, e0.right};
            cmd.rect = BoundsOf(points);
            cmd.uv = uv;
            list.AddPoints(cmd, points);
        };

        if (tex < 0) {
            emit(0, 1, {0, 0, 1, 1});
            continue;
        }
        const float v0 = textureOffset.y - std::floor(textureOffset.y);
        const float vh = textureScale.y;
        // Whole turns of the offset change nothing; dropping them keeps the numbers small.
        const float shift = textureOffset.x - std::floor(textureOffset.x);
        // Texture coordinates of the two ends, counted in whole textures. A negative x scale makes
        // s1 smaller than s0.
        const float s0 = u0 * textureScale.x + shift;
        const float s1 = u1 * textureScale.x + shift;
        const float span = s1 - s0;
        const float lo = std::min(s0, s1);
        const float hi = std::max(s0, s1);
        // A span near zero would be a divisor below, so such a segment is drawn in one piece too.
        if (std::fabs(span) < 1e-6f || hi - lo > kMaxPiecesPerSegment) {
            emit(0, 1, {s0, v0, span, vh});
            continue;
        }
        // Walk along the texture axis; each piece maps onto its part of the segment.
        for (float cut = lo; cut < hi && std::floor(cut) + 1 > cut;) {
            const float whole = std::floor(cut);
            const float next = std::min(hi, whole + 1);
            if (next - cut > 1e-6f) {
                // With a negative scale f1 < f0: the piece simply faces back along the line.
                emit((cut - s0) / span, (next - s0) / span, {cut - whole, v0, next - cut, vh});
            }
            // Advances even when a sliver was skipped, or the loop would not end.
            cut = next;
        }
    }
}

void LineRenderer::Load(ComponentReader& reader) {
    const platform::Json& pts = reader.Json("positions");
    if (pts.is_array()) {
        // Cleared only once a list is present, so null leaves the current points alone. A
        // malformed entry is reported and left out, which moves later points down one index.
        positions.clear();
        for (const auto& p : pts) {
            Vec3 v;
            if (p.is_array() && p.size() == 3 && platform::JsonToFloat(p[0], v.x) &&
                platform::JsonToFloat(p[1], v.y) && platform::JsonToFloat(p[2], v.z))
                positions.push_back(v);
            else
                reader.Error("positions", "a position is [x, y, z]");
        }
    } else if (!pts.is_null()) {
        reader.Error("positions", "not a list");
    }
    useWorldSpace = reader.Bool("useWorldSpace", useWorldSpace);
    startWidth = reader.Float("startWidth", startWidth);
    endWidth = reader.Float("endWidth", endWidth);
    startColor = reader.Color("startColor", startColor);
    endColor = reader.Color("endColor", endColor);
    texture = reader.String("texture", texture);
    textureScale = reader.Vec2("textureScale", textureScale);
    textureOffset = reader.Vec2("textureOffset", textureOffset);
    sortingOrder = reader.Int("sortingOrder", sortingOrder);
}

}  // namespace engine

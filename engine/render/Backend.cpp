/*
 * Appends commands whose text, image fill or points are too bulky for the command itself, and
 * reads that data back. Each adding method goes through Add, which drops any old side reference,
 * then records where the new entry sits in its own array. The reading methods check kind and range
 * first, so a command without a valid entry gets an empty one. References are indices, so they
 * survive array growth and the sorting of commands, and stop being meaningful once Clear restarts
 * the arrays.
 */
#include "engine/render/Backend.h"

#include <string>
#include <utility>

#include "platform/Log.h"

namespace engine {

namespace {

bool TakesPoints(DrawKind kind) {
    return kind == DrawKind::Polyline || kind == DrawKind::Quad || kind == DrawKind::Polygon ||
           kind == DrawKind::Strip;
}

// Handed out by reference, so the fallbacks must outlive the call.
const DrawText kNoText{.text = {}, .fontSize = 0};
const ImageFill kNoFill{};

}  // namespace

DrawCommand& DrawList::AddText(const DrawCommand& cmd, std::string_view text, const DrawText& style) {
    // Entries past textsUsed_ are last frames': reusing them keeps their string buffers.
    if (textsUsed_ == texts_.size()) texts_.emplace_back();
    DrawText& entry = texts_[textsUsed_];
    // Moved out first, because copying the style would overwrite it with the style's own text.
    std::string buffer = std::move(entry.text);
    entry = style;  // the whole style, whatever it grows to; its own text is not used
    buffer.assign(text);
    entry.text = std::move(buffer);
    DrawCommand& added = Add(cmd);
    added.kind = DrawKind::Text;
    added.side = static_cast<std::uint32_t>(textsUsed_++);
    return added;
}

DrawCommand& DrawList::AddFilled(const DrawCommand& cmd, const ImageFill& fill) {
    DrawCommand& added = Add(cmd);
    added.kind = DrawKind::Sprite;
    added.side = static_cast<std::uint32_t>(fills_.size());
    fills_.push_back(fill);
    return added;
}

DrawCommand& DrawList::AddPoints(const DrawCommand& cmd, std::span<const Vec2> points) {
    DrawCommand& added = Add(cmd);
    if (!TakesPoints(cmd.kind)) {
        platform::LogError("DrawList: points given to a command that draws none; drawn without them");
        return added;
    }
    // Taken before the insert: with 10 points stored, a new run of 4 gets side 10.
    added.side = static_cast<std::uint32_t>(points_.size());
    added.pointCount = static_cast<std::uint32_t>(points.size());
    points_.insert(points_.end(), points.begin(), points.end());
    return added;
}

const DrawText& DrawList::TextOf(const DrawCommand& cmd) const {
    if (cmd.kind != DrawKind::Text || cmd.side >= textsUsed_) return kNoText;
    return texts_[cmd.side];
}

const ImageFill& DrawList::FillOf(const DrawCommand& cmd) const {
    if (cmd.kind != DrawKind::Sprite || cmd.side >= fills_.size()) return kNoFill;
    return fills_[cmd.side];
}

std::span<const Vec2> DrawList::PointsOf(const DrawCommand& cmd) const {
    // Testing side first keeps the unsigned subtraction from wrapping. With 12 points stored, side
    // 10 and count 4 fail, since only 2 remain.
    if (!TakesPoints(cmd.kind) || cmd.side > points_.size() || cmd.pointCount > points_.size() - cmd.side)
        return {};
    return {points_.data() + cmd.side, cmd.pointCount};
}

}  // namespace engine

/*
 * Moves an object round a closed loop by keeping one number, the distance walked, and turning it
 * into a position. Update adds a signed step and wraps it to the loop's length, and PointAt finds
 * the segment that holds it. Start places the object on the first point, which matches distance 0.
 */
#include "app/PathWalker.h"

#include <cmath>

#include "engine/core/ComponentReader.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/Json.h"

namespace app {

float PathWalker::PathLength() const {
    if (points.size() < 2) return 0;
    float total = 0;
    // The modulo joins the last point back to the first: (0,0,0), (3,0,0), (3,4,0) give 3 + 4 + 5
    // = 12.
    for (std::size_t i = 0; i < points.size(); ++i)
        total += engine::Distance(points[i], points[(i + 1) % points.size()]);
    return total;
}

engine::Vec3 PathWalker::PointAt(float d) const {
    if (points.empty()) return transform().position();
    const float total = PathLength();
    if (total <= 0) return points.front();
    // fmod keeps the sign of its input, so on a loop of 12 a distance of -1 stays -1 and needs the
    // added length to become 11.
    d = std::fmod(d, total);
    if (d < 0) d += total;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const engine::Vec3 a = points[i];
        const engine::Vec3 b = points[(i + 1) % points.size()];
        const float len = engine::Distance(a, b);
        // On that loop, 5 passes the first side, leaving 2 of the second side's 4, so the result
        // is halfway: (3,2,0). Duplicate points make a side of length 0, which must not be divided
        // by.
        if (d <= len && len > 0) return engine::Lerp(a, b, d / len);
        d -= len;
    }
    return points.front();
}

void PathWalker::Start() {
    if (!points.empty()) transform().SetPosition(points.front());
}

void PathWalker::Update() {
    const float total = PathLength();
    if (total <= 0) return;
    const engine::Vec3 before = transform().position();
    const float step = speed * world().time().deltaTime * (forward_ ? 1.0f : -1.0f);
    distance_ = std::fmod(distance_ + step, total);
    if (distance_ < 0) distance_ += total;
    const engine::Vec3 after = PointAt(distance_);
    transform().SetPosition(after);
    // Face the way of travel; a standstill keeps the last facing.
    if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>();
        sprite && std::fabs(after.x - before.x) > 1e-5f)
        sprite->flipX = after.x > before.x;
}

void PathWalker::Load(engine::ComponentReader& reader) {
    speed = reader.Float("speed", speed);
    const platform::Json& list = reader.Json("points");
    if (list.is_null()) return;
    if (!list.is_array()) {
        reader.Error("points", "not a list");
        return;
    }
    points.clear();
    for (const auto& p : list) {
        engine::Vec3 v;
        if (p.is_array() && p.size() == 3 && platform::JsonToFloat(p[0], v.x) &&
            platform::JsonToFloat(p[1], v.y) && platform::JsonToFloat(p[2], v.z))
            points.push_back(v);
        else
            reader.Error("points", "a point is [x, y, z]");
    }
}

}  // namespace app

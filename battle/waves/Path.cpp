/*
 * Holds the points of a path and answers queries on them. Load reads the kind and the optional
 * point list; Awake then gathers child points if no list was given and drops null entries, so
 * indexes and lengths are settled only after Awake.
 */
#include "battle/waves/Path.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

PathPoint* Path::GetPoint(int index) const {
    if (index < 0 || index >= PointCount()) return nullptr;
    return pathPoints[static_cast<size_t>(index)];
}

float Path::WalkLength() const {
    float total = 0;
    // Written as `i + 1 < size` because `size - 1` would wrap around for an empty path.
    for (size_t i = 0; i + 1 < pathPoints.size(); ++i)
        if (pathPoints[i]->linkToNext)
            total += engine::Distance(pathPoints[i]->Position(), pathPoints[i + 1]->Position());
    return total;
}

void Path::Load(engine::ComponentReader& reader) {
    const platform::Json& type = reader.Json("pathType");
    if (type.is_string()) {
        const std::string name = type.get<std::string>();
        if (auto value = ParseEnumName<PathType>(name, reader.file() + ": Path.pathType")) pathType = *value;
    } else if (type.is_number_integer()) {
        const int v = type.get<int>();
        if (v == 0 || v == 1)
            pathType = static_cast<PathType>(v);
        else
            reader.Error("pathType", "no path type " + std::to_string(v) + "; using Surficial");
    }
    // The key's presence decides, not its content: a list without usable points does not bring in
    // the children.
    pointsListed_ = reader.Has("pathPoints");
    if (pointsListed_) reader.ComponentRefList("pathPoints", pathPoints);
}

void Path::Awake() {
    // Without a list the points are the children, in order.
    if (!pointsListed_) {
        pathPoints.clear();
        for (engine::Transform* child : transform().children())
            if (auto* p = child->gameObject().GetComponent<PathPoint>()) pathPoints.push_back(p);
    }
    // WalkLength dereferences points untested, so nulls must go; later points move down an index.
    std::erase(pathPoints, nullptr);
}

}  // namespace game

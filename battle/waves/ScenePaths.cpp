/*
 * Finds a scene's paths by list index or by kind, over the list that Load fills.
 */
#include "battle/waves/ScenePaths.h"

#include <algorithm>

#include "engine/core/ComponentReader.h"

namespace game {

Path* ScenePaths::GetPath(int id) const {
    if (id < 0 || id >= PathCount()) return nullptr;
    return scenePaths[static_cast<size_t>(id)];
}

int ScenePaths::FirstPathOfType(PathType type) const {
    // Null entries are passed over but keep their place, so the ids of later paths do not shift.
    for (int i = 0; i < PathCount(); ++i)
        if (scenePaths[static_cast<size_t>(i)] && scenePaths[static_cast<size_t>(i)]->pathType == type)
            return i;
    return -1;
}

void ScenePaths::Load(engine::ComponentReader& reader) {
    reader.ComponentRefList("scenePaths", scenePaths);
}

}  // namespace game

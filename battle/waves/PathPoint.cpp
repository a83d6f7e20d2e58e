/*
 * Reads one path point from scene data and yields its position, from the referenced node or the
 * object itself.
 */
#include "battle/waves/PathPoint.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/Transform.h"

namespace game {

engine::Vec3 PathPoint::Position() const {
    return trans ? trans->position() : transform().position();
}

void PathPoint::Load(engine::ComponentReader& reader) {
    reader.TransformRef("trans", trans);
    // The current value doubles as the default, so an absent key changes nothing.
    linkToNext = reader.Bool("linkToNext", linkToNext);
    delay = reader.Float("delay", delay);
    if (delay < 0) {
        reader.Error("delay", "a gap cannot last a negative time; using 0");
        delay = 0;
    }
}

}  // namespace game

/*
 * Keeps landed bodies in a store held by the world and hands them out again by template name, the
 * latest one first. A caller must set up a taken body afresh, since only its active switch is
 * changed here.
 */
#include "battle/projectiles/FlyingBodies.h"

#include "engine/core/World.h"
#include "engine/scene/Resources.h"

namespace game {

FlyingBodies& FlyingBodies::Of(engine::World& world) {
    return world.Slot<FlyingBodies>();
}

engine::GameObject* FlyingBodies::Take(engine::World& world, const std::string& templateName) {
    if (auto it = kept_.find(templateName); it != kept_.end()) {
        std::vector<engine::ObjectId>& ids = it->second;
        while (!ids.empty()) {
            engine::GameObject* body = world.Find(ids.back());
            // Removed before the check, so an id whose object is gone is dropped for good.
            ids.pop_back();
            if (!body || body->IsDestroyed()) continue;
            body->SetActive(true);
            return body;
        }
    }
    return world.resources().Instantiate(templateName);
}

void FlyingBodies::Give(engine::GameObject& body, const std::string& templateName) {
    body.SetActive(false);
    kept_[templateName].push_back(body.id());
}

}  // namespace game

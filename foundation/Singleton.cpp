/*
 * Tracks which world is current and supplies the non-template helpers behind the singleton bases.
 * WorldScope sets the world, RequireWorld reads it and logs when there is none, and IsLive decides
 * whether a cached instance can still be used.
 */
#include "foundation/Singleton.h"

#include <algorithm>

#include "engine/scene/Resources.h"
#include "platform/Log.h"

namespace game {

namespace {

// Main thread only; cleared by the scope that set it, so it never outlives its world.
engine::World* gCurrentWorld = nullptr;

}  // namespace

engine::World* CurrentWorld() {
    return gCurrentWorld;
}

WorldScope::WorldScope(engine::World& world) : previous_(gCurrentWorld) {
    gCurrentWorld = &world;
}

// Scopes must close in reverse order of opening: with A then B open, closing B makes A current
// again.
WorldScope::~WorldScope() {
    gCurrentWorld = previous_;
}

namespace singleton_detail {

engine::World* RequireWorld(std::string_view typeName) {
    if (gCurrentWorld == nullptr)
        platform::LogError(std::string(typeName) + ".Instance used outside any world");
    return gCurrentWorld;
}

// The component pointer is only compared, never dereferenced, so it may dangle. Finding the object
// is not enough, because the component could have been removed from an object that lives on.
bool IsLive(const engine::World& world, engine::ObjectId id, const engine::Component* component) {
    if (component == nullptr || id == 0) return false;
    const engine::GameObject* object = world.Find(id);
    if (object == nullptr || object->IsDestroyed()) return false;
    const auto& components = object->components();
    return std::any_of(components.begin(), components.end(),
                       [component](const auto& c) { return c.get() == component; });
}

// The caller decides what follows a failure; Singleton carries on with a bare object.
engine::GameObject* InstantiateTemplate(engine::World& world, std::string_view path) {
    engine::GameObject* object = world.resources().Instantiate(path);
    if (object == nullptr)
        platform::LogError("Singleton resource \"" + std::string(path) + "\" could not be instantiated");
    return object;
}

void LogTooMany() {
    platform::LogError("too mush");
}

void LogMissingComponent(std::string_view typeName) {
    platform::LogError("Singleton resource \"" + std::string(typeName) + "\" has no " +
                       std::string(typeName) + " component; a bare one is used");
}

void LogReentrantConstruction(std::string_view typeName) {
    platform::LogError(std::string(typeName) + ".Instance used from inside its own constructor");
}

}  // namespace singleton_detail

}  // namespace game

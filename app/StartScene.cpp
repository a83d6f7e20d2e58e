/*
 * Registers the component types, wires the game's managers together and then loads the first
 * scene, in that order, because a scene refers to its components by their registered names.
 */
#include "app/StartScene.h"

#include <string>

#include "app/DemoController.h"
#include "app/PathWalker.h"
#include "app/Wiring.h"
#include "battle/CombatComponents.h"
#include "battle/flow/BattleScene.h"
#include "battle/waves/EnemyGenerator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "platform/Log.h"

namespace app {

void RegisterAppComponents(engine::ComponentRegistry& registry) {
    RegisterGameComponents(registry);
    registry.Register<PathWalker>("PathWalker");
    registry.Register<DemoController>("DemoController");
}

bool LoadStartScene(engine::World& world, const std::string& sceneName) {
    RegisterAppComponents(world.registry());
    WireGame(world);
    // An empty name selects the default start scene.
    const std::string name = sceneName.empty() ? std::string(kStartSceneName) : sceneName;
    // After a failure the registrations and wiring stay in place; only the scene is absent, and
    // the caller learns of it from the result.
    if (!world.scenes().LoadScene(name)) {
        platform::LogError("cannot load the scene \"" + name + "\"; the window stays empty");
        return false;
    }
    return true;
}

}  // namespace app

#include "app/StartScene.h"

#include <string>

#include "app/DemoController.h"
#include "app/PathWalker.h"
#include "engine/ComponentRegistry.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "platform/Log.h"

namespace app {

void RegisterAppComponents(engine::ComponentRegistry& registry) {
    registry.Register<PathWalker>("PathWalker");
    registry.Register<DemoController>("DemoController");
}

bool LoadStartScene(engine::World& world) {
    RegisterAppComponents(world.registry());
    if (!world.scenes().LoadScene(kStartSceneName)) {
        platform::LogError(std::string("cannot load the start scene \"") + kStartSceneName + "\"; the window stays empty");
        return false;
    }
    return true;
}

}  // namespace app

/*
 * Fills the given registry, scene components first and then UI components.
 */
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterSceneComponents(registry);
    RegisterUiComponents(registry);
}

}  // namespace engine

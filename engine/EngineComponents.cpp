/*
 * Fills one registry with the scene components, then the UI components.
 */
#include "engine/ComponentRegistry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterSceneComponents(registry);
    RegisterUiComponents(registry);
}

}  // namespace engine

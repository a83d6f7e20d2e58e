/*
 * Installs the raycaster on enabling unless the world has one.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/UiSystem.h"

namespace engine {

void EventSystem::OnEnable() {
    if (!GetUiState(world()).raycasterInstalled) InstallUiRaycaster(world());
}

}  // namespace engine

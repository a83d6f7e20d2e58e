#include "ui/tasks/TaskAreaPages.h"

#include "engine/ComponentRegistry.h"
#include "ui/guide/GuideManager.h"
#include "ui/settings/ExitPage.h"
#include "ui/settings/OptionPop.h"

namespace game {

void RegisterTaskAreaPages(engine::ComponentRegistry& registry) {
    RegisterGuideComponents(registry);
    registry.Register<OptionPop>("OptionPop");
    registry.Register<ExitPage>("ExitPage");
}

}  // namespace game

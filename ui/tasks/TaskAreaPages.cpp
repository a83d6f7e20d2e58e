/*
 * Binds the type names of these pages and their row components to C++ classes in the component
 * registry.
 */
#include "ui/tasks/TaskAreaPages.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/guide/GuideManager.h"
#include "ui/map/MapPage.h"
#include "ui/settings/ExitPage.h"
#include "ui/settings/OptionPop.h"
#include "ui/tasks/ActivityPage.h"
#include "ui/tasks/DailyAwardPop.h"
#include "ui/tasks/DailyTaskPage.h"

namespace game {

// For the task, award and activity classes the string equals the class's kTypeName, so a rename
// has to change both. The guide's components are added by their own function.
void RegisterTaskAreaPages(engine::ComponentRegistry& registry) {
    RegisterGuideComponents(registry);
    registry.Register<OptionPop>("OptionPop");
    registry.Register<ExitPage>("ExitPage");
    registry.Register<DailyTaskPage>("DailyTaskPage");
    registry.Register<DailyTaskChild>("DailyTaskChild");
    registry.Register<AchievementChild>("AchievementChild");
    registry.Register<DailyAwardPop>("DailyAwardPop");
    registry.Register<DailyAwardChild>("DailyAwardChild");
    registry.Register<ActivityPage>("ActivityPage");
    registry.Register<ActivityPageChild>("ActivityPageChild");
    registry.Register<MapPage>("MapPage");
    registry.Register<MapPageItem>("MapPageItem");
}

}  // namespace game

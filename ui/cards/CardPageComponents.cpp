/*
 * Binds template type names to the component classes of the card, skill, tool and technology
 * pages. The one function makes a Register call per class on the registry it is handed, and keeps
 * no state of its own. Pages, pop-ups and the small cells inside them are entered alike, since a
 * page may look for a cell's component on an object built from a template, as SkillPage does with
 * its rows.
 */
#include "ui/cards/CardPageComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/cards/CardItem.h"
#include "ui/cards/LevelToolPop.h"
#include "ui/cards/ModelShow.h"
#include "ui/cards/SkillPage.h"
#include "ui/cards/StarRow.h"
#include "ui/cards/TowerInfoPop.h"
#include "ui/cards/TowerPage.h"
#include "ui/cards/TurretPage.h"
#include "ui/technology/TechnologyChangePop.h"
#include "ui/technology/TechnologyInfoPop.h"
#include "ui/technology/TechnologyPage.h"
#include "ui/technology/TechnologyPoolPage.h"
#include "ui/technology/TechnologyReducePop.h"
#include "ui/technology/TechnologyWidgets.h"

namespace game {

// The string is the lookup key and is independent of the C++ name. After renaming a class, keep
// its string as it was, or templates that name the old type stop matching.
void RegisterCardPageComponents(engine::ComponentRegistry& registry) {
    registry.Register<TurretPage>("TurretPage");
    registry.Register<TowerPage>("TowerPage");
    registry.Register<TowerCardItem>("TowerCardItem");
    registry.Register<LevelToolCard>("LevelToolCard");
    registry.Register<TowerInfoPop>("TowerInfoPop");
    registry.Register<ValueItem>("ValueItem");
    registry.Register<LevelToolPop>("LevelToolPop");
    registry.Register<SkillPage>("SkillPage");
    registry.Register<SkillPageChild>("SkillPageChild");
    registry.Register<ModelShow>("ModelShow");
    registry.Register<StarRow>("StarRow");
    registry.Register<TechnologyPage>("TechnologyPage");
    registry.Register<TechCoreItem>("TechCoreItem");
    registry.Register<TechnologyChangePop>("TechnologyChangePop");
    registry.Register<TechnologyInfoPop>("TechnologyInfoPop");
    registry.Register<TechnologyPoolUpgradePop>("TechnologyPoolUpgradePop");
    registry.Register<TechnologyPoolPage>("TechnologyPoolPage");
    registry.Register<TechnologyPoolInfoPop>("TechnologyPoolInfoPop");
    registry.Register<TechnologyReducePop>("TechnologyReducePop");
    registry.Register<TechCoreView>("TechCoreView");
    registry.Register<TechnologyPoolItem>("TechnologyPoolItem");
    registry.Register<TechnologyTag>("TechnologyTag");
}

}  // namespace game

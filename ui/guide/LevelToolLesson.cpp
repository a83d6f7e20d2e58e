/*
 * Answers, from the current tool and tutorial data, whether an element should be highlighted as
 * the next press of the level tool lesson. RoleDue asks Due, and Due asks Upgradable. Nothing is
 * stored here, so each call sees the state of that moment.
 */
#include "ui/guide/LevelToolLesson.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "progression/cards/ToolCardAttr.h"
#include "progression/cards/ToolCardDataManage.h"
#include "progression/items/DataManager.h"
#include "ui/cards/LevelToolPop.h"
#include "ui/guide/GuideTypes.h"
#include "ui/guide/TeachObject.h"

namespace game {

bool LevelToolLesson::Upgradable(engine::World& world) {
    const ToolCardDataManage* tools = ToolCardDataManage::Instance(world);
    const ToolCardAttr* tool = tools ? tools->GetData(ToolCardType::LevelUpTool) : nullptr;
    // The level limit is exclusive: with 5, a tool at level 4 is still guided and one at level 5
    // is not.
    return tool && tool->Level() < kGuidedUpToLevel && tool->IsNotMaxLevel() && tool->CheckCanUpgrade();
}

bool LevelToolLesson::Due(engine::World& world) {
    const DataManager* data = DataManager::Instance(world);
    if (data == nullptr || data->isNotTeach) return false;
    // The board lessons of level 1 come first.
    if (static_cast<int>(data->CurStep) < static_cast<int>(TeachStep::TowerUp)) return false;
    return Upgradable(world);
}

bool LevelToolLesson::RoleDue(engine::World& world, const TeachSideRole& role, const TeachObject& at,
                              bool running) {
    if (role.lesson != kName) return false;
    // A way-back role has the reverse condition: it is due once a begun lesson has nothing left to
    // upgrade.
    if (role.back) return running && !Due(world);
    if (!Due(world)) return false;
    // The tool pop-up also shows the slot tool: the lesson presses only the level tool's.
    const LevelToolPop* pop = at.gameObject().GetComponentInParent<LevelToolPop>();
    // Elements outside the pop-up pass; inside it, missing card data counts as the wrong tool.
    return pop == nullptr || (pop->toolCardData && pop->toolCardData->id == ToInt(ToolCardType::LevelUpTool));
}

}  // namespace game

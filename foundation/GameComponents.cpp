#include "foundation/GameComponents.h"

#include "battle/BattleComponents.h"
#include "battle/BattleScene.h"
#include "battle/CombatComponents.h"
#include "foundation/FoundationComponents.h"
#include "foundation/UIStart.h"
#include "progression/DataManager.h"
#include "services/EconomyWiring.h"
#include "ui/MainPage.h"
#include "ui/UiPageComponents.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RegisterFoundationComponents(registry);
    RegisterDataManagerComponents(registry);
    RegisterBattleComponents(registry);
    RegisterCombatComponents(registry);
    RegisterBattleFlowComponents(registry);
    RegisterEconomyComponents(registry);  // the services' components included
    RegisterUiPageComponents(registry);
    RegisterStartComponents(registry);
    RegisterMainPageComponents(registry);
}

}  // namespace game

/*
 * Gathers the registration of all layers by passing one registry to each layer's own function in
 * turn. A component added to a layer belongs in that layer's function; a new layer needs its call
 * added here, or its type names stay unknown.
 */
#include "foundation/GameComponents.h"

#include "battle/BattleComponents.h"
#include "battle/CombatComponents.h"
#include "battle/flow/BattleScene.h"
#include "foundation/FoundationComponents.h"
#include "foundation/UIStart.h"
#include "progression/items/DataManager.h"
#include "services/EconomyWiring.h"
#include "ui/core/UiPageComponents.h"
#include "ui/main/MainPage.h"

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

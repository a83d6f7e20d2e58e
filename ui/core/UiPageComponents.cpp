/*
 * Fills the component registry with the interface types, so that a template can name a component
 * and get the matching class. It registers the shared page types and effects itself and hands the
 * registry on to the card, store and task area modules for theirs.
 */
#include "ui/core/UiPageComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/cards/CardPageComponents.h"
#include "ui/core/BaseUIForm.h"
#include "ui/core/BlackPage.h"
#include "ui/core/LoadingPage.h"
#include "ui/core/LoadingPageBattle.h"
#include "ui/core/MessagePop.h"
#include "ui/core/UIButton.h"
#include "ui/core/UIDoTweenAnim.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIPool.h"
#include "ui/main/EarnMoneyEffect.h"
#include "ui/main/HurtUIEffect.h"
#include "ui/main/TowerLevelTxt.h"
#include "ui/store/StorePageComponents.h"
#include "ui/tasks/TaskAreaPages.h"

namespace game {

void RegisterUiPageComponents(engine::ComponentRegistry& registry) {
    // The string has to match the name written in the templates, so it must stay the same when a
    // class is renamed.
    registry.Register<UIManager>("UIManager");
    registry.Register<UIPool>("UIPool");
    registry.Register<BaseUIForm>("BaseUIForm");
    registry.Register<MessagePop>("MessagePop");
    registry.Register<BlackPage>("BlackPage");
    registry.Register<LoadingPage>("LoadingPage");
    registry.Register<LoadingPageBattle>("LoadingPageBattle");
    registry.Register<UIButton>("UIButton");
    registry.Register<UIDoTweenAnim>("UIDoTweenAnim");
    registry.Register<HurtUIEffect>("HurtUIEffect");
    registry.Register<EarnMoneyEffect>("EarnMoneyEffect");
    registry.Register<TowerLevelTxt>("TowerLevelTxt");
    RegisterCardPageComponents(registry);
    RegisterStorePageComponents(registry);
    RegisterTaskAreaPages(registry);
}

}  // namespace game

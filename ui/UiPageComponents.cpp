/*
 * Registers the UI manager, the pool, the base form and the shared pages, buttons and effects with
 * the component registry, pairing each class with a name string.
 */
#include "ui/UiPageComponents.h"

#include "engine/ComponentRegistry.h"
#include "ui/BaseUIForm.h"
#include "ui/BlackPage.h"
#include "ui/EarnMoneyEffect.h"
#include "ui/HurtUIEffect.h"
#include "ui/LoadingPage.h"
#include "ui/LoadingPageBattle.h"
#include "ui/MessagePop.h"
#include "ui/TowerLevelTxt.h"
#include "ui/UIButton.h"
#include "ui/UIDoTweenAnim.h"
#include "ui/UIManager.h"
#include "ui/UIPool.h"

namespace game {

// Adds to the registry the caller passes in and keeps no state of its own. The compiler does not
// compare a name with its type, so a misspelt string still builds.
void RegisterUiPageComponents(engine::ComponentRegistry& registry) {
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
}

}  // namespace game

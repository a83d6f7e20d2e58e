/*
 * Announces a level for a moment and then runs the stored action. The caller sets showAction, Show
 * picks the title from the current mode and starts the countdown, and Update hides the page before
 * running the action. The two free functions at the top are shared with the other battle pop-ups,
 * which call them in the same order: attach, then show.
 */
#include "ui/prompts/StartGamePop.h"

#include <string>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "foundation/Language.h"
#include "platform/Log.h"
#include "progression/items/PlayerDataManage.h"
#include "progression/levels/CheckPointDataManager.h"
#include "ui/core/UIManager.h"

namespace game {

// Called from both DOInit and Show, so a page that found no main page at first is attached later.
// Once the parent is right it returns early and leaves position and scale untouched.
void AttachUnderMainPage(BaseUIForm& page) {
    UIManager* manager = UIManager::Instance(page.world());
    BaseUIForm* main = manager ? manager->mainPage() : nullptr;
    if (main == nullptr || &main->transform() == page.transform().parent()) return;
    page.transform().SetParent(&main->transform(), false);
    page.transform().SetLocalPosition(engine::Vec3::Zero());
    page.transform().SetLocalScale(engine::Vec3::One());
}

// Attach first: the last place counts among the children of the current parent.
void ShowOverBattle(BaseUIForm& page) {
    page.gameObject().SetActive(true);
    page.transform().SetAsLastSibling();
}

namespace {

// The kill stops a tween still running from the previous showing. The panel then grows from 0.6 to
// full size, and OutBack carries it slightly past 1 before it settles.
void PlayEntrance(engine::World& world, engine::Transform* panel) {
    if (panel == nullptr) return;
    world.tweens().Kill(panel->gameObject().id());
    panel->SetLocalScale({0.6f, 0.6f, 1});
    world.tweens().DOScale(*panel, 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
}

}  // namespace

void StartGamePop::DOInit() {
    AttachUnderMainPage(*this);
}

void StartGamePop::Show() {
    AttachUnderMainPage(*this);
    ShowOverBattle(*this);
    countdown = showTime;
    const CheckPointDataManager* cp = CheckPointDataManager::Instance(world());
    const LEVEL_TYPE mode = cp ? cp->nowLevelTpye : LEVEL_TYPE::Normal;
    if (titlePop) {
        switch (mode) {
            case LEVEL_TYPE::CHALLENGE:
                titlePop->SetTransText("Card_Level");
                break;
            case LEVEL_TYPE::Coin:
                titlePop->SetTransText("Coin_Level");
                break;
            case LEVEL_TYPE::Normal: {
                const PlayerDataManage* player = PlayerDataManage::Instance(world());
                // Without player data the title falls back to level 1.
                titlePop->SetFormat("Start_Level", std::to_string(player ? player->Level() : 1));
                break;
            }
            case LEVEL_TYPE::PVP:
                platform::LogError("当前关卡类型错误!");
                break;
        }
    }
    PlayEntrance(world(), anim);
}

void StartGamePop::Update() {
    // countdown doubles as the running flag, so showTime has to be above zero for the action to
    // run.
    if (countdown <= 0) return;
    countdown -= world().time().deltaTime;
    if (countdown > 0) return;
    countdown = 0;
    // Hidden first: the action may show this pop-up again for the next level.
    gameObject().SetActive(false);
    // Runs a copy, because the action may call SetAction and replace the function while it is
    // executing.
    if (std::function<void()> action = showAction) action();
}

void StartGamePop::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    showTime = reader.Float("showTime", showTime);
    reader.ComponentRef<UIText>("titlePop", titlePop);
    reader.TransformRef("anim", anim);
}

}  // namespace game

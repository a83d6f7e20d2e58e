/*
 * Shows a brief defeat notice that needs no input. Show places it over the battle, reports the
 * loss and starts a countdown; Update runs that down in game time and calls Finish once. Finish
 * then records the failure and passes control to the reward step or to the next level.
 */
#include "ui/prompts/GameFailedTipPop.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "foundation/Language.h"
#include "progression/items/DataManager.h"
#include "progression/items/PlayerDataManage.h"
#include "progression/levels/CheckPointDataManager.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"
#include "ui/main/MainPageHooks.h"
#include "ui/prompts/GameFailedPop.h"
#include "ui/prompts/GameSuccessPop.h"
#include "ui/prompts/StartGamePop.h"

namespace game {

void GameFailedTipPop::DOInit() {
    AttachUnderMainPage(*this);
}

void GameFailedTipPop::Show() {
    engine::World& w = world();
    AttachUnderMainPage(*this);
    ShowOverBattle(*this);
    if (entranceTween) {
        // A tween left from an earlier showing would compete with the new one over the same scale.
        w.tweens().Kill(entranceTween->gameObject().id());
        entranceTween->SetLocalScale(engine::Vec3::One());
        entranceTween->SetLocalScale({0.6f, 0.6f, 1});
        w.tweens().DOScale(*entranceTween, 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
    }
    if (titleTxt) titleTxt->SetTransText("GameFailed");
    const PlayerDataManage* player = PlayerDataManage::Instance(w);
    // The report reads the level before Finish calls Failed, so it names the level that was lost.
    LevelResults::Report(w, player ? player->Level() : 0, false);
    AdvanceFailureLesson();
    countdown = showTime;
    counting_ = true;
}

void GameFailedTipPop::Update() {
    // A separate flag marks the countdown as running, so even a showTime of 0 finishes on the next
    // Update.
    if (!counting_) return;
    countdown -= world().time().deltaTime;
    if (countdown > 0) return;
    countdown = 0;
    counting_ = false;
    Finish();
}

void GameFailedTipPop::Finish() {
    engine::World& w = world();
    if (DataManager* data = DataManager::Instance(w)) data->canJump = true;
    // Hidden before the hooks run, so that a hook which shows this notice again is not undone
    // afterwards.
    gameObject().SetActive(false);
    if (PlayerDataManage* player = PlayerDataManage::Instance(w)) player->Failed();
    // When the reward hook is set, starting the next level is left to it, and the startGame call
    // below is skipped.
    if (MainPageHooks& h = MainPageHooks::Of(w); h.showRewardPop) {
        h.showRewardPop();
        return;
    }
    // Without the activity reward step: the next level, as in normal mode.
    if (UiHooks& h = UiHooks::Of(w); h.startGame) h.startGame();
    if (UIManager* manager = UIManager::Instance(w))
        if (BaseUIForm* main = manager->mainPage()) main->Refresh();
}

void GameFailedTipPop::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<UIText>("titleTxt", titleTxt);
    showTime = reader.Float("showTime", showTime);
    reader.TransformRef("entranceTween", entranceTween);
}

}  // namespace game

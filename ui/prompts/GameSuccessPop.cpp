/*
 * Handles a won level from the result page to the start of the next one. Show records the win,
 * raises the player's level where the mode calls for it and chooses a box; after the countdown
 * DoSuccess shows that box or closes straight away. Close leads to LevelCompletion, which picks
 * the next step from the mode. The level and mode are copied in Show, so the later steps still
 * refer to the level that was won. LevelResults is the shared channel through which the defeat
 * pages report too.
 */
#include "ui/prompts/GameSuccessPop.h"

#include <string>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "foundation/Language.h"
#include "progression/boxes/BoxDataManager.h"
#include "progression/items/DataManager.h"
#include "progression/items/PlayerDataManage.h"
#include "progression/levels/CheckPointDataManager.h"
#include "progression/tasks/ActivityDataManager.h"
#include "ui/core/LoadingPageBattle.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"
#include "ui/main/MainPageHooks.h"
#include "ui/prompts/StartGamePop.h"

namespace game {

LevelResults& LevelResults::Of(engine::World& world) {
    return world.Slot<LevelResults>();
}

// Does nothing when no handler is set.
void LevelResults::Report(engine::World& world, int level, bool won) {
    if (const auto& fn = Of(world).onResult) fn(level, won);
}

namespace {

constexpr int kChallengeActivity = 2;

// The box page, or without it the box opened and paid at once.
void ShowBox(engine::World& world, BoxType type, std::function<void()> closed) {
    // closed must hold a callable, since the path without a hook calls it unconditionally. On that
    // path it runs before ShowBox returns.
    if (MainPageHooks& h = MainPageHooks::Of(world); h.showBoxPage) {
        h.showBoxPage(type, std::move(closed));
        return;
    }
    if (BoxDataManager* boxes = BoxDataManager::Instance(world)) (void)boxes->OpenBox(type);
    closed();
}

}  // namespace

void GameSuccessPop::DOInit() {
    AttachUnderMainPage(*this);
}

void GameSuccessPop::Show() {
    engine::World& w = world();
    AttachUnderMainPage(*this);
    ShowOverBattle(*this);
    if (bg && !bgSpr.empty()) bg->sprite = bgSpr.front();
    if (titleTxt) titleTxt->SetTransText("Victory");
    PlayerDataManage* player = PlayerDataManage::Instance(w);
    CheckPointDataManager* cp = CheckPointDataManager::Instance(w);
    // Read before LevelUp below, so the title, the report and the box choice all use the level
    // just won.
    level = player ? player->Level() : 0;
    mode_ = cp ? cp->nowLevelTpye : LEVEL_TYPE::Normal;
    if (levelTxt) levelTxt->SetFormat("Start_Level", std::to_string(level));
    LevelResults::Report(w, level, true);
    if (BoxDataManager* boxes = BoxDataManager::Instance(w)) boxes->CheckBoxData(level);
    hasBox = false;
    switch (mode_) {
        case LEVEL_TYPE::Normal:
        case LEVEL_TYPE::Coin:
            if (player) player->LevelUp(false);
            break;
        case LEVEL_TYPE::CHALLENGE:
            hasBox = true;
            box = BoxType::CardLevel;
            break;
        case LEVEL_TYPE::PVP:
            break;
    }
    // Every fifth level brings a box: winning level 10 gives the chapter box if IsNextChapter
    // accepts 10, otherwise the boss box. Level 0, used when there is no player, is excluded
    // because 0 % 5 is also 0.
    if (level > 0 && level % 5 == 0) {
        hasBox = true;
        box = cp && cp->IsNextChapter(level) ? BoxType::Chapter : BoxType::Boss;
    }
    countdown = showTime;
    counting_ = true;
}

void GameSuccessPop::Update() {
    if (!counting_) return;
    countdown -= world().time().deltaTime;
    if (countdown > 0) return;
    countdown = 0;
    counting_ = false;
    DoSuccess();
}

void GameSuccessPop::DoSuccess() {
    // Outside challenge mode a level such as 7 closes here. Level 0 passes this test but has no
    // box, so the next check closes it.
    if (mode_ != LEVEL_TYPE::CHALLENGE && level % 5 != 0) {
        Close();
        return;
    }
    if (!hasBox) {
        Close();
        return;
    }
    const engine::ObjectId self = gameObject().id();
    engine::World* w = &world();
    // The box page may outlive this one, so the callback finds the page by id and closes it if it
    // still exists.
    ShowBox(*w, box, [w, self] {
        engine::GameObject* go = w->Find(self);
        if (auto* pop = go ? go->GetComponent<GameSuccessPop>() : nullptr) pop->Close();
    });
}

void GameSuccessPop::Close() {
    if (!gameObject().activeSelf()) return;  // one completion per win
    BaseUIForm::Close();
    LevelCompletion();
    if (DataManager* data = DataManager::Instance(world())) data->canJump = true;
}

// A chapter change comes before the mode: the loading page takes over and startGame is not called
// here. Otherwise challenge returns to the normal level, and normal starts the next one directly.
// Coin mode goes to the reward hook when CurLevel is 6 or more and the hook is set, and otherwise
// starts the next level. PVP has no follow-up.
void GameSuccessPop::LevelCompletion() {
    engine::World& w = world();
    CheckPointDataManager* cp = CheckPointDataManager::Instance(w);
    UIManager* manager = UIManager::Instance(w);
    UiHooks& h = UiHooks::Of(w);
    if (cp && cp->IsNextChapter(level)) {
        if (manager) manager->ShowPage<LoadingPageBattle>();
        return;
    }
    switch (mode_) {
        case LEVEL_TYPE::CHALLENGE:
            if (ActivityDataManager* activities = ActivityDataManager::Instance(w))
                if (ActivityAttr* attr = activities->GetActivityAttrById(kChallengeActivity)) attr->Save();
            if (manager) manager->GoToLevel(LEVEL_TYPE::Normal);
            break;
        case LEVEL_TYPE::Coin:
            if (cp && cp->CurLevel > 5) {
                if (MainPageHooks& mh = MainPageHooks::Of(w); mh.showRewardPop) {
                    mh.showRewardPop();
                    break;
                }
            }
            if (h.startGame) h.startGame();
            break;
        case LEVEL_TYPE::Normal:
            if (h.startGame) h.startGame();
            break;
        case LEVEL_TYPE::PVP:
            break;
    }
}

void GameSuccessPop::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    bgSpr = reader.StringList("bgSpr");
    reader.ComponentRef<engine::Image>("bg", bg);
    reader.ComponentRef<UIText>("titleTxt", titleTxt);
    reader.ComponentRef<UIText>("levelTxt", levelTxt);
    showTime = reader.Float("showTime", showTime);
}

}  // namespace game

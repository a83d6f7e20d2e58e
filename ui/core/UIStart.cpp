/*
 * Runs the start-up as a single routine on an object that outlives scene changes. Start stores the
 * tutorial choice and picks the background, then LoadingGame loads two scenes one after the other,
 * each mapped to half of the bar and held before activation until the bar has caught up. The
 * managers are set up while the chapter scene is still held, the board after its activation. The
 * fade's callback leads to HandOver, which opens the game and destroys the object.
 */
#include "ui/core/UIStart.h"

#include <algorithm>
#include <memory>

#include "battle/board/PlatformMgr.h"
#include "battle/effects/GameAudioManager.h"
#include "battle/flow/BattleScene.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/boxes/BoxDataManager.h"
#include "progression/items/DataManager.h"
#include "progression/items/PlayerDataManage.h"
#include "progression/levels/CheckPointDataManager.h"
#include "services/SDKManager.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"

namespace game {

namespace {

// The bar follows a scene load up to this progress; the load then waits for activation.
constexpr float kLoadHold = 0.9f;
// Once a scene is built, the bar counts on one point per this many seconds (game time).
constexpr float kBarStepSeconds = 0.01f;
constexpr float kSettleSeconds = 0.5f;
constexpr float kFadeSeconds = 0.5f;

}  // namespace

// The value is a percentage: 45 puts the slider at 0.45. A value lower than before changes
// nothing, so the bar does not jump back when a load reports less than is already shown.
void UIStart::SetLoadingBar(float value) {
    // Within one start the bar only moves forward.
    loadPrecent = std::max(loadPrecent, std::clamp(value, 0.0f, 100.0f));
    if (loadingBar) loadingBar->SetValueWithoutNotify(loadPrecent / 100.0f);
}

void UIStart::Awake() {
    // LoadingGame runs on this object, and the chapter scene is loaded in Single mode, which would
    // otherwise remove it with its scene halfway through.
    world().DontDestroyOnLoad(gameObject());
    world().SetScreenNeverSleep(true);
}

void UIStart::Start() {
    engine::World& w = world();
    if (!reedomStr.empty()) {
#ifndef NDEBUG
        if (SDKManager* sdk = SDKManager::Instance(w)) sdk->reedomStr = reedomStr;
#else
        platform::LogError("UIStart: the developer code is a debug-build setting; it is ignored here");
#endif
    }
    if (!w.store().HasKey(kVersionKey)) w.store().SetInt(kVersionKey, 0);
    if (DataManager* data = DataManager::Instance(w)) {
        // GuideManager reads this flag while it wakes, so it has to be set before the main page
        // appears and the guide is made.
        data->isNotTeach = IsNotTeach;
        // Without the tutorial nobody walks the board lessons that start level 1: skip them as
        // the lesson's end would.
        if (IsNotTeach && static_cast<int>(data->CurStep) <= static_cast<int>(TeachStep::DoMove))
            data->SetTeach(TeachStep::TowerUp);
    }
    if (loadingBg) {
        const std::string& texture = ui_hooks::IsEnglish(w) ? loadingBgSprs[0] : loadingBgSprs[1];
        if (!texture.empty()) loadingBg->texture = texture;
    }
    StartRoutine(LoadingGame());
}

// From 44.5 the steps are 45.5 up to 49.5 and then 50, because the last step is cut at the target.
// A bar already there returns without waiting.
engine::Routine UIStart::RaiseBarTo(float target) {
    while (loadPrecent < target) {
        SetLoadingBar(std::min(loadPrecent + 1, target));
        co_await engine::Seconds(kBarStepSeconds);
    }
}

engine::Routine UIStart::LoadingGame() {
    engine::World& w = world();
    ui_hooks::SetTimeRefreshFlag(w, false);

    std::shared_ptr<engine::AsyncOperation> empty =
        w.scenes().LoadSceneAsync(kEmptyScene, engine::LoadSceneMode::Additive);
    empty->allowSceneActivation = false;
    while (!empty->isDone() && empty->progress() < kLoadHold) {
        // Progress 0.8 shows as 40. The loop stops at the hold of 0.9, so RaiseBarTo has to walk
        // the remaining points to 50.
        SetLoadingBar(empty->progress() * 50);
        co_await engine::EndOfFrame();
    }
    if (empty->failed())
        platform::LogError("UIStart: the scene \"" + std::string(kEmptyScene) + "\" could not be loaded");
    co_await RaiseBarTo(50);
    empty->allowSceneActivation = true;
    co_await engine::EndOfFrame();

    std::string chapter;
    if (CheckPointDataManager* checkpoints = CheckPointDataManager::Instance(w))
        chapter = checkpoints->GetNormalChapterStr();
    // Without a chapter this stays null, and each later use checks it, so the start-up still
    // reaches the main page.
    std::shared_ptr<engine::AsyncOperation> scene;
    if (chapter.empty()) {
        platform::LogError("UIStart: the current level has no chapter scene; the battle stays empty");
    } else {
        scene = w.scenes().LoadSceneAsync(chapter, engine::LoadSceneMode::Single);
        scene->allowSceneActivation = false;
    }
    while (scene && !scene->isDone() && scene->progress() < kLoadHold) {
        SetLoadingBar(scene->progress() * 50 + 50);
        co_await engine::EndOfFrame();
    }
    if (scene && scene->failed())
        platform::LogError("UIStart: the scene \"" + chapter + "\" could not be loaded");
    // These steps come before the activation below, so the managers are prepared before the
    // chapter's objects wake.
    if (UIManager* manager = UIManager::Instance(w)) manager->Init();
    if (UiHooks& h = UiHooks::Of(w); h.prepareManagers) h.prepareManagers();
    BoxDataManager::Init();
    co_await RaiseBarTo(100);
    if (scene) scene->allowSceneActivation = true;
    co_await engine::EndOfFrame();
    co_await engine::Seconds(kSettleSeconds);

    if (UiHooks& h = UiHooks::Of(w); h.initScene) {
        h.initScene();
    } else if (PlatformMgr* board = PlatformMgr::Instance(w)) {
        board->InitPlatformMgr();
    }
    const bool doubleDamage =
        PlayerDataManage::Instance(w) && PlayerDataManage::Instance(w)->IsDoubleDamage();
    if (BattleScene* battle = BattleScene::Instance(w)) battle->DoubleAttack(doubleDamage);
    // The callback keeps an id instead of `this`: if the object is gone when the fade ends, the
    // lookup finds nothing and HandOver is skipped.
    const engine::ObjectId self = gameObject().id();
    if (UIManager* manager = UIManager::Instance(w)) {
        manager->ShowBlackPanel(
            false,
            [wp = &w, self] {
                if (engine::GameObject* go = wp->Find(self))
                    if (auto* start = go->GetComponent<UIStart>()) start->HandOver();
            },
            kFadeSeconds);
    }
    // Last: hiding the start object ends this routine.
    gameObject().SetActive(false);
}

// Turns the time refresh back on, which LoadingGame switched off at its beginning, and destroys
// the object last, since the steps before it still use the component.
void UIStart::HandOver() {
    engine::World& w = world();
    if (UIManager* manager = UIManager::Instance(w)) manager->ShowMainPage();
    if (UiHooks& h = UiHooks::Of(w); h.startGame) h.startGame();
    if (GameAudioManager* audio = GameAudioManager::Instance(w)) audio->PlayMusic(audio->UIBgm);
    ui_hooks::SetTimeRefreshFlag(w, true);
    w.Destroy(gameObject());
}

void UIStart::Load(engine::ComponentReader& reader) {
    reedomStr = reader.String("reedomStr", reedomStr);
    IsNotTeach = reader.Bool("IsNotTeach", IsNotTeach);
    reader.ComponentRef<engine::Slider>("loadingBar", loadingBar);
    reader.ComponentRef<engine::RawImage>("loadingBg", loadingBg);
    const std::vector<std::string> sprs = reader.StringList("loadingBgSprs");
    if (!sprs.empty() && sprs.size() != 2)
        reader.Error("loadingBgSprs", "expected two textures (English, other)");
    // With one texture in the list the second slot keeps its value, and Start leaves the
    // background alone when the chosen slot is empty.
    for (std::size_t i = 0; i < std::min<std::size_t>(2, sprs.size()); ++i) loadingBgSprs[i] = sprs[i];
}

void RegisterStartComponents(engine::ComponentRegistry& registry) {
    registry.Register<UIStart>("UIStart");
}

}  // namespace game

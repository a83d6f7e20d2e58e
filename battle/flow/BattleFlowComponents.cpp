#include <functional>
#include <string>

#include "battle/CombatComponents.h"
#include "battle/board/PlatformMgr.h"
#include "battle/effects/EffectsManager.h"
#include "battle/effects/GameAudioManager.h"
#include "battle/effects/ImageManager.h"
#include "battle/effects/UISoundPlay.h"
#include "battle/flow/BattleScene.h"
#include "battle/flow/FightingManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/World.h"
#include "foundation/UIStart.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"
#include "ui/main/MainPageHooks.h"
#include "ui/prompts/BossComingPop.h"
#include "ui/prompts/StartGamePop.h"

namespace game {

void RegisterBattleFlowComponents(engine::ComponentRegistry& registry) {
    registry.Register<BattleScene>("BattleScene");
    registry.Register<FightingManager>("FightingManager");
    registry.Register<GameAudioManager>("GameAudioManager");
    registry.Register<ImageManager>("ImageManager");
    registry.Register<UISoundPlay>("UISoundPlay");
}

namespace {

// Each call resolves its manager when it runs, so the hooks can be installed before any exists.
template <class F>
auto WithFlow(engine::World* w, F f) {
    return [w, f] {
        if (FightingManager* flow = FightingManager::Instance(*w)) f(*flow);
    };
}
template <class F>
auto WithScene(engine::World* w, F f) {
    return [w, f] {
        if (BattleScene* scene = BattleScene::Instance(*w)) f(*scene);
    };
}

// The start pop-up or the boss warning; without the page the level starts at once.
void ShowLevelPop(engine::World& w, bool boss, std::function<void()> start) {
    UIManager* ui = UIManager::Instance(w);
    BaseUIForm* page = nullptr;
    if (ui && boss)
        page = ui->ShowPage<BossComingPop>([&start](BossComingPop& pop) { pop.callback = start; });
    else if (ui)
        page = ui->ShowPage<StartGamePop>([&start](StartGamePop& pop) { pop.SetAction(start); });
    if (page == nullptr && start) start();
}

void InstallUiHooks(engine::World& world) {
    engine::World* w = &world;
    UiHooks& ui = UiHooks::Of(world);
    ui.pauseGame = WithFlow(w, [](FightingManager& f) { f.PauseGame(); });
    ui.continueGame = WithFlow(w, [](FightingManager& f) { f.ContinueGame(); });
    ui.startGame = WithFlow(w, [](FightingManager& f) { f.StartGame(); });
    ui.markFirstAndNeedLock = WithFlow(w, [](FightingManager& f) { f.MarkFirstAndNeedLock(); });
    ui.clearScene = WithScene(w, [](BattleScene& s) { s.ClearScene(); });
    ui.initScene = WithScene(w, [](BattleScene& s) { s.InitScene(); });
    ui.doLocked = [w](bool on) {
        if (BattleScene* scene = BattleScene::Instance(*w)) scene->DoLocked(on);
    };
    ui.playUiSound = [w](std::string_view effect) {
        if (GameAudioManager* audio = GameAudioManager::Instance(*w)) audio->PlaySoundByName(effect);
    };
    ui.prepareManagers = [w] {
        (void)GameAudioManager::Instance(*w);
        (void)ImageManager::Instance(*w);
    };
}

void InstallPageHooks(engine::World& world) {
    engine::World* w = &world;
    MainPageHooks& main = MainPageHooks::Of(world);
    main.doBossFight = WithFlow(w, [](FightingManager& f) { f.DoBossFight(); });
    main.levelExit = WithScene(w, [](BattleScene& s) { s.LevelExit(); });
    main.doSkillHurt = [w](float bossDamage) {
        if (BattleScene* scene = BattleScene::Instance(*w)) scene->DoSkillHurt(bossDamage);
    };
    main.skillEffect = [w](SkillType type) {
        EffectsManager* effects = EffectsManager::Instance(*w);
        if (!effects) return;
        // Freeze is the page's own full-screen frost; the other two play over the battle.
        if (type == SkillType::Fire) effects->ShowFireSkillEffect();
        if (type == SkillType::Lighting) effects->ShowThunderSkillEffect();
    };
    main.offlineGold = [w] {
        FightingManager* flow = FightingManager::Instance(*w);
        return flow ? flow->offlineGlodNum : 0;
    };

    FlowHooks& flow = FlowHooks::Of(world);
    flow.showLevelPop = [w](bool boss, std::function<void()> start) {
        ShowLevelPop(*w, boss, std::move(start));
    };
}

void InstallBattleHooks(engine::World& world) {
    engine::World* w = &world;
    BoardHooks& board = BoardHooks::Of(world);
    board.isPaused = [w] {
        BattleScene* scene = BattleScene::Instance(*w);
        return scene ? scene->IsPaused() : w->time().timeScale == 0;
    };
    board.playSound = [w](std::string_view clip) {
        if (GameAudioManager* audio = GameAudioManager::Instance(*w)) audio->PlayBoardSound(clip);
    };

    // The combat's hooks are a plain slot of the world.
    CombatHooks& combat = world.Slot<CombatHooks>();
    combat.getPath = [w](int id) -> Path* {
        BattleScene* scene = BattleScene::Instance(*w);
        return scene ? scene->GetPath(id) : nullptr;
    };
    combat.curLevelType = [w] {
        BattleScene* scene = BattleScene::Instance(*w);
        return scene ? scene->CurlevelType() : LEVEL_TYPE::Normal;
    };
    combat.levelComplete = WithScene(w, [](BattleScene& s) { s.LevelComplete(); });
    combat.levelFail = WithScene(w, [](BattleScene& s) { s.LevelFail(); });
    combat.playSound = [w](std::string_view clip) {
        if (GameAudioManager* audio = GameAudioManager::Instance(*w))
            audio->PlaySoundInGame(std::string(clip), false);
    };

    StartHooks& start = StartHooks::Of(world);
    start.doubleAttack = [w](bool on) {
        if (BattleScene* scene = BattleScene::Instance(*w)) scene->DoubleAttack(on);
    };
    start.playInterfaceMusic = [w] {
        if (GameAudioManager* audio = GameAudioManager::Instance(*w)) audio->PlayMusic(audio->UIBgm);
    };
}

}  // namespace

void InstallBattleFlowHooks(engine::World& world) {
    InstallUiHooks(world);
    InstallPageHooks(world);
    InstallBattleHooks(world);
}

}  // namespace game

#include "app/StartScene.h"

#include <functional>
#include <string>

#include "app/DemoController.h"
#include "app/PathWalker.h"
#include "battle/BattleComponents.h"
#include "battle/CombatComponents.h"
#include "battle/EnemyGenerator.h"
#include "battle/PlatformMgr.h"
#include "engine/ComponentRegistry.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "foundation/FoundationComponents.h"
#include "foundation/UIStart.h"
#include "platform/Log.h"
#include "progression/CheckPointDataManager.h"
#include "progression/DataManager.h"
#include "services/EconomyWiring.h"
#include "ui/BossComingPop.h"
#include "ui/MainPage.h"
#include "ui/StartGamePop.h"
#include "ui/UIManager.h"
#include "ui/UiHooks.h"
#include "ui/UiPageComponents.h"

namespace app {

namespace {

// The level start until the battle's own level flow is wired in: the announcement, then the
// level's waves.
void StartLevel(engine::World& world) {
    game::DataManager* data = game::DataManager::Instance(world);
    game::CheckPointDataManager* cp = game::CheckPointDataManager::Instance(world);
    game::UIManager* manager = game::UIManager::Instance(world);
    if (!data || !cp || !manager) return;
    if (static_cast<int>(data->CurStep) <= static_cast<int>(game::TeachStep::DoMove) && cp->CurLevel == 1) return;
    if (game::BaseUIForm* main = manager->mainPage()) main->Refresh();
    const game::LEVEL_TYPE mode = cp->nowLevelTpye;
    int level = cp->CurLevel;
    if (mode == game::LEVEL_TYPE::Coin && level > 5) level = 5;
    std::function<void()> action = [w = &world, mode, level] {
        if (game::EnemyGenerator* generator = game::EnemyGenerator::Instance(*w)) generator->GenerateEnemy(mode, level);
        if (game::UIManager* m = game::UIManager::Instance(*w)) m->CheckBossChallengeBtn(true);
    };
    if (level % 5 != 0)
        manager->ShowPage<game::StartGamePop>([&action](game::StartGamePop& pop) { pop.SetAction(action); });
    else
        manager->ShowPage<game::BossComingPop>([&action](game::BossComingPop& pop) { pop.callback = action; });
}

}  // namespace

void RegisterAppComponents(engine::ComponentRegistry& registry) {
    game::RegisterFoundationComponents(registry);
    game::RegisterDataManagerComponents(registry);
    game::RegisterBattleComponents(registry);
    game::RegisterCombatComponents(registry);
    game::RegisterEconomyComponents(registry);
    game::RegisterUiPageComponents(registry);
    game::RegisterStartComponents(registry);
    game::RegisterMainPageComponents(registry);
    registry.Register<PathWalker>("PathWalker");
    registry.Register<DemoController>("DemoController");
}

void WireGame(engine::World& world) {
    game::WireEconomy(world);
    game::InstallCombatHooks(world);
    game::UiHooks& h = game::UiHooks::Of(world);
    if (!h.curChapterScene)
        h.curChapterScene = [] {
            const game::CheckPointDataManager* cp = game::CheckPointDataManager::Instance();
            return cp ? cp->GetCurChapterStr() : std::string();
        };
    if (!h.switchLevelType)
        h.switchLevelType = [](game::LEVEL_TYPE type) {
            if (game::CheckPointDataManager* cp = game::CheckPointDataManager::Instance()) cp->GoToLevel(type);
        };
    if (!h.isNormalLevel)
        h.isNormalLevel = [] {
            const game::CheckPointDataManager* cp = game::CheckPointDataManager::Instance();
            return !cp || cp->nowLevelTpye == game::LEVEL_TYPE::Normal;
        };
    if (!h.setLevelSuccess)
        h.setLevelSuccess = [](bool won) {
            if (game::CheckPointDataManager* cp = game::CheckPointDataManager::Instance()) cp->levelSuccess = won;
        };
    if (!h.clearScene)
        h.clearScene = [] {
            if (game::EnemyGenerator* generator = game::EnemyGenerator::Existing()) generator->RemoveAll();
            if (game::PlatformMgr* board = game::PlatformMgr::Existing()) board->ClearPlatforms();
        };
    if (!h.initScene)
        h.initScene = [w = &world] {
            if (game::PlatformMgr* board = game::PlatformMgr::Instance(*w)) board->InitPlatformMgr();
            if (game::UIManager* m = game::UIManager::Instance(*w)) m->InGameShow();
        };
    if (!h.startGame) h.startGame = [w = &world] { StartLevel(*w); };
}

bool LoadStartScene(engine::World& world) {
    RegisterAppComponents(world.registry());
    WireGame(world);
    if (!world.scenes().LoadScene(kStartSceneName)) {
        platform::LogError(std::string("cannot load the start scene \"") + kStartSceneName + "\"; the window stays empty");
        return false;
    }
    return true;
}

}  // namespace app

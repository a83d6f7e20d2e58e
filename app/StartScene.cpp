#include "app/StartScene.h"

#include <memory>
#include <string>

#include "app/DemoController.h"
#include "app/PathWalker.h"
#include "battle/CombatComponents.h"
#include "battle/flow/BattleScene.h"
#include "battle/waves/EnemyGenerator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "foundation/GameComponents.h"
#include "platform/Log.h"
#include "progression/levels/CheckPointDataManager.h"
#include "services/EconomyWiring.h"
#include "ui/core/LoadingPageBattle.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"

namespace app {

namespace {

// The level flow asks its wave generator through an interface; until the combat's generator
// registers itself, this forwards to it.
class GeneratorBridge final : public game::IEnemyGenerator {
  public:
    explicit GeneratorBridge(engine::World& world) : world_(world) {}
    void GenerateEnemy(game::LEVEL_TYPE levelType, int level) override {
        if (game::EnemyGenerator* generator = game::EnemyGenerator::Instance(world_))
            generator->GenerateEnemy(levelType, level);
    }
    void RemoveAll() override {
        if (game::EnemyGenerator* generator = game::EnemyGenerator::Existing()) generator->RemoveAll();
    }
    void DoSkillHurt(float bossDamage) override {
        if (game::EnemyGenerator* generator = game::EnemyGenerator::Instance(world_))
            generator->DoSkillHurt(bossDamage);
    }

  private:
    engine::World& world_;
};

struct BridgeSlot {
    std::unique_ptr<GeneratorBridge> bridge;
};

}  // namespace

void RegisterAppComponents(engine::ComponentRegistry& registry) {
    game::RegisterGameComponents(registry);
    registry.Register<PathWalker>("PathWalker");
    registry.Register<DemoController>("DemoController");
}

void WireGame(engine::World& world) {
    game::WireEconomy(world);
    game::InstallCombatHooks(world);
    game::InstallBattleFlowHooks(world);
    if (game::BattleScene::GetEnemyGenerator(world) == nullptr) {
        BridgeSlot& slot = world.Slot<BridgeSlot>();
        slot.bridge = std::make_unique<GeneratorBridge>(world);
        game::BattleScene::SetEnemyGenerator(world, slot.bridge.get());
    }
    // The checkpoint entries of the page hooks, where no layer above has set them.
    game::UiHooks& h = game::UiHooks::Of(world);
    if (!h.curChapterScene)
        h.curChapterScene = [] {
            const game::CheckPointDataManager* cp = game::CheckPointDataManager::Instance();
            return cp ? cp->GetCurChapterStr() : std::string();
        };
    if (!h.switchLevelType)
        h.switchLevelType = [](game::LEVEL_TYPE type) {
            if (game::CheckPointDataManager* cp = game::CheckPointDataManager::Instance())
                cp->GoToLevel(type);
        };
    if (!h.isNormalLevel)
        h.isNormalLevel = [] {
            const game::CheckPointDataManager* cp = game::CheckPointDataManager::Instance();
            return !cp || cp->nowLevelTpye == game::LEVEL_TYPE::Normal;
        };
    if (!h.setLevelSuccess)
        h.setLevelSuccess = [](bool won) {
            if (game::CheckPointDataManager* cp = game::CheckPointDataManager::Instance())
                cp->levelSuccess = won;
        };
    if (game::CheckPointHooks* cph = game::CheckPointDataManager::Hooks(); cph && !cph->showBattleLoading)
        cph->showBattleLoading = [w = &world] {
            if (game::UIManager* ui = game::UIManager::Instance(*w)) ui->ShowPage<game::LoadingPageBattle>();
        };
}

bool LoadStartScene(engine::World& world, const std::string& sceneName) {
    RegisterAppComponents(world.registry());
    WireGame(world);
    const std::string name = sceneName.empty() ? std::string(kStartSceneName) : sceneName;
    if (!world.scenes().LoadScene(name)) {
        platform::LogError("cannot load the scene \"" + name + "\"; the window stays empty");
        return false;
    }
    return true;
}

}  // namespace app

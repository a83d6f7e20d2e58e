#include "battle/CombatComponents.h"

#include <string>

#include "battle/board/PlatformMgr.h"
#include "battle/effects/EffectsManager.h"
#include "battle/enemies/EnemyBase.h"
#include "battle/enemies/EnemyFactory.h"
#include "battle/flow/BattleScene.h"
#include "battle/projectiles/BezierBullet.h"
#include "battle/projectiles/BulletBezier.h"
#include "battle/projectiles/EffectBullet.h"
#include "battle/projectiles/ElectronicBullet.h"
#include "battle/projectiles/LineRenderBullet.h"
#include "battle/projectiles/SatelliteBullet.h"
#include "battle/towers/ActionController.h"
#include "battle/towers/ShootController.h"
#include "battle/towers/TowerFactory.h"
#include "battle/waves/EnemyGenerator.h"
#include "battle/waves/Path.h"
#include "battle/waves/ScenePaths.h"
#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "progression/items/DataManager.h"
#include "progression/levels/CheckPointDataManager.h"
#include "ui/core/BaseUIForm.h"
#include "ui/core/UIManager.h"

namespace game {

namespace {

// Where kill coins fly: the main page's buy button.
constexpr std::string_view kCoinTarget = "Bottom/BuyBtn";

}  // namespace

CombatHooks& CombatHooks::Of(engine::World& world) {
    return world.Slot<CombatHooks>();
}

namespace combat_hooks {

Path* GetPath(engine::World& world, int id) {
    const CombatHooks& hooks = CombatHooks::Of(world);
    if (hooks.getPath) return hooks.getPath(id);
    const ScenePaths* paths = world.FindObjectOfType<ScenePaths>();
    return paths ? paths->GetPath(id) : nullptr;
}

LEVEL_TYPE CurLevelType(engine::World& world) {
    const CombatHooks& hooks = CombatHooks::Of(world);
    if (hooks.curLevelType) return hooks.curLevelType();
    const CheckPointDataManager* checkpoints = CheckPointDataManager::Instance(world);
    return checkpoints ? checkpoints->GetNowLevelTpye() : LEVEL_TYPE::Normal;
}

namespace {

// One result per level: the first clears canJump, the result pop-up sets it again.
bool TakeResult() {
    DataManager* data = DataManager::Instance();
    if (!data || !data->canJump) return false;
    data->canJump = false;
    return true;
}

void ReportResult(bool won) {
    if (UIManager* ui = UIManager::Instance()) {
        ui->CheckBossChallengeBtn(false);
        ui->SetGameOver(won);
    }
}

}  // namespace

void LevelComplete(engine::World& world) {
    const CombatHooks& hooks = CombatHooks::Of(world);
    if (hooks.levelComplete) {
        hooks.levelComplete();
        return;
    }
    if (TakeResult()) ReportResult(true);
}

void LevelFail(engine::World& world) {
    const CombatHooks& hooks = CombatHooks::Of(world);
    if (hooks.levelFail) {
        hooks.levelFail();
        return;
    }
    if (!TakeResult()) return;
    ReportResult(false);
    if (EnemyGenerator* generator = EnemyGenerator::Existing()) generator->RemoveAll();
}

void PlaySound(engine::World& world, std::string_view clip) {
    const CombatHooks& hooks = CombatHooks::Of(world);
    if (hooks.playSound) hooks.playSound(clip);
}

void ShowDamage(engine::World& world, engine::Vec3 position, std::string_view text, TOWER_TYPE type,
                bool critical) {
    const CombatHooks& hooks = CombatHooks::Of(world);
    if (hooks.showDamage) {
        hooks.showDamage(position, text, type, critical);
        return;
    }
    if (UIManager* ui = UIManager::Instance()) ui->SetEnemyHurt(position, text, type, critical);
}

void ShowDamage(engine::World& world, engine::Vec3 position, const HugeFloat& damage, TOWER_TYPE type,
                bool critical, std::uint64_t source) {
    const CombatHooks& hooks = CombatHooks::Of(world);
    if (hooks.showDamage) {
        hooks.showDamage(position, damage.ToString(), type, critical);
        return;
    }
    if (UIManager* ui = UIManager::Instance()) ui->SetEnemyHurt(position, damage, type, critical, source);
}

}  // namespace combat_hooks

void RegisterCombatComponents(engine::ComponentRegistry& registry) {
    registry.Register<EnemyBase>("EnemyBase");
    registry.Register<EnemyFactory>("EnemyFactory");
    registry.Register<EnemyGenerator>("EnemyGenerator");
    registry.Register<TowerFactory>("TowerFactory");
    registry.Register<ShootController>("ShootController");
    registry.Register<ActionController>("ActionController");
    registry.Register<BezierBullet>("BezierBullet");
    registry.Register<DisperseBullet>("DisperseBullet");
    registry.Register<SacredSanctionBullet>("SacredSanctionBullet");
    registry.Register<SatelliteBullet>("SatelliteBullet");
    registry.Register<SatelliteRocket>("SatelliteRocket");
    registry.Register<EffectBullet>("EffectBullet");
    registry.Register<EffectLastBullet>("EffectLastBullet");
    registry.Register<ElectronicBullet>("ElectronicBullet");
    registry.Register<LineRenderBullet>("LineRenderBullet");
    registry.Register<BezierPoint>("BezierPoint");
}

void InstallCombatHooks(engine::World& world) {
    BoardHooks& board = BoardHooks::Of(world);
    if (!board.generateTower)
        board.generateTower = [](TOWER_TYPE type, int level, int star) {
            return TowerFactory::GenerateTower(type, level, star);
        };

    EffectsHooks& effects = EffectsHooks::Of(world);
    if (!effects.randomEnemyPosition)
        effects.randomEnemyPosition = []() -> std::optional<engine::Vec3> {
            const EnemyGenerator* generator = EnemyGenerator::Existing();
            const EnemyBase* enemy = generator ? generator->RandomEnemy() : nullptr;
            if (!enemy) return std::nullopt;
            return enemy->transform().position();
        };

    if (CheckPointHooks* hooks = CheckPointDataManager::Hooks()) {
        if (!hooks->bossType)
            hooks->bossType = [](int index) -> std::optional<EnemyType> {
                const EnemyFactory* factory = EnemyFactory::Instance();
                const EnemyType type = factory ? factory->GetBossEType(index) : EnemyType::None;
                if (type == EnemyType::None) return std::nullopt;
                return type;
            };
        if (!hooks->bossPath)
            hooks->bossPath = [&world](EnemyType boss) -> std::optional<int> {
                const EnemyFactory* factory = EnemyFactory::Instance();
                const PathType type = factory ? factory->GetEnemyPathType(boss) : PathType::Surficial;
                // Through the scene's lookup, which logs a scene without such a path.
                const BattleScene* scene = BattleScene::Instance(world);
                const int id = scene ? scene->GetBossPathID(type) : -1;
                if (id < 0) return std::nullopt;
                return id;
            };
    }

    if (DataManagerHooks* data = DataManager::Hooks())
        data->enemyDie.Add(&world, "coinFlight", [](const EnemyDeath& death) {
            UIManager* ui = UIManager::Instance();
            if (!ui || death.coinIcons <= 0) return;
            const BaseUIForm* main = ui->mainPage();
            const engine::Transform* target = main ? main->transform().Find(kCoinTarget) : nullptr;
            ui->SetEnemyDieMoney(death.position, death.coinIcons, target);
        });
}

}  // namespace game

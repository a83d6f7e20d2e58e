/*
 * Gives the combat code free functions for paths, level type, results, sound and damage numbers,
 * and registers the combat components by name. The path, level type and result calls ask the
 * battle scene first and use their own fallback without one. In that fallback, wins and losses
 * share DataManager's canJump flag, so whichever comes first is the one reported. Sound and damage
 * numbers are dropped when their manager is absent.
 */
#include "battle/CombatComponents.h"

#include <string>

#include "battle/board/PlatformMgr.h"
#include "battle/effects/EffectsManager.h"
#include "battle/effects/GameAudioManager.h"
#include "battle/enemies/EnemyBase.h"
#include "battle/enemies/EnemyFactory.h"
#include "battle/flow/BattlePages.h"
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
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "progression/items/DataManager.h"
#include "progression/levels/CheckPointDataManager.h"

namespace game {

namespace combat_hooks {

// Null when there is neither a battle scene nor a ScenePaths in the world, so callers must check
// the result.
Path* GetPath(engine::World& world, int id) {
    if (BattleScene* scene = BattleScene::ExistingInstance(world)) return scene->GetPath(id);
    const ScenePaths* paths = world.FindObjectOfType<ScenePaths>();
    return paths ? paths->GetPath(id) : nullptr;
}

LEVEL_TYPE CurLevelType(engine::World& world) {
    if (const BattleScene* scene = BattleScene::ExistingInstance(world)) return scene->CurlevelType();
    const CheckPointDataManager* checkpoints = CheckPointDataManager::Instance(world);
    return checkpoints ? checkpoints->GetNowLevelTpye() : LEVEL_TYPE::Normal;
}

namespace {

// One result per level: the first clears canJump, the result pop-up sets it again.
bool TakeResult() {
    // Without a DataManager no result can be taken, so neither a win nor a loss is reported.
    DataManager* data = DataManager::Instance();
    if (!data || !data->canJump) return false;
    data->canJump = false;
    return true;
}

// With no pages in the world the result is lost: canJump has been cleared by then, so a later call
// does not report it either.
void ReportResult(engine::World& world, bool won) {
    if (IBattlePages* pages = IBattlePages::Of(world)) {
        pages->CheckBossChallengeBtn(false);
        pages->SetGameOver(won);
    }
}

}  // namespace

void LevelComplete(engine::World& world) {
    if (BattleScene* scene = BattleScene::ExistingInstance(world)) {
        scene->LevelComplete();
        return;
    }
    // If a win is followed by a loss in the same level, the win clears canJump and the loss then
    // gets false from TakeResult, so it neither reports nor removes enemies.
    if (TakeResult()) ReportResult(world, true);
}

void LevelFail(engine::World& world) {
    if (BattleScene* scene = BattleScene::ExistingInstance(world)) {
        scene->LevelFail();
        return;
    }
    // Leaving here also skips RemoveAll, so a repeated loss does not touch enemies that are on the
    // field by then.
    if (!TakeResult()) return;
    ReportResult(world, false);
    if (EnemyGenerator* generator = EnemyGenerator::Existing()) generator->RemoveAll();
}

void PlaySound(engine::World& world, std::string_view clip) {
    if (GameAudioManager* audio = GameAudioManager::ExistingInstance(world))
        audio->PlaySoundInGame(std::string(clip), false);
}

void ShowDamage(engine::World& world, engine::Vec3 position, const HugeFloat& damage, TOWER_TYPE type,
                bool critical, std::uint64_t source) {
    if (IBattlePages* pages = IBattlePages::Of(world))
        pages->ShowDamage(position, damage, type, critical, source);
}

}  // namespace combat_hooks

// The name strings are what data refers to, so a new bullet or controller type needs its own line
// here before it can be made by name.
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

}  // namespace game

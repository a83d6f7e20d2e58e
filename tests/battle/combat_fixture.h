#pragma once
// A headless world on the shipped data with a chapter scene and its board, the combat wired
// in, and helpers that place towers, spawn enemies and step the world with a fixed frame.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/Wiring.h"
#include "battle/BattleComponents.h"
#include "battle/CombatComponents.h"
#include "battle/board/Platform.h"
#include "battle/board/PlatformMgr.h"
#include "battle/enemies/EnemyBase.h"
#include "battle/enemies/EnemyFactory.h"
#include "battle/projectiles/TowerBullet.h"
#include "battle/towers/ActionController.h"
#include "battle/towers/ShootController.h"
#include "battle/towers/Tower.h"
#include "battle/towers/TowerDot.h"
#include "battle/towers/TowerFactory.h"
#include "battle/waves/EnemyGenerator.h"
#include "battle/waves/Path.h"
#include "battle/waves/ScenePaths.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "foundation/FoundationComponents.h"
#include "foundation/Singleton.h"
#include "foundation/config/ConfigMgr.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/items/DataManager.h"
#include "progression/levels/CheckPointDataManager.h"
#include "tests/support/GameTestWorld.h"
#include "ui/core/BattlePagesUi.h"
#include "ui/core/UiPageComponents.h"

namespace combat_test {

using test_support::kFrame;

// The pages, with damage numbers counted instead of shown.
struct CombatPages final : game::BattlePagesUi {
    using BattlePagesUi::BattlePagesUi;
    int damageNumbers = 0;
    int criticalNumbers = 0;
    std::function<void(game::TOWER_TYPE)> onDamage;  // each number's tower type, when set
    bool countResults = false;                       // results counted here instead of shown
    int wins = 0;
    int losses = 0;
    void SetGameOver(bool won) override {
        if (!countResults) return BattlePagesUi::SetGameOver(won);
        (won ? wins : losses) += 1;
    }
    void ShowDamage(engine::Vec3, const game::HugeFloat&, game::TOWER_TYPE type, bool critical,
                    std::uint64_t) override {
        ++damageNumbers;
        if (critical) ++criticalNumbers;
        if (onDamage) onDamage(type);
    }
};

struct CombatWorld : test_support::GameTestWorld {
    CombatWorld() {
        game::RegisterFoundationComponents(world->registry());
        game::RegisterDataManagerComponents(world->registry());
        game::RegisterUiPageComponents(world->registry());
        game::RegisterBattleComponents(world->registry());
        game::RegisterCombatComponents(world->registry());
        app::WireCombat(*world);
        auto owned = std::make_unique<CombatPages>(*world);
        pages = owned.get();
        game::IBattlePages::Set(*world, std::move(owned));
    }

    // The scene and its board, as the level flow builds them.
    void LoadScene(const std::string& scene = "YongChi_1") {
        world->scenes().LoadScene(scene);
        Step();
        game::PlatformMgr::Instance()->InitPlatformMgr();
        Step();
    }
    // Results reach the pages' counters instead of the result pop-up.
    void CountResults() { pages->countResults = true; }

    void Seconds(float s) { Step(static_cast<int>(s / kFrame + 0.5f)); }

    float Gold() { return game::CurrencyDataManage::Instance()->GetCount(game::CurrencyType::Coin); }
    game::EnemyGenerator& generator() { return *game::EnemyGenerator::Instance(); }
    game::Path& path(int id) { return *game::combat_hooks::GetPath(*world, id); }
    const game::EnemyData& record(game::EnemyType type) {
        return *game::ConfigMgr::Instance()->FindEnemy(type);
    }

    // An enemy of `type` spawned on path `id` through the generator, as a spawn line does.
    game::EnemyBase& Spawn(game::EnemyType type, int pathId = 0) {
        game::EnemyBase* e = generator().CreateEnemy(record(type), pathId);
        EXPECT_NE(e, nullptr);
        return *e;
    }
    // A tower from the factory standing on platform `index` of the board.
    game::Tower& Place(game::TOWER_TYPE type, int index, int level = 1, int star = 1) {
        game::Tower* t = game::TowerFactory::GenerateTower(type, level, star);
        EXPECT_NE(t, nullptr);
        game::Platform* p = game::PlatformMgr::Instance()->FindPlatform(index);
        EXPECT_NE(p, nullptr);
        t->ChangePlatform(p);
        t->GotoPlatform();
        return *t;
    }

    // An enemy standing still at `at` with the path standing (pathIndex) and distance to its
    // next point given, for target and splash tests.
    game::EnemyBase& Hold(game::EnemyType type, engine::Vec3 at, int pathIndex = 0, float toNext = 1) {
        game::EnemyBase& e = Spawn(type, type == game::EnemyType::Normal3 ? 2 : 0);
        e.walk.path.clear();
        e.normalSpeed = e.walk.speed = 0;
        e.transform().SetPosition(at);
        e.walk.pathIndex = pathIndex;
        e.walk.disToNextPoint = toNext;
        e.RefreshSearchPosition();
        return e;
    }
    // A tower on bench platform 0 (it never shoots by itself) moved to `at`.
    game::Tower& Bench(game::TOWER_TYPE type, engine::Vec3 at, int level = 1) {
        game::Tower& t = Place(type, BenchIndex(), level);
        t.transform().SetPosition(at);
        Step();
        return t;
    }
    int BenchIndex() { return game::PlatformMgr::Instance()->platformsIlde.front()->index; }
    // Steps until `done` holds, at most `seconds`; the seconds it took, or -1.
    template <class F>
    float StepUntil(F done, float seconds) {
        const double start = world->time().time;
        for (int i = 0; i < static_cast<int>(seconds / kFrame) + 1; ++i) {
            if (done()) return static_cast<float>(world->time().time - start);
            Step();
        }
        return done() ? static_cast<float>(world->time().time - start) : -1.0f;
    }

    CombatPages* pages = nullptr;  // owned by the world
};

}  // namespace combat_test

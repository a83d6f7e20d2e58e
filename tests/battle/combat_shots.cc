// Plays a few seconds of battle in every chapter scene through the SDL back end and saves a
// PNG of each: enemies on the paths (air ones over their shadows), towers turning and
// shooting every projectile kind, hit effects, damage numbers and coin flights. Built and run
// by combat_shots.sh (the .cc suffix keeps it out of the headless test program).

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Wiring.h"
#include "battle/BattleComponents.h"
#include "battle/CombatComponents.h"
#include "battle/board/Platform.h"
#include "battle/board/PlatformMgr.h"
#include "battle/towers/Tower.h"
#include "battle/towers/TowerFactory.h"
#include "battle/waves/EnemyGenerator.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "foundation/FoundationComponents.h"
#include "foundation/Singleton.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "progression/items/DataManager.h"
#include "progression/levels/CheckPointDataManager.h"
#include "render/sdl/SdlBackend.h"
#include "tests/support/ShotBackend.h"
#include "ui/core/UiPageComponents.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

const game::TOWER_TYPE kTowers[] = {
    game::TOWER_TYPE::HuoQiangShou, game::TOWER_TYPE::SiLingFaShi, game::TOWER_TYPE::XiaoY,
    game::TOWER_TYPE::XiaoPao,      game::TOWER_TYPE::BingNv,      game::TOWER_TYPE::HuoNv,
    game::TOWER_TYPE::ZhouSi,       game::TOWER_TYPE::GuangFa,     game::TOWER_TYPE::NiuTou,
    game::TOWER_TYPE::TongKuNvWang,
};

bool Shoot(render::SdlBackend& backend, const std::string& dir, const std::string& scene, int level,
           float seconds, int towerLevel) {
    auto store = platform::MakeMemoryStore();
    platform::FixedClock clock({2024, 5, 1, 12, 0, 0});
    engine::WorldConfig cfg;
    cfg.dataDir = MD_DATA_DIR;
    cfg.store = store.get();
    cfg.clock = &clock;
    cfg.renderer = &backend;
    engine::World world(cfg);
    game::WorldScope scope(world);
    game::RegisterFoundationComponents(world.registry());
    game::RegisterDataManagerComponents(world.registry());
    game::RegisterUiPageComponents(world.registry());
    game::RegisterBattleComponents(world.registry());
    game::RegisterCombatComponents(world.registry());
    app::WireCombat(world);
    world.scenes().LoadScene(scene);
    world.Step(kFrame);
    game::PlatformMgr& board = *game::PlatformMgr::Instance();
    board.InitPlatformMgr();
    int i = 0;
    for (game::Platform* p : board.platformsBattle) {
        game::Tower* t = game::TowerFactory::GenerateTower(kTowers[i++ % std::size(kTowers)], towerLevel, 1);
        if (!t) continue;
        t->ChangePlatform(p);
        t->GotoPlatform();
    }
    game::CheckPointDataManager::Instance()->CurLevel = level;
    game::EnemyGenerator::Instance()->GenerateEnemy(game::LEVEL_TYPE::Normal, level);
    for (int f = 0; f < static_cast<int>(seconds / kFrame); ++f) world.Step(kFrame);
    const std::string path = dir + "/combat_" + scene + "_" + std::to_string(level) + ".png";
    const bool ok = backend.SaveScreenshot(path);
    std::printf("%s %s (enemies %zu)\n", ok ? "saved" : "FAILED", path.c_str(),
                game::EnemyGenerator::Instance()->Enemies().size());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string outDir = argc > 1 ? argv[1] : ".";
    auto backend = shot_support::MakeShotBackend();
    if (!backend) return 2;
    // Arguments after the folder pick one shot: scene, level, seconds, tower level. Without
    // them: mid-fight in the five chapter scenes, then a level played to its end.
    bool ok = true;
    if (argc >= 6)
        return Shoot(*backend, outDir, argv[2], std::atoi(argv[3]), static_cast<float>(std::atof(argv[4])),
                     std::atoi(argv[5]))
                   ? 0
                   : 1;
    for (const char* scene : {"YongChi_1", "BingYuan", "GongChang", "TaiKong", "JiaoWai"})
        ok &= Shoot(*backend, outDir, scene, 30, 14, 6);
    ok &= Shoot(*backend, outDir, "YongChi_1", 1, 40, 10);
    return ok ? 0 : 1;
}

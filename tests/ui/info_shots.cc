// Shows the board's info panel at 540 x 960 after a tap on a tower and after a tap on an
// enemy, with the level bar's wave preview and the towers' level marks, and saves a PNG of
// each. Built and run by info_shots.sh (the .cc suffix keeps it out of the headless tests).

#include <cstdio>
#include <memory>
#include <string>

#include "app/Wiring.h"
#include "battle/board/Platform.h"
#include "battle/board/PlatformMgr.h"
#include "battle/enemies/EnemyBase.h"
#include "battle/towers/Tower.h"
#include "battle/waves/EnemyGenerator.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "foundation/Singleton.h"
#include "foundation/config/ConfigMgr.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "progression/items/CurrencyDataManage.h"
#include "render/sdl/SdlBackend.h"
#include "tests/support/ShotBackend.h"
#include "ui/core/UIManager.h"
#include "ui/main/MainPage.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The world position is projected once, before the press, so press and release hit the same screen
// point even if the target moves between the two frames.
void TapAt(engine::World& world, engine::Vec3 at) {
    const engine::Vec3 s = world.mainCamera()->WorldToScreenPoint(at);
    for (auto kind : {engine::PlatformEventKind::PointerDown, engine::PlatformEventKind::PointerUp}) {
        engine::PlatformEvent ev;
        ev.kind = kind;
        ev.position = {s.x, s.y};
        world.PushEvent(ev);
        world.Step(kFrame);
    }
}

// Each call builds its own store, clock and world, so no purchase, enemy or open panel carries
// over to the next picture; only the backend is shared. The world is declared after the store and
// the clock and is thus destroyed before them. `strip` only changes the stored isOtherUI value,
// and the tap still follows `enemy`.
bool Take(render::SdlBackend& backend, const std::string& path, bool enemy, bool strip = false) {
    auto store = platform::MakeMemoryStore();
    store->SetInt("CHECKPOINT_CUR_KEY", 5);
    store->SetInt("CHECKPOINT_PASS_KEY", 5);
    // Step 9 is TeachStep::Teach_End, the end of the tutorial's sequence.
    store->SetInt("Teach_Step_Key", 9);
    store->SetInt("Teachnology_Teach", 1);
    store->SetInt("isOtherUI", strip ? 1 : 0);
    platform::FixedClock clock({2024, 5, 1, 12, 0, 0});
    const engine::WorldConfig cfg = shot_support::ShotConfig(*store, clock, backend);
    engine::World world(cfg);
    game::WorldScope scope(world);
    app::RegisterGameComponents(world.registry());
    app::WireEconomy(world);
    world.scenes().LoadScene("YongChi_1");
    game::PlatformMgr& board = *game::PlatformMgr::Instance();
    board.InitPlatformMgr();
    game::UIManager& ui = *game::UIManager::Instance();
    ui.ShowPage<game::MainPage>();
    // The gold is set before the purchases below, so that five towers in a row do not run short of
    // it.
    game::CurrencyDataManage::Instance()->GetData(game::CurrencyType::Coin)->SetCount(1e6f);
    for (int i = 0; i < 5; ++i) board.BuyTower();
    for (int i = 0; i < 60; ++i) world.Step(kFrame);
    if (enemy) {
        game::EnemyBase* e = game::EnemyGenerator::Instance()->CreateEnemy(
            *game::ConfigMgr::Instance()->FindEnemy(game::EnemyType::Normal2), 0);
        // Two seconds pass before the tap, and the enemy's position is read only after them, so
        // the tap aims at where it stands by then.
        for (int i = 0; i < 120; ++i) world.Step(kFrame);
        if (e) TapAt(world, e->transform().position() + engine::Vec3{0, 0.5f, 0});
    } else {
        for (game::Platform* p : board.platformsIlde)
            if (game::Tower* t = p->RelativeTower()) {
                // The tap aims 0.6 above the tower's origin, and the break stops at the first
                // bench platform that holds a tower, so the panel gets a single tap.
                TapAt(world, t->transform().position() + engine::Vec3{0, 0.6f, 0});
                break;
            }
    }
    for (int i = 0; i < 10; ++i) world.Step(kFrame);
    const bool ok = backend.SaveScreenshot(path);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string outDir = argc > 1 ? argv[1] : ".";
    auto backend = shot_support::MakeShotBackend();
    if (!backend) return 2;
    bool ok = Take(*backend, outDir + "/info_tower.png", false);
    // Take stands to the left of && so that it runs even when an earlier picture failed. With ok
    // already false, this picture is still saved and the result stays false.
    ok = Take(*backend, outDir + "/info_enemy.png", true) && ok;
    ok = Take(*backend, outDir + "/info_strip.png", false, true) && ok;
    return ok ? 0 : 1;
}

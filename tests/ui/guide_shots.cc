// Walks the level tool's lesson at 540 x 960 by tapping the hole the guide shows and saves a PNG
// of each press it points at. Built and run by guide_shots.sh (the .cc suffix keeps it out of the
// headless tests).

#include <cstdio>
#include <memory>
#include <string>

#include "app/Wiring.h"
#include "battle/board/PlatformMgr.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "foundation/Singleton.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "progression/cards/ToolCardAttr.h"
#include "progression/cards/ToolCardDataManage.h"
#include "progression/items/CurrencyAttr.h"
#include "progression/items/CurrencyDataManage.h"
#include "render/sdl/SdlBackend.h"
#include "tests/support/ShotBackend.h"
#include "ui/core/UIManager.h"
#include "ui/guide/GuideManager.h"
#include "ui/main/MainPage.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Steps(engine::World& world, int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
}

// Press and release are pushed one frame apart, so the world steps on the press before the release
// exists; one tap therefore takes two frames.
void Tap(engine::World& world, engine::Vec2 at) {
    for (auto kind : {engine::PlatformEventKind::PointerDown, engine::PlatformEventKind::PointerUp}) {
        engine::PlatformEvent ev;
        ev.kind = kind;
        ev.position = at;
        world.PushEvent(ev);
        world.Step(kFrame);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string outDir = argc > 1 ? argv[1] : ".";
    auto backend = shot_support::MakeShotBackend();
    // Exit code 2 means that no backend could be made; 1 is kept for a lesson that does not show
    // or a picture that is not saved.
    if (!backend) return 2;
    auto store = platform::MakeMemoryStore();
    store->SetInt("CHECKPOINT_CUR_KEY", 6);
    store->SetInt("CHECKPOINT_PASS_KEY", 6);
    // Both stored steps stand at 4, TeachStep::TowerUp, which is past the buying, merging and
    // placing lessons, so those do not cover the tool's lesson.
    store->SetInt("Teach_Step_Key", 4);
    store->SetInt("teachStep", 4);
    platform::FixedClock clock({2024, 5, 1, 12, 0, 0});
    const engine::WorldConfig cfg = shot_support::ShotConfig(*store, clock, *backend);
    engine::World world(cfg);
    game::WorldScope scope(world);
    app::RegisterGameComponents(world.registry());
    app::WireEconomy(world);
    game::InstallGuideHooks(world);
    world.scenes().LoadScene("YongChi_1");
    game::PlatformMgr::Instance()->InitPlatformMgr();
    // One copy of the card, with currency for its price, makes the tool upgradable. The number of
    // copies matters: with two the guide would point at the upgrade button twice, and the pictures
    // after "upgrade" would no longer match their names.
    game::ToolCardDataManage::Instance()->GetData(game::ToolCardType::LevelUpTool)->GetReward(1);
    game::CurrencyDataManage::Instance()->GetData(game::CurrencyType::PartCoin)->GetReward(5000);
    game::MainPage* main = game::UIManager::Instance()->ShowPage<game::MainPage>();
    Steps(world, 5);
    if (main) main->Refresh();
    Steps(world, 30);
    bool ok = true;
    // The names only label the files; the guide decides where each tap goes, so their order has to
    // follow the lesson's. Each picture is taken before its tap, which leaves the result of the
    // last tap without one.
    for (const char* name : {"main", "tower_page", "upgrade", "close_pop", "close_page"}) {
        const game::GuideManager* guide = game::GuideManager::Existing();
        if (guide == nullptr || !guide->MaskShowing()) {
            std::printf("FAILED no lesson shows at %s\n", name);
            return 1;
        }
        const std::string path = outDir + "/tool_lesson_" + name + ".png";
        const bool saved = backend->SaveScreenshot(path);
        std::printf("%s %s\n", saved ? "saved" : "FAILED", path.c_str());
        // A failed save is remembered but does not end the walk, so the remaining pictures are
        // still tried.
        ok = ok && saved;
        Tap(world, guide->HoleRect().Center());
        Steps(world, 40);
    }
    return ok ? 0 : 1;
}

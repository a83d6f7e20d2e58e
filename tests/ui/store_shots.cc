// Opens every store and reward page in the window at 540 x 960 in the states a player sees
// (a box half revealed and fully listed, a new hero, rewards, offers, the level-51 store) and
// saves a PNG of each. Built and run by store_shots.sh (the .cc suffix keeps it out of the
// headless test program).

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "app/Wiring.h"
#include "battle/board/PlatformMgr.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "foundation/Singleton.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/store/StoreDataManage.h"
#include "render/sdl/SdlBackend.h"
#include "tests/support/ShotBackend.h"
#include "ui/core/UIManager.h"
#include "ui/main/MainPage.h"
#include "ui/rewards/OpenBoxPage.h"
#include "ui/rewards/ShowRewardPop.h"
#include "ui/rewards/TimeItemPop.h"
#include "ui/store/StorePageComponents.h"

namespace {

// A fixed step, so waits are counted in frames: 90 of them are 1.5 seconds of game time.
constexpr float kFrame = 1.0f / 60.0f;

struct Shot {
    // Serves both as the PNG's file name and as the value the second command-line argument selects
    // by.
    std::string name;
    int level;
    // Runs once the main page has settled, and brings the game into the state to be pictured.
    std::function<void(engine::World&, game::UIManager&)> open;
};

// Each shot gets a new store, clock and world, so nothing bought or revealed in one can show up in
// the next. Only the backend is shared.
bool Take(render::SdlBackend& backend, const std::string& dir, const Shot& shot) {
    auto store = platform::MakeMemoryStore();
    // The save is filled before the world is built over it, so the game starts at the wanted level
    // with the tutorials behind it.
    store->SetInt("CHECKPOINT_CUR_KEY", shot.level);
    store->SetInt("CHECKPOINT_PASS_KEY", shot.level);
    store->SetInt("Teach_Step_Key", 9);
    store->SetInt("Teachnology_Teach", 1);
    // A clock that stands still keeps labels that depend on the time the same from run to run.
    // Store and clock are declared before the world that uses them, so they outlive it.
    platform::FixedClock clock({2024, 5, 1, 12, 0, 0});
    const engine::WorldConfig cfg = shot_support::ShotConfig(*store, clock, backend);
    engine::World world(cfg);
    game::WorldScope scope(world);
    app::RegisterGameComponents(world.registry());
    app::WireEconomy(world);
    game::WireStorePages(world);
    world.scenes().LoadScene("YongChi_1");
    game::PlatformMgr::Instance()->InitPlatformMgr();
    game::UIManager& ui = *game::UIManager::Instance();
    ui.ShowPage<game::MainPage>();
    for (int i = 0; i < 5; ++i) world.Step(kFrame);
    shot.open(world, ui);
    // Gives opening animations 1.5 seconds to finish before the picture is taken.
    for (int i = 0; i < 90; ++i) world.Step(kFrame);
    const std::string path = dir + "/" + shot.name + ".png";
    const bool ok = backend.SaveScreenshot(path);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", path.c_str());
    return ok;
}

// Waits 50 frames, about 0.83 seconds, because the box takes no taps while it opens. With `taps`
// at 0 it does nothing but wait.
void Tap(engine::World& world, game::OpenBoxPage& page, int taps) {
    for (int i = 0; i < 50; ++i) world.Step(kFrame);
    for (int i = 0; i < taps; ++i) {
        // Calls the page's handler directly, so no pointer position is needed.
        page.DoShowCardClick();
        world.Step(kFrame);
    }
}

game::OpenBoxPage& Box(game::UIManager& ui, game::BoxType type) {
    return *ui.ShowPage<game::OpenBoxPage>([type](game::OpenBoxPage& p) { p.SetBox(type); });
}

}  // namespace

int main(int argc, char** argv) {
    const std::string outDir = argc > 1 ? argv[1] : ".";
    auto backend = shot_support::MakeShotBackend();
    // Exit code 2 means no backend could be made; 1 means at least one picture was not saved.
    if (!backend) return 2;
    using W = engine::World;
    using U = game::UIManager;
    const Shot shots[] = {
        {"store_level1", 1, [](W&, U& ui) { ui.ShowPageByName("StorePage"); }},
        {"store_level51", 51, [](W&, U& ui) { ui.ShowPageByName("StorePage"); }},
        {"giftbag", 20, [](W&, U& ui) { ui.ShowPageByName("GiftBagPage"); }},
        {"box_closed", 20, [](W&, U& ui) { Box(ui, game::BoxType::Normal); }},
        {"box_newhero", 20, [](W& w, U& ui) { Tap(w, Box(ui, game::BoxType::Super), 3); }},
        {"box_card", 20,
         [](W& w, U& ui) {
             // Marks one tower as already presented before the box opens, so its line appears as a
             // plain card and not as a new hero.
             w.store().SetInt("tower" + std::to_string(0x1000), 1);
             Tap(w, Box(ui, game::BoxType::ADS), 2);
         }},
        {"box_all", 20,
         [](W& w, U& ui) {
             game::OpenBoxPage& page = Box(ui, game::BoxType::Boss);
             // Zero taps: only the wait is wanted, so that the full list is asked for after the
             // box has opened.
             Tap(w, page, 0);
             page.DoShowAllCard();
         }},
        {"reward_pack", 20,
         [](W&, U&) {
             game::StoreDataManage* store = game::StoreDataManage::Instance();
             game::StoreAttr* pack = store->GetDataByStoreId(37);
             // Grants the pack without going through a payment and queues what was paid, which the
             // reward page then lists.
             store->AddPaid(store->StoreItemBuySuccess(*pack));
             store->ShowRewardPop();
         }},
        {"reward_coin", 20,
         [](W&, U& ui) {
             // Queued before the page is shown, since it draws the pending rewards; `isSpecial`
             // selects the variant with the video button.
             game::StoreDataManage::Instance()->AddRawardKeyValue("icon_dim", "40_0");
             ui.ShowPage<game::ShowRewardPop>([](game::ShowRewardPop& p) { p.isSpecial = true; });
         }},
        {"free_diamonds", 20, [](W&, U& ui) { ui.ShowPageByName("FreeDiamondsPop"); }},
        {"free_golds", 20, [](W&, U& ui) { ui.ShowPageByName("FreeGoldsPop"); }},
        {"super_gem", 20, [](W&, U& ui) { ui.ShowPageByName("SuperGemPop"); }},
        {"super_gold", 20, [](W&, U& ui) { ui.ShowPageByName("SuperGoldPop"); }},
        {"offline", 20, [](W&, U& ui) { ui.ShowPageByName("OfflineRewardPop"); }},
        {"score", 20, [](W&, U& ui) { ui.ShowPageByName("ScorePop"); }},
        {"boost", 20,
         [](W&, U& ui) {
             ui.ShowPage<game::TimeItemPop>(
                 [](game::TimeItemPop& p) { p.SetType(game::TimeItemType::Reward); });
         }},
    };
    bool ok = true;
    // Without a second argument all shots are taken. `&=` keeps going after a failure, so one bad
    // picture does not stop the rest but still turns the exit code to 1.
    for (const Shot& shot : shots)
        if (argc <= 2 || shot.name == argv[2]) ok &= Take(*backend, outDir, shot);
    return ok ? 0 : 1;
}

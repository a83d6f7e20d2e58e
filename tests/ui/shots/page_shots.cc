// Draws the message pop-up, the black fade and the battle loading page through the SDL back
// end and saves a PNG of each, for looking at the pages. Built and run by run_shots.sh (the
// .cc suffix keeps it out of the headless test program).

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "foundation/FoundationComponents.h"
#include "foundation/Singleton.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "render/sdl/SdlBackend.h"
#include "tests/support/ShotBackend.h"
#include "ui/core/BlackPage.h"
#include "ui/core/LoadingPageBattle.h"
#include "ui/core/MessagePop.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"
#include "ui/core/UiPageComponents.h"

namespace {

// Builds a world on the SDL back end, lays a field and a road on the main layer, then opens the
// pages in turn and saves the screen at chosen moments. Steps moves the world on in fixed frames
// and Shot saves the picture, so the time stepped decides which part of an animation is seen.
// Earlier pages are closed or faded out before the next one opens. The exit code is 0 when all
// pictures were saved, 1 when one failed and 2 without a back end.
constexpr float kFrame = 1.0f / 60.0f;

void Steps(engine::World& world, float seconds) {
    // The cast drops any fraction: 0.25 s is about 15 frames, and rounding can cost one of them.
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) world.Step(kFrame);
}

bool Shot(engine::World& world, const std::string& dir, const char* name) {
    const std::string path = dir + "/" + name + ".png";
    const bool ok = world.renderer()->SaveScreenshot(path);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string outDir = argc > 1 ? argv[1] : ".";
    auto backend = shot_support::MakeShotBackend();
    if (!backend) return 2;
    auto store = platform::MakeMemoryStore();
    platform::FixedClock clock({2024, 5, 1, 12, 0, 0});
    engine::WorldConfig cfg;
    cfg.dataDir = MD_DATA_DIR;
    // The configuration takes plain pointers, so the store, the clock and the back end are
    // declared before the world and outlive it.
    cfg.store = store.get();
    cfg.clock = &clock;
    cfg.renderer = backend.get();
    engine::World world(cfg);
    game::WorldScope scope(world);
    game::RegisterFoundationComponents(world.registry());
    game::RegisterUiPageComponents(world.registry());

    game::UIManager& ui = *game::UIManager::Instance(world);
    // A stand-in for the battle behind the pages: a grass field with a road.
    engine::Transform* main = ui.LayerRoot(game::PageType::Main);
    auto& field = engine::CreateUiObject(world, "Field", main);
    field.GetComponent<engine::RectTransform>()->Stretch();
    field.AddComponent<engine::Image>().color = engine::Color{0.36f, 0.62f, 0.32f, 1};
    auto& road = engine::CreateUiObject(world, "Road", &field.transform());
    road.GetComponent<engine::RectTransform>()->SetSizeDelta({180, 1280});
    road.AddComponent<engine::Image>().color = engine::Color{0.72f, 0.6f, 0.42f, 1};
    world.Step(kFrame);

    bool ok = true;
    ui.DestoryTowerPop([] {}, [] {});
    Steps(world, 0.6f);
    // With &= the right side is evaluated even after a failure, so one failed save does not stop
    // the later pictures.
    ok &= Shot(world, outDir, "message_question");
    ui.GetPage<game::MessagePop>()->Close();
    ui.ShowMessage("WATCH_FAILED");
    Steps(world, 0.6f);
    ok &= Shot(world, outDir, "message_plain");
    ui.GetPage<game::MessagePop>()->Close();

    ui.ShowBlackPanel(true, {}, 0);
    // About half of the fade in, so the pages behind still show through the black.
    Steps(world, 0.25f);
    ok &= Shot(world, outDir, "black_half");
    ui.ShowBlackPanel(false, {}, 0);
    // Long enough for the fade out to end, which leaves the screen clear for the loading page.
    Steps(world, 0.6f);

    // Set before the loading page opens, so that a scene name is ready when the page asks for one.
    game::UiHooks::Of(world).curChapterScene = [] { return std::string("Demo"); };
    ui.ShowPage<game::LoadingPageBattle>();
    Steps(world, 0.25f);
    ok &= Shot(world, outDir, "doors_closing");
    // Added to the 0.25 s before, this makes 0.85 s: the first picture catches the doors moving,
    // the second what follows.
    Steps(world, 0.6f);
    ok &= Shot(world, outDir, "doors_loading");
    return ok ? 0 : 1;
}

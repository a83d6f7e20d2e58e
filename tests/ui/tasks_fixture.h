#pragma once
// A headless world on the shipped data over a store the test keeps and a clock it sets: the
// first chapter's scene, its board, the main page, the checkpoint and activity wiring of the
// app, and helpers that tap through pointer events.

#include <string>

#include "app/Wiring.h"
#include "battle/board/PlatformMgr.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "platform/KeyValueStore.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/levels/CheckPointDataManager.h"
#include "tests/support/GameTestWorld.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"
#include "ui/main/MainPage.h"
#include "ui/tasks/ActivityPage.h"

namespace tasks_test {

inline constexpr float kFrame = 1.0f / 60.0f;

// A player at `level` with the tutorials over.
inline void PrepareStore(platform::KeyValueStore& store, int level) {
    store.SetInt("CHECKPOINT_CUR_KEY", level);
    store.SetInt("CHECKPOINT_PASS_KEY", level);
    store.SetInt("Teach_Step_Key", 9);
    store.SetInt("teachStep", 9);
    store.SetInt("Teachnology_Teach", 1);
}

struct TasksWorld : test_support::GameTestWorld {
    TasksWorld(platform::KeyValueStore* shared, platform::DateTime now = test_support::kTestNoon)
        : GameTestWorld(shared, {.now = now}) {
        app::RegisterGameComponents(world->registry());
        app::WireEconomy(*world);
        game::InstallActivityFlow(*world);
        game::UiHooks& h = game::UiHooks::Of(*world);
        h.startGame = [this] { ++starts; };
        world->scenes().LoadScene("YongChi_1");
        game::PlatformMgr::Instance()->InitPlatformMgr();
        main = ui().ShowPage<game::MainPage>();
        Step();
    }
    ~TasksWorld() { Close(); }

    game::UIManager& ui() { return *game::UIManager::Instance(*world); }
    game::CheckPointDataManager& checkpoints() { return *game::CheckPointDataManager::Instance(); }
    float Count(game::CurrencyType type) { return game::CurrencyDataManage::Instance()->GetCount(type); }

    game::MainPage* main = nullptr;
    int starts = 0;
};

}  // namespace tasks_test

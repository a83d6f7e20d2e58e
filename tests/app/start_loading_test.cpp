// The start scene in a headless world: the loading screen's background and bar, the two scene
// loads, the hand-over to the main page and the first level, and the first-run version key.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Wiring.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "platform/KeyValueStore.h"
#include "progression/items/DataManager.h"
#include "tests/support/GameTestWorld.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIStart.h"
#include "ui/core/UiHooks.h"
#include "ui/main/MainPage.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct StartWorld : test_support::GameTestWorld {
    explicit StartWorld(platform::KeyValueStore& store) : GameTestWorld(&store) {
        app::RegisterGameComponents(world->registry());
        app::WireEconomy(*world);
        game::UiHooks::Of(*world).startGame = [this] { ++starts; };
    }
    // Before `starts` goes: the hook points at it.
    ~StartWorld() { Close(); }
    int starts = 0;
};

TEST(StartLoading, LoadsBothScenesWithAForwardBarThenHandsOver) {
    auto store = platform::MakeMemoryStore();
    StartWorld s(*store);
    ASSERT_NE(s.world->scenes().LoadScene("Start"), nullptr);
    s.world->Step(kFrame);
    game::UIStart* start = s.world->FindObjectOfType<game::UIStart>(true);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->loadingBg->texture, start->loadingBgSprs[0]) << "English shows the first background";
    EXPECT_TRUE(s.world->screenNeverSleep());
    EXPECT_EQ(store->GetInt("Version", -1), 0);
    EXPECT_FALSE(game::DataManager::Instance()->isNotTeach);  // a new player is taught

    float last = 0;
    bool sawHalf = false;
    const engine::ObjectId id = start->gameObject().id();
    int frames = 0;
    for (; frames < 1200 && s.world->Find(id) != nullptr; ++frames) {
        if (engine::GameObject* go = s.world->Find(id)) {
            const float bar = go->GetComponent<game::UIStart>()->loadPrecent;
            EXPECT_GE(bar, last) << "frame " << frames;
            last = bar;
            sawHalf = sawHalf || bar == 50;
        }
        s.world->Step(kFrame);
    }
    EXPECT_EQ(last, 100);
    EXPECT_TRUE(sawHalf);
    EXPECT_EQ(s.world->Find(id), nullptr) << "the start object is gone after the hand-over";
    // The half-second settle and the half-second fade set a floor on the loading time.
    EXPECT_GE(frames, 60);
    EXPECT_NE(s.world->scenes().GetSceneByName("YongChi_1"), nullptr);
    EXPECT_EQ(s.world->scenes().GetSceneByName("BattleEmpty"), nullptr) << "replaced by the chapter";
    auto* main = dynamic_cast<game::MainPage*>(game::UIManager::Instance()->mainPage());
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->IsVisible());
    EXPECT_EQ(s.starts, 1);
}

TEST(StartLoading, KeepsAStoredVersionAndShowsTheOtherBackgroundInChinese) {
    auto store = platform::MakeMemoryStore();
    store->SetInt("Version", 3);
    store->SetInt("LANGUAGE_KEY", 0);
    StartWorld s(*store);
    ASSERT_NE(s.world->scenes().LoadScene("Start"), nullptr);
    s.world->Step(kFrame);
    game::UIStart* start = s.world->FindObjectOfType<game::UIStart>(true);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->loadingBg->texture, start->loadingBgSprs[1]);
    EXPECT_EQ(store->GetInt("Version", -1), 3);
}

}  // namespace

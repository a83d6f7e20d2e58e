#pragma once
// A headless world on the shipped data with the first chapter's scene loaded, its board built
// and the main page shown, with hooks that count what the pages ask of the level flow, and
// helpers that tap controls through pointer events.

#include <memory>
#include <string>
#include <vector>

#include "app/Wiring.h"
#include "battle/board/Platform.h"
#include "battle/board/PlatformMgr.h"
#include "battle/flow/BattleScene.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "platform/KeyValueStore.h"
#include "progression/items/CurrencyAttr.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/levels/CheckPointDataManager.h"
#include "tests/support/GameTestWorld.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"
#include "ui/main/MainPage.h"
#include "ui/main/MainPageHooks.h"

namespace mainpage_test {

inline constexpr float kFrame = 1.0f / 60.0f;

// A store at `level` (current and passed, as the managers start from) with the tutorials over.
inline std::unique_ptr<platform::KeyValueStore> StoreAtLevel(int level, int passed) {
    std::unique_ptr<platform::KeyValueStore> store = platform::MakeMemoryStore();
    store->SetInt("CHECKPOINT_CUR_KEY", level);
    store->SetInt("CHECKPOINT_PASS_KEY", passed < 0 ? level : passed);
    store->SetInt("Teach_Step_Key", 9);
    store->SetInt("Teachnology_Teach", 1);
    return store;
}

struct GameWorld : test_support::GameTestWorld {
    // `level`: the stored current and passed level the managers start from.
    explicit GameWorld(int level = 1, int passed = -1) : GameTestWorld(StoreAtLevel(level, passed)) {
        app::RegisterGameComponents(world->registry());
        app::WireEconomy(*world);
        game::UiHooks& h = hooks();
        h.startGame = [this] { ++starts; };
        game::MainPageHooks& m = game::MainPageHooks::Of(*world);
        m.showBoxPage = [this](game::BoxType type, std::function<void()> closed) {
            boxes.push_back(type);
            closeBox = std::move(closed);
        };
        m.showTimeItemPop = [this](game::TimeItemType type) { boostPops.push_back(type); };
        world->scenes().LoadScene("YongChi_1");
        game::PlatformMgr::Instance()->InitPlatformMgr();
        main = ui().ShowPage<game::MainPage>();
        Step();
    }
    // Before the members below go: the hooks point at them.
    ~GameWorld() { Close(); }

    game::UIManager& ui() { return *game::UIManager::Instance(*world); }
    game::UiHooks& hooks() { return game::UiHooks::Of(*world); }
    game::CheckPointDataManager& checkpoints() { return *game::CheckPointDataManager::Instance(); }
    game::PlatformMgr& board() { return *game::PlatformMgr::Instance(); }
    float Gold() { return game::CurrencyDataManage::Instance()->GetCount(game::CurrencyType::Coin); }
    void SetGold(float gold) {
        game::CurrencyAttr* attr = game::CurrencyDataManage::Instance()->GetData(game::CurrencyType::Coin);
        attr->SetCount(gold);
        attr->Save();
        attr->Refresh();
    }

    [[nodiscard]] int FilledBench() {
        int n = 0;
        for (const game::Platform* p : board().platformsIlde) n += p->State() == game::PlatformState::Filled;
        return n;
    }

    game::MainPage* main = nullptr;
    int starts = 0;
    std::vector<game::BoxType> boxes;
    std::function<void()> closeBox;
    std::vector<game::TimeItemType> boostPops;
};

}  // namespace mainpage_test

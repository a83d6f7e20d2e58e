#pragma once
// A headless game world on the shipped data with the first chapter's board and the main page,
// over a store prepared as a player's (level, cards, currencies, towers on the board), with
// taps through the input layer.

#include <memory>
#include <string>

#include "app/Wiring.h"
#include "battle/board/Platform.h"
#include "battle/board/PlatformMgr.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/KeyValueStore.h"
#include "progression/items/CurrencyDataManage.h"
#include "tests/support/GameTestWorld.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"
#include "ui/main/MainPage.h"

namespace cards_test {

inline constexpr float kFrame = 1.0f / 60.0f;

// A player at `level` (current and passed) with the tutorials over.
inline std::unique_ptr<platform::KeyValueStore> PlayerStore(int level) {
    std::unique_ptr<platform::KeyValueStore> store = platform::MakeMemoryStore();
    store->SetInt("CHECKPOINT_CUR_KEY", level);
    store->SetInt("CHECKPOINT_PASS_KEY", level);
    store->SetInt("Teach_Step_Key", 9);
    store->SetInt("Teachnology_Teach", 1);
    store->SetInt("TOWER_DATA_KEYFirst", 1);
    return store;
}

inline void SetCard(platform::KeyValueStore& store, int id, int star, int debris, bool equipped) {
    store.SetString("TOWER_DATA_KEY" + std::to_string(id),
                    "{\"star\":" + std::to_string(star) + ",\"debrisNum\":" + std::to_string(debris) +
                        ",\"isNew\":false,\"isAttack\":" + (equipped ? "true" : "false") + "}");
}

inline void SetCurrency(platform::KeyValueStore& store, int id, float count) {
    store.SetString("CURRENCY_DATA_KEY" + std::to_string(id), "{\"count\":" + std::to_string(count) + "}");
    store.SetInt("CURRENCY_DATA_KEYFirst", 1);
}

inline void SetTower(platform::KeyValueStore& store, int platform, game::TOWER_TYPE type, int level) {
    store.SetInt("Platform" + std::to_string(platform), game::Platform::Pack(type, level));
}

struct CardsWorld : test_support::GameTestWorld {
    explicit CardsWorld(std::unique_ptr<platform::KeyValueStore> prepared)
        : GameTestWorld(std::move(prepared)) {
        Start();
    }
    // Over a store the test keeps for a later world.
    explicit CardsWorld(platform::KeyValueStore* kept) : GameTestWorld(kept) { Start(); }

    void Start() {
        app::RegisterGameComponents(world->registry());
        app::WireEconomy(*world);
        game::UiHooks::Of(*world).startGame = [] {};
        world->scenes().LoadScene("YongChi_1");
        game::PlatformMgr::Instance()->InitPlatformMgr();
        main = ui().ShowPage<game::MainPage>();
        Step();
    }

    game::UIManager& ui() { return *game::UIManager::Instance(*world); }
    game::PlatformMgr& board() { return *game::PlatformMgr::Instance(); }
    platform::KeyValueStore& kv() { return *storage; }
    float Balance(game::CurrencyType type) { return game::CurrencyDataManage::Instance()->GetCount(type); }

    // A press and a release at the centre of the control, a frame each, then the pages settle.
    void Tap(const engine::Component& control) {
        GameTestWorld::Tap(control);
        Step(30);
    }
    [[nodiscard]] game::Tower* TowerOn(int index) {
        game::Platform* p = board().FindPlatform(index);
        return p ? p->RelativeTower() : nullptr;
    }

    game::MainPage* main = nullptr;
};

}  // namespace cards_test

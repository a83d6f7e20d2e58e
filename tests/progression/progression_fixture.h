#pragma once
// Worlds over the shipped tables with an in-memory store and a fixed clock, and the few
// progression shortcuts several test files share.
//  - GameWorld owns its store, registers the data managers and steps a frame before it
//    closes; Restart() is a second start of the game over the same store.
//  - Game borrows a store the test keeps (StoreTest), so a second Game reopens it.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "foundation/FoundationComponents.h"
#include "foundation/Singleton.h"
#include "foundation/config/ConfigMgr.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/items/DataManager.h"
#include "progression/levels/CheckPointDataManager.h"
#include "tests/support/GameTestWorld.h"

namespace progression_test {

inline const platform::DateTime kMorning{2024, 3, 1, 9, 0, 0};
inline const platform::DateTime kNoon{2024, 3, 1, 12, 0, 0};

class GameWorld {
  public:
    explicit GameWorld(platform::DateTime now = kMorning) : game_({.now = now}) { Register(); }
    ~GameWorld() { Close(); }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    void Restart() {
        Close();
        game_.Open();
        Register();
    }

    engine::World& world() { return *game_.world; }
    platform::KeyValueStore& store() { return *game_.storage; }
    platform::FixedClock& clock() { return game_.clock; }
    std::string Text(const std::string& key) { return store().GetString(key, "<absent>"); }

  private:
    void Register() {
        game::RegisterFoundationComponents(world().registry());
        game::RegisterDataManagerComponents(world().registry());
    }
    void Close() { game_.Quit(); }

    test_support::GameTestWorld game_;
};

// A bare world at noon over a borrowed store: no components registered, no frame stepped.
struct Game : test_support::GameTestWorld {
    explicit Game(platform::KeyValueStore& store, std::uint64_t seed = 1)
        : GameTestWorld(&store, {.now = kNoon, .seed = seed}) {}
};

// Tests whose worlds come and go over one store.
class StoreTest : public ::testing::Test {
  protected:
    std::unique_ptr<platform::KeyValueStore> store = platform::MakeMemoryStore();
};

inline game::CheckPointDataManager& Checkpoints() {
    return *game::CheckPointDataManager::Instance();
}
inline void SetPlayerLevel(int level) {
    Checkpoints().CurLevel = level;
}

inline float PartCoins() {
    return game::CurrencyDataManage::Instance()->GetCount(game::CurrencyType::PartCoin);
}
inline void SetPartCoins(float n) {
    game::CurrencyDataManage::Instance()->GetData(game::CurrencyType::PartCoin)->SetCount(n);
}

// Replaces the value of a technology record before its manager reads the tables.
inline void SetTechRecordValue(int id, float value) {
    game::ConfigMgr* cfg = game::ConfigMgr::Instance();
    game::TechnologyStaticData record = *cfg->FindTechnology(id);
    record.value = value;
    cfg->technologies.mDataMap.Insert(std::to_string(id), record);
}

}  // namespace progression_test

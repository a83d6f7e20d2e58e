#pragma once
// A world over the shipped tables with an in-memory store and a fixed clock. Restart() drops
// the world and builds a new one over the same store, as a second start of the game does.

#include <memory>
#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/World.h"
#include "foundation/FoundationComponents.h"
#include "foundation/Singleton.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "progression/DataManager.h"

namespace progression_test {

inline const platform::DateTime kMorning{2024, 3, 1, 9, 0, 0};

class GameWorld {
  public:
    explicit GameWorld(platform::DateTime now = kMorning) : clock_(now) { Open(); }
    ~GameWorld() { Close(); }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    void Restart() {
        Close();
        Open();
    }

    engine::World& world() { return *world_; }
    platform::KeyValueStore& store() { return *store_; }
    platform::FixedClock& clock() { return clock_; }
    std::string Text(const std::string& key) { return store_->GetString(key, "<absent>"); }

  private:
    void Open() {
        world_ = std::make_unique<engine::World>(
            engine::WorldConfig{.dataDir = MD_DATA_DIR, .store = store_.get(), .clock = &clock_});
        game::RegisterFoundationComponents(world_->registry());
        game::RegisterDataManagerComponents(world_->registry());
        scope_ = std::make_unique<game::WorldScope>(*world_);
    }
    void Close() {
        if (world_) world_->Step(1.0f / 60.0f);  // the frame's writes land, as at a quit
        scope_.reset();
        world_.reset();
    }

    std::unique_ptr<platform::KeyValueStore> store_ = platform::MakeMemoryStore();
    platform::FixedClock clock_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<game::WorldScope> scope_;
};

}  // namespace progression_test

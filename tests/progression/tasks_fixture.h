#pragma once
// A world over the shipped tables, an in-memory store and a fixed clock, with the economy
// (boxes, boosts, tasks, sign-in, achievements, activities, services) wired in before the
// item router is created. Restart() is a second start of the game over the same store.

#include <memory>
#include <string>

#include "engine/World.h"
#include "foundation/FoundationComponents.h"
#include "foundation/Singleton.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "progression/AchievementReports.h"
#include "progression/ActivityDataManager.h"
#include "progression/BoxDataManager.h"
#include "progression/DailyAwardSystem.h"
#include "progression/DailyTaskManage.h"
#include "progression/DataManager.h"
#include "progression/TimeItemManage.h"
#include "services/EconomyWiring.h"
#include "services/SDKManager.h"

namespace economy_test {

inline const platform::DateTime kMorning{2024, 3, 1, 9, 0, 0};
inline constexpr float kFrame = 0.25f;

class EconomyWorld {
  public:
    explicit EconomyWorld(platform::DateTime now = kMorning, std::uint64_t seed = 7)
        : clock_(now), seed_(seed) {
        Open();
    }
    ~EconomyWorld() { Close(); }
    EconomyWorld(const EconomyWorld&) = delete;
    EconomyWorld& operator=(const EconomyWorld&) = delete;

    // A second start: the world goes, the store stays. DataManager runs the day check.
    void Restart() {
        Close();
        Open();
    }
    // Real seconds of frames at a fixed step (the clock's tick needs about a second).
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) world_->Step(kFrame);
    }
    // Moves the wall clock and lets one tick pick the new time up.
    void Pass(std::int64_t seconds) {
        clock_.Advance(seconds);
        Run(1.5f);
    }

    engine::World& world() { return *world_; }
    platform::KeyValueStore& store() { return *store_; }
    platform::FixedClock& clock() { return clock_; }
    std::string Text(const std::string& key) { return store_->GetString(key, "<absent>"); }

  private:
    void Open() {
        world_ = std::make_unique<engine::World>(engine::WorldConfig{
            .dataDir = MD_DATA_DIR, .store = store_.get(), .clock = &clock_, .seed = seed_});
        game::RegisterFoundationComponents(world_->registry());
        game::RegisterDataManagerComponents(world_->registry());
        game::RegisterEconomyComponents(world_->registry());
        scope_ = std::make_unique<game::WorldScope>(*world_);
        // What WireEconomy does, step by step: the test programs then link each part directly.
        game::DailyAwardSystem::Wire(*world_);
        game::TimeItemManage::Wire(*world_);
        game::DailyTaskManage::Wire(*world_);
        game::SDKManager::Wire(*world_);
        game::ActivityDataManager::Wire(*world_);
        game::BoxDataManager::Wire(*world_);
        game::WireProgressReports(*world_);
        (void)game::DataManager::Instance();
    }
    void Close() {
        if (world_) world_->Step(1.0f / 60.0f);
        scope_.reset();
        world_.reset();
    }

    std::unique_ptr<platform::KeyValueStore> store_ = platform::MakeMemoryStore();
    platform::FixedClock clock_;
    std::uint64_t seed_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<game::WorldScope> scope_;
};

}  // namespace economy_test

#pragma once
// A world over the shipped tables, an in-memory store and a fixed clock, with the economy
// (boxes, boosts, tasks, sign-in, achievements, activities, services) wired in before the
// item router is created. Restart() is a second start of the game over the same store.

#include <functional>
#include <memory>
#include <string>

#include "app/Wiring.h"
#include "engine/core/World.h"
#include "foundation/FoundationComponents.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "progression/boosts/TimeItemManage.h"
#include "progression/boxes/BoxDataManager.h"
#include "progression/items/DataManager.h"
#include "progression/tasks/AchievementReports.h"
#include "progression/tasks/ActivityDataManager.h"
#include "progression/tasks/DailyAwardSystem.h"
#include "progression/tasks/DailyTaskManage.h"
#include "services/SDKManager.h"
#include "tests/support/GameTestWorld.h"

namespace economy_test {

inline const platform::DateTime kMorning{2024, 3, 1, 9, 0, 0};
inline constexpr float kFrame = 0.25f;

class EconomyWorld {
  public:
    // `extraWiring` runs after the economy's wiring, before the item router is created.
    explicit EconomyWorld(platform::DateTime now = kMorning, std::uint64_t seed = 7,
                          std::function<void()> extraWiring = {})
        : game_({.now = now, .seed = seed}), extraWiring_(std::move(extraWiring)) {
        Wire();
    }
    ~EconomyWorld() { Close(); }
    EconomyWorld(const EconomyWorld&) = delete;
    EconomyWorld& operator=(const EconomyWorld&) = delete;

    // A second start: the world goes, the store stays. DataManager runs the day check.
    void Restart() {
        Close();
        game_.Open();
        Wire();
    }
    // Real seconds of frames at a fixed step (the clock's tick needs about a second).
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) world().Step(kFrame);
    }
    // Moves the wall clock and lets one tick pick the new time up.
    void Pass(std::int64_t seconds) {
        clock().Advance(seconds);
        Run(1.5f);
    }

    engine::World& world() { return *game_.world; }
    platform::KeyValueStore& store() { return *game_.store; }
    platform::FixedClock& clock() { return game_.clock; }
    std::string Text(const std::string& key) { return store().GetString(key, "<absent>"); }

  private:
    void Wire() {
        engine::World& w = world();
        game::RegisterFoundationComponents(w.registry());
        game::RegisterDataManagerComponents(w.registry());
        game::RegisterServicesComponents(w.registry());
        app::WireEconomy(w);
        if (extraWiring_) extraWiring_();
        (void)game::DataManager::Instance();
    }
    void Close() { game_.Quit(); }

    test_support::GameTestWorld game_;
    std::function<void()> extraWiring_;
};

}  // namespace economy_test

#pragma once
// A game world whose SDK runs its Android code paths against our simulated device side,
// over the shipped tables, a fixed clock and a store that outlives restarts. Frames step
// device time too, so scheduled answers arrive as the scenario says.

#include <memory>
#include <string>
#include <vector>

#include "app/Wiring.h"
#include "engine/core/World.h"
#include "foundation/FoundationComponents.h"
#include "platform/KeyValueStore.h"
#include "platform/NativeBridge.h"
#include "platform/device/DeviceSide.h"
#include "progression/boosts/TimeItemManage.h"
#include "progression/boxes/BoxDataManager.h"
#include "progression/items/DataManager.h"
#include "progression/tasks/AchievementReports.h"
#include "progression/tasks/ActivityDataManager.h"
#include "progression/tasks/DailyAwardSystem.h"
#include "progression/tasks/DailyTaskManage.h"
#include "sdk/KorvoControl.h"
#include "services/MissedOrders.h"
#include "services/SDKManager.h"
#include "tests/support/GameTestWorld.h"

namespace device_test {

inline constexpr float kFrame = 0.25f;

// Pays charge ids and remembers which.
struct CountingDelivery final : game::IChargeDelivery {
    std::vector<int> paid;
    bool DeliverCharge(int chargeId) override {
        paid.push_back(chargeId);
        return true;
    }
};

class DeviceWorld {
  public:
    explicit DeviceWorld(platform::device::DeviceScenario scenario, std::string journal = {})
        : scenario_(std::move(scenario)), journal_(std::move(journal)), game_(test_support::WorldOptions{}) {
        Close();
        Open();
    }
    ~DeviceWorld() { Close(); }
    DeviceWorld(const DeviceWorld&) = delete;
    DeviceWorld& operator=(const DeviceWorld&) = delete;

    // A second start over the same store; the device reports what it still holds.
    void Restart() {
        Close();
        Open();
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            device_->Advance(kFrame);
            world().Step(kFrame);
        }
    }
    engine::World& world() { return *game_.world; }
    platform::KeyValueStore& store() { return *game_.storage; }
    platform::device::DeviceSide& device() { return *device_; }
    game::SDKManager& services() { return *game::SDKManager::Instance(); }

  private:
    void Open() {
        game_.Open();
        engine::World& w = world();
        bridge_ = std::make_unique<platform::NativeBridge>(w.mainQueue());
        device_ = std::make_unique<platform::device::DeviceSide>(*bridge_, scenario_, journal_);
        device_->Install();
        game::KorvoControl::UseDevice(*bridge_);
        game::RegisterFoundationComponents(w.registry());
        game::RegisterDataManagerComponents(w.registry());
        game::RegisterServicesComponents(w.registry());
        app::WireEconomy(w);
        (void)game::DataManager::Instance();
        (void)game::SDKManager::Instance();
    }
    // The world goes first: its components may still reach the bridge while they shut down.
    void Close() {
        if (game_.world) game_.world->Step(1.0f / 60.0f);
        game_.Close();
        device_.reset();
        bridge_.reset();
    }

    platform::device::DeviceScenario scenario_;
    std::string journal_;
    test_support::GameTestWorld game_;
    std::unique_ptr<platform::NativeBridge> bridge_;
    std::unique_ptr<platform::device::DeviceSide> device_;
};

// A scenario from JSON text (the test's own table).
inline platform::device::DeviceScenario Scenario(const std::string& json) {
    return platform::device::ParseDeviceScenario(json).scenario;
}

}  // namespace device_test

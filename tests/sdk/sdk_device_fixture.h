#pragma once
// A bare world whose SDK runs its Android code paths against the simulated device, with the
// test's game callback (or the SDK's default one): no game managers, so the SDK is tested on
// its own.

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "platform/NativeBridge.h"
#include "platform/device/DeviceSide.h"
#include "sdk/KorvoControl.h"
#include "sdk/KorvoSDK.h"
#include "tests/support/GameTestWorld.h"

namespace sdk_test {

class SdkDeviceWorld {
  public:
    explicit SdkDeviceWorld(const std::string& scenarioJson = "{}",
                            std::unique_ptr<game::SDKCallback> callback = nullptr)
        : bridge_(std::make_unique<platform::NativeBridge>(game_.world->mainQueue())),
          device_(std::make_unique<platform::device::DeviceSide>(
              *bridge_, platform::device::ParseDeviceScenario(scenarioJson).scenario)) {
        device_->Install();
        game::KorvoControl::UseDevice(*bridge_);
        game::KorvoSDK::Init(std::move(callback));
    }
    ~SdkDeviceWorld() { game_.Close(); }
    SdkDeviceWorld(const SdkDeviceWorld&) = delete;
    SdkDeviceWorld& operator=(const SdkDeviceWorld&) = delete;

    void Run(float seconds, float frame = 0.25f) {
        for (float t = 0; t < seconds; t += frame) {
            device_->Advance(frame);
            game_.world->Step(frame);
        }
    }
    engine::World& world() { return *game_.world; }
    platform::KeyValueStore& store() { return *game_.storage; }
    platform::device::DeviceSide& device() { return *device_; }

  private:
    test_support::GameTestWorld game_;
    std::unique_ptr<platform::NativeBridge> bridge_;
    std::unique_ptr<platform::device::DeviceSide> device_;
};

}  // namespace sdk_test

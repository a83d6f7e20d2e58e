#pragma once
// With --device: the ad module on our simulated device's ad networks, over the device run's
// native bridge, and the SDK's push component handing its advertisements to the module.
// Headless runs move the ad timers with the frames; windowed runs use the worker thread's
// real time.

#include <memory>
#include <string>

#include "platform/Json.h"

namespace engine {
class World;
}
namespace platform {
class NativeBridge;
namespace device {
class AdNetworks;
}
}  // namespace platform

namespace app {

class DeviceAds {
  public:
    // `adsSection`: the device scenario's "ads" object; null: the device's server sends no
    // configuration, so the module falls back to its default (data/Ads/ad_config.json).
    static std::unique_ptr<DeviceAds> Attach(engine::World& world, const std::string& dataDir, bool headless,
                                             platform::NativeBridge& bridge,
                                             const platform::Json* adsSection);
    ~DeviceAds();

  private:
    DeviceAds() = default;
    std::unique_ptr<platform::device::AdNetworks> networks_;
};

}  // namespace app

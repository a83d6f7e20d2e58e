#pragma once
// --device: the game's Android code paths against our simulated device side. Owns the native
// bridge and the device, and steps the device's time with the frames.

#include <memory>
#include <string>

namespace engine {
class World;
}
namespace platform {
class NativeBridge;
namespace device {
class DeviceSide;
}
}  // namespace platform

namespace app {

class DeviceRun {
  public:
    // Before the start scene loads. `scenarioFile` empty: the scenario shipped in the data.
    // The journal of logs and analytics goes to `saveDir` (none when it is empty).
    DeviceRun(engine::World& world, const std::string& dataDir, const std::string& saveDir,
              const std::string& scenarioFile);
    ~DeviceRun();
    DeviceRun(const DeviceRun&) = delete;
    DeviceRun& operator=(const DeviceRun&) = delete;

    [[nodiscard]] platform::device::DeviceSide& device() { return *device_; }
    [[nodiscard]] platform::NativeBridge& bridge() { return *bridge_; }

  private:
    std::unique_ptr<platform::NativeBridge> bridge_;
    std::unique_ptr<platform::device::DeviceSide> device_;
};

}  // namespace app

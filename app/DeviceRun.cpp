/*
 * Sets up the simulated device for a world. The constructor builds the bridge, then the device
 * that works through it, installs the device, points KorvoControl at the bridge and adds a
 * persistent object whose component advances the device's clock in Update.
 */
#include "app/DeviceRun.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "platform/Log.h"
#include "platform/NativeBridge.h"
#include "platform/device/DeviceSide.h"
#include "sdk/KorvoControl.h"

namespace app {

namespace {

// Device time follows real time, so answers come as late as the scenario says.
class DevicePump final : public engine::Component {
  public:
    platform::device::DeviceSide* device = nullptr;
    void Update() override {
        if (device) device->Advance(world().time().unscaledDeltaTime);
    }
};

}  // namespace

DeviceRun::DeviceRun(engine::World& world, const std::string& dataDir, const std::string& saveDir,
                     const std::string& scenarioFile) {
    const std::string path = scenarioFile.empty() ? dataDir + "/Device/scenario.json" : scenarioFile;
    bridge_ = std::make_unique<platform::NativeBridge>(world.mainQueue());
    device_ = std::make_unique<platform::device::DeviceSide>(
        *bridge_, platform::device::LoadDeviceScenario(path),
        saveDir.empty() ? std::string() : saveDir + "/device-journal.jsonl");
    device_->SetExitHandler([&world] { world.Quit(); });
    device_->Install();
    game::KorvoControl::UseDevice(*bridge_);
    engine::GameObject& pump = world.CreateObject("DevicePump");
    world.DontDestroyOnLoad(pump);
    // The pump only borrows the device, so this DeviceRun has to outlive the world's last update.
    pump.AddComponent<DevicePump>().device = device_.get();
    platform::LogInfo("simulated device: scenario " + path);
}

// Members are destroyed in reverse order of declaration, so the device goes before the bridge it
// was given by reference.
DeviceRun::~DeviceRun() = default;

}  // namespace app

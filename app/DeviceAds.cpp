/*
 * Puts the ad module on top of simulated ad networks that share one native bridge with it. Attach
 * settles the scenario first, then installs the module, then builds and registers the networks,
 * whose delayed answers run on the module's own timers, and last gives the SDK its mediation
 * object. The returned object owns the networks.
 */
#include "app/DeviceAds.h"

#include <fstream>
#include <sstream>

#include "ads/api/LAdsAPI.h"
#include "engine/core/World.h"
#include "platform/Log.h"
#include "platform/NativeBridge.h"
#include "platform/device/AdNetworks.h"
#include "sdk/KorvoControl.h"
#include "sdk/push/AdModuleMediation.h"

namespace app {

namespace {
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        platform::LogError("device ads: cannot read " + path);
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

// Defined here, where AdNetworks is a complete type, as the unique_ptr member needs that to delete
// it.
DeviceAds::~DeviceAds() = default;

std::unique_ptr<DeviceAds> DeviceAds::Attach(engine::World& world, const std::string& dataDir, bool headless,
                                             platform::NativeBridge& bridge,
                                             const platform::Json* adsSection) {
    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<DeviceAds> ads(new DeviceAds());

    platform::device::AdNetworksScenario scenario =
        adsSection ? platform::device::ParseAdNetworksScenario(*adsSection)
                   : platform::device::AdNetworksScenario{};
    // A scenario with its own default text keeps it. An unreadable file is logged and leaves the
    // text empty.
    if (scenario.defaultConfigText.empty())
        scenario.defaultConfigText = ReadText(dataDir + "/Ads/ad_config.json");

    game::AdEnvironment env;
    env.bridge = &bridge;
    if (headless) {
        env.timers = std::make_unique<game::SteppedAdTimers>(world.mainQueue());
        env.driveSteppedTimers = true;
    }
    env.openLog = true;
    game::LAdModule& module = game::LAdsAPI::Install(world, std::move(env));
    ads->networks_ = std::make_unique<platform::device::AdNetworks>(
        bridge, std::move(scenario), [&module](std::int64_t ms, std::function<void()> action) {
            module.timers().Start(ms, std::move(action));
        });
    ads->networks_->Register();
    // The SDK starts the module when its push component starts.
    game::KorvoControl::SetAdMediation(std::make_unique<game::AdModuleMediation>());
    platform::LogInfo("advertisements go through the ad module on the simulated device");
    return ads;
}

}  // namespace app

#include "app/DeviceAds.h"

#include <fstream>
#include <sstream>

#include "ads/api/LAdsAPI.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "platform/Log.h"
#include "platform/NativeBridge.h"
#include "platform/device/AdNetworks.h"
#include "sdk/KorvoSDK.h"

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

DeviceAds::~DeviceAds() = default;

std::unique_ptr<DeviceAds> DeviceAds::Attach(engine::World& world, const std::string& dataDir, bool headless,
                                             const platform::Json* adsSection) {
    std::unique_ptr<DeviceAds> ads(new DeviceAds());
    ads->bridge_ = std::make_unique<platform::NativeBridge>(world.mainQueue());
    ads->bridge_->SetMessageDispatcher(
        [&world](const std::string& receiver, const std::string& method, const std::string& text) {
            engine::GameObject* object = world.FindByName(receiver);
            if (object == nullptr || !object->SendMessage(method, text))
                platform::LogError("device message " + receiver + "." + method + " found no receiver");
        });

    platform::device::AdNetworksScenario scenario =
        adsSection ? platform::device::ParseAdNetworksScenario(*adsSection)
                   : platform::device::AdNetworksScenario{};
    if (scenario.defaultConfigText.empty())
        scenario.defaultConfigText = ReadText(dataDir + "/Ads/ad_config.json");

    game::AdEnvironment env;
    env.bridge = ads->bridge_.get();
    if (headless) {
        env.timers = std::make_unique<game::SteppedAdTimers>(world.mainQueue());
        env.driveSteppedTimers = true;
    }
    env.openLog = true;
    game::LAdModule& module = game::LAdsAPI::Install(world, std::move(env));
    ads->networks_ = std::make_unique<platform::device::AdNetworks>(
        *ads->bridge_, std::move(scenario), [&module](std::int64_t ms, std::function<void()> action) {
            module.timers().Start(ms, std::move(action));
        });
    ads->networks_->Register();
    game::LAdsAPI::InitSDK();
    game::KorvoSDK::SetAdModule([](int position, std::function<void(bool)> handler) {
        game::LAdsAPI::ShowAd(position, std::move(handler));
    });
    platform::LogInfo("advertisements go through the ad module on the simulated device");
    return ads;
}

}  // namespace app

// The services door over the ad module on the simulated networks: whatever the networks do,
// every request gets exactly one result and the game's time scale and sound come back.
#include <gtest/gtest.h>

#include <memory>

#include "ads/api/LAdsAPI.h"
#include "engine/core/GameObject.h"
#include "platform/NativeBridge.h"
#include "platform/device/AdNetworks.h"
#include "sdk/KorvoSDK.h"
#include "services/SDKManager.h"
#include "tests/progression/tasks_fixture.h"

namespace {

using namespace game;
using platform::device::AdNetworksScenario;
using platform::device::AdUnitScenario;

// The economy world with the ad module on the simulated device, its timers moved with the frames.
class DeviceAds {
  public:
    // The members are built in dependency order: the bridge, its dispatcher, the timers, the
    // device on top of them, and last the ad module that talks to the device over the bridge.
    explicit DeviceAds(economy_test::EconomyWorld& game, AdUnitScenario behaviour) : game_(game) {
        engine::World& world = game.world();
        bridge_ = std::make_unique<platform::NativeBridge>(world.mainQueue());
        bridge_->SetMessageDispatcher(
            [&world](const std::string& receiver, const std::string& method, const std::string& text) {
                // A message whose receiver is not in the world is dropped here without a log.
                if (engine::GameObject* object = world.FindByName(receiver))
                    object->SendMessage(method, text);
            });
        auto timers = std::make_unique<SteppedAdTimers>(world.mainQueue());
        // Ownership of the timers moves into the AdEnvironment below, so a plain pointer is kept.
        // The device schedules on the same object as the module, and one Advance moves both.
        timers_ = timers.get();
        AdNetworksScenario scenario;
        scenario.configText =
            R"({"status":1,"data":[{"pool_type":1,"ad_detail":["admob|a|k|v1|1|99|9","unity|a|k|v2|1|99|4"]}]})";
        scenario.defaults = behaviour;
        device_ = std::make_unique<platform::device::AdNetworks>(
            *bridge_, scenario,
            [this](std::int64_t ms, std::function<void()> action) { timers_->Start(ms, std::move(action)); });
        device_->Register();
        AdEnvironment env;
        env.bridge = bridge_.get();
        env.timers = std::move(timers);
        LAdsAPI::Install(world, std::move(env));
        LAdsAPI::InitSDK();
        KorvoSDK::SetAdModule([](int position, std::function<void(bool)> handler) {
            LAdsAPI::ShowAd(position, std::move(handler));
        });
    }
    // The module is set through a static call and outlives this object, so it is cleared before
    // the world it works on goes away.
    ~DeviceAds() { KorvoSDK::SetAdModule({}); }

    void Run(double seconds) {
        // Both clocks move by the same quarter second: Run(3) makes 12 passes, each 250 ms of
        // timer time and then one 0.25 s frame.
        for (double t = 0; t < seconds; t += 0.25) {
            timers_->Advance(250);
            game_.world().Step(0.25f);
        }
    }

  private:
    economy_test::EconomyWorld& game_;
    std::unique_ptr<platform::NativeBridge> bridge_;
    std::unique_ptr<platform::device::AdNetworks> device_;
    SteppedAdTimers* timers_ = nullptr;
};

struct DoorCase {
    const char* name;
    AdUnitScenario behaviour;
    bool watched;
    double answeredWithin;  // seconds after the request
};

TEST(SDKManagerThroughAdModule, OneResultAndTheGameBackWhateverTheNetworksDo) {
    // Bounds are the scripted time plus about 5 s: a 30 s play whose result comes 5 s late gets
    // 40. An ad that reported its start is held to kAdShowingTimeoutSeconds, one that sent no
    // event to kAdTimeoutSeconds.
    const DoorCase cases[] = {
        {"complete, longer than the start bound", {.playMs = 90000}, true, 95},
        {"skipped", {.play = "skip"}, false, 35},
        {"show fails", {.play = "fail"}, false, 5},
        {"result after the close", {.playMs = 30000, .events = "late", .lateMs = 5000}, true, 40},
        {"every event twice", {.playMs = 30000, .events = "twice"}, true, 35},
        {"starts, then nothing", {.events = "never"}, false, SDKManager::kAdShowingTimeoutSeconds + 5},
        {"no event at all", {.events = "silent"}, false, SDKManager::kAdTimeoutSeconds + 5},
        {"nothing loads", {.loads = {"never"}}, false, 1},
    };
    for (const DoorCase& c : cases) {
        SCOPED_TRACE(c.name);
        economy_test::EconomyWorld game;
        SDKManager* services = SDKManager::Instance();
        std::vector<bool> sound;
        services->pauseSound = [&](bool paused) { sound.push_back(paused); };
        DeviceAds ads(game, c.behaviour);
        ads.Run(3);
        // A scale other than the default 1 tells a real restore from a plain reset.
        game.world().SetTimeScale(0.5f);

        std::vector<bool> results;
        services->ShowADS(VideoADSType::DoubleAward, [&](bool ok) { results.push_back(ok); });
        // With nothing loaded the answer may come inside ShowADS, and then the pause is already
        // undone.
        if (results.empty()) {
            EXPECT_EQ(game.world().time().timeScale, 0.0f) << "paused while it plays";
        }
        ads.Run(c.answeredWithin);
        EXPECT_EQ(results, std::vector<bool>{c.watched});
        EXPECT_EQ(services->PendingAds(), 0u);
        EXPECT_EQ(game.world().time().timeScale, 0.5f);
        // Exactly one pause and one resume, also when the network sends its events twice.
        EXPECT_EQ(sound, (std::vector<bool>{true, false}));
        // This further wait would bring out a timeout or late event that still answers a finished
        // request.
        ads.Run(SDKManager::kAdShowingTimeoutSeconds);
        EXPECT_EQ(results.size(), 1u) << "no second answer later";
    }
}

}  // namespace

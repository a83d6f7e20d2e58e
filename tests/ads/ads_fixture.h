/*
 * Builds configuration texts for the ad module and runs the module against a simulated device
 * inside a test world. Opening wires the bridge, the shared timers, the device and the module in
 * that order, then starts the SDK. After that a test moves time with Run or Frame: the timers
 * queue what is due and the world step works the queue off. Closing takes the game down first, and
 * Restart repeats the opening over the same store.
 */
#pragma once
// A world with the ad module on the simulated device: the native bridge delivering messages
// to named objects, the device's ad networks from a scenario, and stepped timers shared by
// the module and the device, so tests move time by hand and never sleep.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/api/LAdModule.h"
#include "ads/api/LAdsAPI.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/Json.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/NativeBridge.h"
#include "platform/device/AdNetworks.h"
#include "tests/support/GameTestWorld.h"

namespace ads_test {

using game::AdType;
using platform::device::AdNetworksScenario;
using platform::device::AdUnitScenario;

// "net|app|key|unit|type|limit|ecpm"
inline std::string Unit(const std::string& net, const std::string& unit, int type, int limit, float ecpm) {
    // Unit("admob", "v1", 1, 9, 1) gives "admob|app-admob|key-admob|v1|1|9|1.000000"; the app part
    // also turns up in the store key that counts the unit's plays.
    return net + "|app-" + net + "|key-" + net + "|" + unit + "|" + std::to_string(type) + "|" +
           std::to_string(limit) + "|" + std::to_string(ecpm);
}

// One entry of the configuration's "data" list; `units` holds texts in the form Unit builds.
struct PoolSpec {
    int pool = 1;
    std::vector<std::string> units;
    int batchSize = 3;
    int retryTimes = 3;
    std::string posControl = "all";
};

struct CoverSpec {
    int site = 0;
    int rate = 100;
    int limit = 10;
};

// Status 1 is what makes the parser treat the text as usable. The site goes out as text while rate
// and limit stay numbers.
inline std::string ConfigText(const std::vector<PoolSpec>& pools, const std::vector<CoverSpec>& covers = {}) {
    platform::Json config = {{"status", 1}};
    platform::Json coverList = platform::Json::array();
    for (const CoverSpec& c : covers)
        coverList.push_back({{"site", std::to_string(c.site)}, {"rate", c.rate}, {"limit", c.limit}});
    config["coverParam"] = coverList;
    platform::Json data = platform::Json::array();
    for (const PoolSpec& p : pools)
        data.push_back({{"pool_type", p.pool},
                        {"retryTimes", p.retryTimes},
                        {"batchSize", p.batchSize},
                        {"pos_control", p.posControl},
                        {"ad_detail", p.units}});
    config["data"] = data;
    return platform::DumpJson(config);
}

class AdsWorld {
  public:
    // Run moves in whole frames, so a span is rounded up: Run(120) makes 3 frames, 150 ms.
    static constexpr std::int64_t kFrameMs = 50;

    explicit AdsWorld(AdNetworksScenario scenario, platform::KeyValueStore* store = nullptr,
                      platform::DateTime now = test_support::kTestNoon, std::uint64_t seed = 1)
        : game_(store, test_support::WorldOptions{.now = now, .seed = seed}) {
        // The module's decision lines are many; tests read them through LogCapture.
        platform::SetStderrLevel(platform::LogLevel::Warning);
        Open(std::move(scenario));
    }
    ~AdsWorld() { Close(); }
    AdsWorld(const AdsWorld&) = delete;
    AdsWorld& operator=(const AdsWorld&) = delete;

    // A second start of the game over the same store, clock and scenario.
    void Restart() {
        // Copied first, because Close destroys the device that holds it.
        AdNetworksScenario scenario = device_->scenario();
        Close();
        game_.Open();
        Open(std::move(scenario));
    }

    // Frames of kFrameMs real time each, timers moving with them.
    void Run(std::int64_t ms) {
        for (std::int64_t t = 0; t < ms; t += kFrameMs) Frame(kFrameMs);
    }
    void Frame(std::int64_t ms) {
        // Timers go first so that actions falling due are already in the main queue when the world
        // steps.
        timers_->Advance(ms);
        world().Step(static_cast<float>(ms) / 1000.0f);
    }
    // Runs every queued action and what it queues, without moving time.
    void Settle() {
        // The bound of 10000 steps ends the loop even if an action keeps queueing itself again.
        for (int guard = 0; guard < 10000 && world().mainQueue().Size() > 0; ++guard) world().Step(0);
    }

    engine::World& world() { return *game_.world; }
    platform::KeyValueStore& store() { return *game_.storage; }
    platform::FixedClock& clock() { return game_.clock; }
    game::LAdModule& module() { return *module_; }
    platform::device::AdNetworks& device() { return *device_; }
    game::SteppedAdTimers& timers() { return *timers_; }

  private:
    void Open(AdNetworksScenario scenario) {
        bridge_ = std::make_unique<platform::NativeBridge>(world().mainQueue());
        // The dispatcher captures this pointer, so the bridge must not deliver to it once the
        // world is gone.
        engine::World* world = &this->world();
        bridge_->SetMessageDispatcher(
            [world](const std::string& receiver, const std::string& method, const std::string& text) {
                // A message to a name with no object is dropped, which can happen once a one-shot
                // receiver has gone.
                if (engine::GameObject* object = world->FindByName(receiver))
                    object->SendMessage(method, text);
            });
        auto timers = std::make_unique<game::SteppedAdTimers>(world->mainQueue());
        // Kept as a plain pointer before ownership moves into the environment, so tests can still
        // advance the timers.
        timers_ = timers.get();
        // The device starts its delays on the same timers as the module, so one Advance moves
        // both. The lambda reads `timers_` at each call, so that pointer must be set while the
        // device can act.
        device_ = std::make_unique<platform::device::AdNetworks>(
            *bridge_, std::move(scenario),
            [this](std::int64_t ms, std::function<void()> action) { timers_->Start(ms, std::move(action)); });
        // Registered before InitSDK, so the device is there to answer the module's first calls.
        device_->Register();
        game::AdEnvironment env;
        env.bridge = bridge_.get();
        env.timers = std::move(timers);
        env.openLog = true;
        module_ = &game::LAdsAPI::Install(*world, std::move(env));
        game::LAdsAPI::InitSDK();
    }
    void Close() {
        // The game closes while the bridge and the device still stand, since the module was given
        // a plain pointer to the bridge. The device goes before the bridge it refers to.
        game_.Close();
        module_ = nullptr;
        timers_ = nullptr;
        device_.reset();
        bridge_.reset();
    }

    test_support::GameTestWorld game_;
    std::unique_ptr<platform::NativeBridge> bridge_;
    std::unique_ptr<platform::device::AdNetworks> device_;
    // Both pointers are borrowed: they are valid from Open to Close and null after it.
    game::SteppedAdTimers* timers_ = nullptr;
    game::LAdModule* module_ = nullptr;
};

// Counts the answers of one request.
struct Answers {
    // One entry per answer, in order, so a callback run twice shows as size 2.
    std::vector<bool> got;
    // The callback holds `this`, so the Answers object must stay in place until the last answer
    // has come.
    std::function<void(bool)> Callback() {
        return [this](bool ok) { got.push_back(ok); };
    }
};

}  // namespace ads_test

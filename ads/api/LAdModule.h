#pragma once
// One world's ad-mediation module: the configuration tables, the loaders, the play rules,
// the banner controller and the device door, over the world's store, clock and random
// generator. LAdsAPI reaches it through the current world.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "ads/api/BannerController.h"
#include "ads/api/IPlat.h"
#include "ads/config/AdHelper.h"
#include "ads/config/PushDataManager.h"
#include "ads/core/AdTimers.h"
#include "ads/core/LogHelper.h"
#include "ads/loaders/LoaderManager.h"
#include "ads/play/InternalHelper.h"
#include "ads/play/LoadEvents.h"
#include "ads/play/VideoEvents.h"

namespace engine {
class World;
}
namespace platform {
class KeyValueStore;
class LocalClock;
class NativeBridge;
class Random;
}  // namespace platform

namespace game {

// Raised when a unit starts showing and when it closes, with the position it was shown at.
struct AdApiSignals {
    AdSignal<int, AdType> Showing;
    AdSignal<int, AdType> Closed;
};

struct AdEnvironment {
    // The device's native bridge; null: the development editor (ads always succeed).
    platform::NativeBridge* bridge = nullptr;
    // A platform of the test's own; takes precedence over the bridge (and is not the editor).
    std::unique_ptr<IPlat> plat;
    // Null: worker-thread timers over the world's main-thread queue.
    std::unique_ptr<AdTimers> timers;
    // Stepped timers the module advances itself by each frame's real time (headless runs).
    bool driveSteppedTimers = false;
    bool openLog = false;
    bool useSDKLog = false;
    // The mainland-China behaviour: units leave the ready list when shown, not when played.
    bool isCN = false;
};

class LAdModule {
  public:
    LAdModule(engine::World& world, AdEnvironment env);
    ~LAdModule();
    LAdModule(const LAdModule&) = delete;
    LAdModule& operator=(const LAdModule&) = delete;

    // The module of `world`; nullptr when none was made.
    [[nodiscard]] static LAdModule* Find(engine::World& world);

    [[nodiscard]] engine::World& world() const { return world_; }
    [[nodiscard]] platform::KeyValueStore& store() const;
    [[nodiscard]] platform::LocalClock& clock() const;
    [[nodiscard]] platform::Random& random() const;
    [[nodiscard]] IPlat& plat() const { return *plat_; }
    [[nodiscard]] AdTimers& timers() const { return *timers_; }
    [[nodiscard]] bool editor() const { return editor_; }
    [[nodiscard]] bool isCN() const { return isCN_; }

    PushDataManager tables;
    LogHelper log;
    AdEventSignals events;
    AdHelper helper{*this};
    LoaderManager loaders{*this};
    InternalHelper play{*this};
    VideoEvents video{*this};
    BannerController banner{*this};

    // Runs `action` on the main thread after `ms` (GHandler.WaitForMillSeconds); it never runs
    // once the module is gone.
    AdTimerId WaitForMillSeconds(std::int64_t ms, std::function<void()> action);
    bool StopTimer(AdTimerId id);
    void ExecuteOnMainThread(std::function<void()> action);
    // Whole seconds since the module started.
    [[nodiscard]] std::int64_t SecondsSinceStart() const { return timers_->NowMs() / 1000; }
    // A scene-object name unique in this run: tag + "_Result_Callback_" + local time in ticks.
    [[nodiscard]] std::string NewReceiverName(std::string_view tag);
    // Writes a store value and makes it durable at once.
    void SetIntFlushed(std::string_view key, int value);
    void SetStringFlushed(std::string_view key, std::string_view value);

    // True the first time only: the module initialises once however often it is asked.
    bool BeginInit() { return !std::exchange(initialised_, true); }

    // The world's showing and closed notices (they outlive a replaced module).
    [[nodiscard]] AdApiSignals& apiSignals() const;

  private:
    engine::World& world_;
    std::unique_ptr<IPlat> plat_;
    std::unique_ptr<AdTimers> timers_;
    bool editor_ = true;
    bool isCN_ = false;
    bool initialised_ = false;
    std::int64_t receiverSerial_ = 0;
    std::shared_ptr<LAdModule*> alive_;
    AdSignal<int, const EventData&>::Connection showConnection_;
    AdSignal<int, const EventData&>::Connection closeConnection_;
};

}  // namespace game

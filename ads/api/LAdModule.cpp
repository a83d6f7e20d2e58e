/*
 * Builds one world's ad module, picks its platform and timers, and ties its parts together. Device
 * events for showing and closing are passed on to signals held by the world, so listeners stay
 * connected when the module is replaced. Delayed and posted work carries a weak reference to the
 * alive_ token and is skipped once that token is gone.
 */
#include "ads/api/LAdModule.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/MainThreadQueue.h"
#include "platform/Random.h"

namespace game {

namespace {

struct AdModuleSlot {
    std::unique_ptr<LAdModule> module;
};

// Moves stepped timers by each frame's real time, so a headless run's ad timers keep pace
// with its frames rather than with the wall clock.
class AdTimerDriver final : public engine::Component {
  public:
    // The driver's object is kept across scene loads and can outlive the module, so the raw timers
    // pointer is used only while the token is alive.
    void Bind(SteppedAdTimers* timers, std::weak_ptr<LAdModule*> alive) {
        timers_ = timers;
        alive_ = std::move(alive);
    }
    void Update() override {
        if (timers_ == nullptr || alive_.expired()) return;
        // Advance takes whole milliseconds, so the fraction is carried to the next frame: four
        // frames of 16.75 ms advance by 16, 17, 17 and 17, which adds up to the full 67 ms.
        carryMs_ += static_cast<double>(world().time().unscaledDeltaTime) * 1000.0;
        const double whole = std::floor(carryMs_);
        carryMs_ -= whole;
        timers_->Advance(static_cast<std::int64_t>(whole));
    }

  private:
    SteppedAdTimers* timers_ = nullptr;
    std::weak_ptr<LAdModule*> alive_;
    double carryMs_ = 0;
};

}  // namespace

// The public parts are declared before plat_ and timers_, so they are constructed first with
// *this. Their constructors must not use the platform or the timers.
LAdModule::LAdModule(engine::World& world, AdEnvironment env)
    : world_(world), isCN_(env.isCN), alive_(std::make_shared<LAdModule*>(this)) {
    log.openLog = env.openLog;
    log.useSDKLog = env.useSDKLog;
    timers_ = env.timers ? std::move(env.timers) : std::make_unique<WorkerAdTimers>(world.mainQueue());
    if (env.plat) {
        plat_ = std::move(env.plat);
        editor_ = false;
    } else if (env.bridge) {
        plat_ = std::make_unique<PlatGP>(*this, *env.bridge);
        editor_ = false;
    } else {
        plat_ = std::make_unique<PlatEmpty>();
    }
    log.sdkLog = [this](const std::string& message) { plat_->log(message); };
    if (env.driveSteppedTimers) {
        // With any other kind of timers the flag has no effect, and no driver object is made.
        if (auto* stepped = dynamic_cast<SteppedAdTimers*>(timers_.get())) {
            engine::GameObject& object = world.CreateObject("AdTimerDriver");
            world.DontDestroyOnLoad(object);
            object.AddComponent<AdTimerDriver>().Bind(stepped, alive_);
        }
    }
    showConnection_ = events.ShowEvent.Connect([this](int position, const EventData& event) {
        // An event whose pool number is not a known AdType is not passed on.
        if (auto pool = AdTypeFromInt(event.poolType)) apiSignals().Showing.Emit(position, *pool);
    });
    closeConnection_ = events.CloseEvent.Connect([this](int position, const EventData& event) {
        if (auto pool = AdTypeFromInt(event.poolType)) apiSignals().Closed.Emit(position, *pool);
    });
}

LAdModule::~LAdModule() {
    // Expiring the token first makes actions already queued on the main thread do nothing.
    alive_.reset();
    // Worker timers stop before the parts their actions would touch go away.
    timers_.reset();
}

LAdModule* LAdModule::Find(engine::World& world) {
    return world.Slot<AdModuleSlot>().module.get();
}

platform::KeyValueStore& LAdModule::store() const {
    return world_.store();
}
platform::LocalClock& LAdModule::clock() const {
    return world_.clock();
}
platform::Random& LAdModule::random() const {
    return world_.random();
}

AdApiSignals& LAdModule::apiSignals() const {
    return world_.Slot<AdApiSignals>();
}

AdTimerId LAdModule::WaitForMillSeconds(std::int64_t ms, std::function<void()> action) {
    return timers_->Start(ms, [alive = std::weak_ptr<LAdModule*>(alive_), action = std::move(action)] {
        if (alive.lock()) action();
    });
}

bool LAdModule::StopTimer(AdTimerId id) {
    return id != 0 && timers_->Stop(id);
}

void LAdModule::ExecuteOnMainThread(std::function<void()> action) {
    world_.mainQueue().Post([alive = std::weak_ptr<LAdModule*>(alive_), action = std::move(action)] {
        if (alive.lock()) action();
    });
}

std::string LAdModule::NewReceiverName(std::string_view tag) {
    // Local time has whole seconds only: a serial fills the sub-second ticks so two
    // receivers made in the same second never share a name.
    constexpr std::int64_t kTicksPerSecond = 10'000'000;
    // At 100 seconds the third receiver gets 100 * 10,000,000 + 3 = 1,000,000,003. The serial
    // wraps before it reaches a full second of ticks, so it cannot spill into the next second.
    const std::int64_t ticks =
        clock().Now().TotalSeconds() * kTicksPerSecond + (++receiverSerial_ % kTicksPerSecond);
    return std::string(tag) + "_Result_Callback_" + std::to_string(ticks);
}

void LAdModule::SetIntFlushed(std::string_view key, int value) {
    store().SetInt(key, value);
    store().Save();
}

void LAdModule::SetStringFlushed(std::string_view key, std::string_view value) {
    store().SetString(key, value);
    store().Save();
}

// Slot access for LAdsAPI.
std::unique_ptr<LAdModule>& AdModuleOwner(engine::World& world);
std::unique_ptr<LAdModule>& AdModuleOwner(engine::World& world) {
    return world.Slot<AdModuleSlot>().module;
}

}  // namespace game

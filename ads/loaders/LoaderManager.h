#pragma once
// Keeps a few units of every pool loaded or loading, requested in eCPM order and in batches,
// with a load time-out, and reacts to the device side's load, play, show and close events.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/core/AdSignal.h"
#include "ads/core/AdTimers.h"
#include "ads/core/AdTypes.h"
#include "ads/loaders/ILoader.h"

namespace game {

class LAdModule;

class LoaderManager {
  public:
    static constexpr std::int64_t kLoadTimeoutMs = 60000;
    static constexpr std::int64_t kRetryMs = 60000;

    explicit LoaderManager(LAdModule& module);

    AdSignal<AdType, const AdDetail&> LoadAdEvent;
    AdSignal<const std::string&> LogEvent;

    // After the configuration is applied: listens to the events and loads every pool.
    void startInit();
    void startLoad(AdType poolType);
    [[nodiscard]] AdDetailPtr getReadyAd(AdType poolType) { return mLoader().getNextReadyAd(poolType); }
    void removeReady(AdType poolType, const AdDetailPtr& detail) { mLoader().RemoveReady(poolType, detail); }
    void notifyLog(const std::string& message);
    [[nodiscard]] ILoader& mLoader() { return *_loader; }
    [[nodiscard]] bool HasLoadTimeout(const std::string& unitId) const {
        return loadTimeoutTimers.contains(unitId);
    }

  private:
    void OnLoadResult(bool result, const EventData& event);
    void OnPlayResult(bool result, int position, const EventData& event);
    void OnShow(int position, const EventData& event);
    void OnClose(int position, const EventData& event);
    void OnLoadTimeout(AdType poolType, const AdDetailPtr& unit);
    // One pending retry per pool: a pool asked again meanwhile keeps the one it has.
    void RetryLater(AdType poolType);

    LAdModule& module_;
    std::unique_ptr<ILoader> _loader;
    std::map<std::string, AdTimerId> loadTimeoutTimers;
    std::map<AdType, AdTimerId> retryTimers_;
    std::vector<AdSignal<bool, const EventData&>::Connection> loadConnections_;
    std::vector<AdSignal<int, const EventData&>::Connection> positionConnections_;
    AdSignal<bool, int, const EventData&>::Connection playConnection_;
    bool started_ = false;
};

}  // namespace game

#pragma once
// The loading policy's lists per pool: configured, ready (loaded, unplayed, by eCPM),
// loading, and recently failed units, with per-unit failure counts and times.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ads/config/PushDataManager.h"
#include "ads/core/AdTimers.h"

namespace game {

class LAdModule;

class ILoader {
  public:
    static constexpr std::int64_t kFailCoolDownMs = 30000;

    explicit ILoader(LAdModule& module) : module_(module) {}
    virtual ~ILoader() = default;
    ILoader(const ILoader&) = delete;
    ILoader& operator=(const ILoader&) = delete;

    // The loadable units to request next, at most the pool's batch size, in eCPM order.
    virtual std::vector<AdDetailPtr> getNextLoadItems(AdType poolType) = 0;
    // The loaded unit with the highest eCPM; it stays ready.
    virtual AdDetailPtr getNextReadyAd(AdType poolType) = 0;
    // Whether the pool wants more units loaded or loading.
    virtual bool NeedCacheNext(AdType poolType) = 0;
    // Whether any configured unit of the pool could be requested now.
    virtual bool CheckCanLoadAd(AdType poolType) = 0;
    virtual void printStatus(AdType poolType) = 0;

    // Ignored when the unit has no plays left today or is ready already.
    void addReady(AdType poolType, const AdDetailPtr& detail);
    // True when some units remain ready.
    bool RemoveReady(AdType poolType, const AdDetailPtr& detail);
    void AddLoading(AdType poolType, const AdDetailPtr& detail);
    void loadResult(bool result, AdType poolType, const AdDetailPtr& detail);
    [[nodiscard]] bool isInLoadings(AdType poolType, const AdDetailPtr& detail) const;
    [[nodiscard]] bool isInFailList(AdType poolType, const AdDetailPtr& detail) const;
    [[nodiscard]] bool isInReadyList(AdType poolType, const AdDetailPtr& detail) const;
    [[nodiscard]] int getLoadFailTimes(const AdDetail& detail) const;
    [[nodiscard]] std::int64_t getLastLoadFailTime(const AdDetailPtr& detail) const;
    [[nodiscard]] const std::vector<AdDetailPtr>& Readys(AdType poolType) const;
    [[nodiscard]] const std::vector<AdDetailPtr>& Loadings(AdType poolType) const;
    [[nodiscard]] const std::vector<AdDetailPtr>& Fails(AdType poolType) const;
    // The configured units, copied from the tables when the copy is empty.
    const std::vector<AdDetailPtr>& Items(AdType poolType);

  protected:
    [[nodiscard]] static std::string FailKey(const AdDetail& detail) {
        return detail.mAdPlat + "_" + detail.mAdUnitID;
    }
    LAdModule& module_;
    AdPoolMap _items;
    AdPoolMap readys_;
    AdPoolMap loadings_;
    AdPoolMap fails_;
    std::map<AdDetailPtr, std::int64_t> failTimeMap;
    std::map<std::string, int> LoadFailTimesMap;
};

class Loader_ECPM final : public ILoader {
  public:
    using ILoader::ILoader;
    std::vector<AdDetailPtr> getNextLoadItems(AdType poolType) override;
    AdDetailPtr getNextReadyAd(AdType poolType) override;
    bool NeedCacheNext(AdType poolType) override;
    bool CheckCanLoadAd(AdType poolType) override;
    void printStatus(AdType poolType) override;

    [[nodiscard]] bool checkCanLoad(AdType poolType, const AdDetailPtr& unit) const;
};

}  // namespace game

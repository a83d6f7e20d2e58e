#pragma once
// Fetches the ad configuration (device, then the cached copy, then the device's default),
// applies it to the tables, and keeps the persisted daily play counters per unit and per
// position. The day is part of every counter's key, so counters start at 0 each day.

#include <string>
#include <string_view>

#include "ads/config/AdConfigParser.h"
#include "ads/core/AdTypes.h"

namespace game {

class LAdModule;

class AdHelper {
  public:
    static constexpr std::string_view kCacheKey = "ad_config_cache_pre";
    static constexpr std::int64_t kRetryMs = 30000;
    static constexpr int kMaxRequests = 3;

    explicit AdHelper(LAdModule& module) : module_(module) {}

    int mAdReloadTimes = 0;

    void LoadADConfig();
    // The handler of a configuration answer (public for the device side's tests).
    void OnConfigText(std::string text);
    // Fills the tables from a usable configuration; true when sorting and loading started.
    bool ParseADConfig(const AdConfigDoc& doc);

    [[nodiscard]] bool isPushItemHasPlayTimeToday(const AdDetail& item) const;
    [[nodiscard]] int GetPushItemAlreadyPlayTimesToday(const AdDetail& item) const;
    void AddPushItemAlreadyPlayTimesToday(const AdDetail& item);
    [[nodiscard]] int GetAdPlayedTimesToDayAtPosition(int position) const;
    void AddAdPlayedTimesToDayAtPosition(int position);
    [[nodiscard]] std::string GetUniqueKey(const AdDetail& item) const;
    [[nodiscard]] std::string GetDayKey() const;
    [[nodiscard]] static std::string RetryTimesKey(AdType pool) {
        return "retryTimes_" + std::to_string(ToInt(pool));
    }
    [[nodiscard]] static std::string BatchSizeKey(AdType pool) {
        return "batchSize_" + std::to_string(ToInt(pool));
    }

  private:
    void Fail(const std::string& code, const std::string& message);
    LAdModule& module_;
};

}  // namespace game

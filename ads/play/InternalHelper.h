#pragma once
// The play rules: whether a show request at a position plays at all, and which unit; the
// caller's one-shot result callback per unit; request statistics.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "ads/core/AdSignal.h"
#include "ads/core/AdTypes.h"

namespace game {

class LAdModule;

// A result callback that runs at most once, however often it is called.
class OneShotResult {
  public:
    OneShotResult() = default;
    explicit OneShotResult(std::function<void(bool)> fn)
        : fn_(std::make_shared<std::function<void(bool)>>(std::move(fn))) {}
    void operator()(bool result) const;
    [[nodiscard]] bool Answered() const { return !fn_ || !*fn_; }

  private:
    std::shared_ptr<std::function<void(bool)>> fn_;
};

// What a show request stores on the unit it plays.
struct AdShowExtras {
    bool bottom = false;
    std::string bgColor;
    bool floatIcon = false;
    std::string offsetX;
    std::string offsetY;
};

class InternalHelper {
  public:
    static constexpr std::string_view kVipKey = "__ad_vip__";
    static constexpr std::string_view kVipFixKey = "__vip__fix__";
    static constexpr std::int64_t kPlayingWindowMs = 3000;

    explicit InternalHelper(LAdModule& module) : module_(module) {}

    void init();
    AdStatus showAd(int position, AdType poolType, const AdShowExtras& extras,
                    std::function<void(bool)> callback);
    [[nodiscard]] AdDetailPtr getNextPlayAd(int position, AdType poolType);
    [[nodiscard]] bool checkCanShowAdEnter(AdType type, int pos) const;
    [[nodiscard]] std::string getDisplayPosInfo(AdType type) const;
    [[nodiscard]] bool checkCanPlayToday(int pos, AdType poolType) const;

    [[nodiscard]] int getPos(const std::string& plat, const std::string& unit) const;
    [[nodiscard]] static std::string getAdDetailKey(const AdDetail& detail);
    [[nodiscard]] static std::string getAdName(AdType type);

    [[nodiscard]] bool VIP() const;
    void SetVIP(bool vip);

    // A play result for a unit the module asked to play: true once per show.
    bool TakeAwaitedResult(const EventData& event);
    [[nodiscard]] std::size_t PendingCallbacks() const { return callMap.size(); }
    [[nodiscard]] bool IsPlaying(AdType poolType) const;

  private:
    AdStatus Play(int position, AdType poolType, const AdShowExtras& extras, const OneShotResult& callback,
                  std::string& plat);
    void Report(AdType poolType, int position, const std::string& action, const std::string& plat);
    void OnPlayResult(bool result, int position, const EventData& event);

    LAdModule& module_;
    std::map<std::string, OneShotResult> callMap;
    std::map<AdType, bool> playStatusMap;
    std::map<AdType, std::int64_t> playResultLogMap;
    std::map<std::string, int> PosMap;
    std::string lastSendAction;
    std::set<std::string> awaitingResult_;
    AdSignal<bool, int, const EventData&>::Connection playConnection_;
};

}  // namespace game

#pragma once
// The standing banner request: shown again automatically once a banner unit loads.

#include <string>

#include "ads/core/AdTimers.h"
#include "ads/core/AdTypes.h"
#include "ads/play/InternalHelper.h"

namespace game {

class LAdModule;

class BannerController {
  public:
    explicit BannerController(LAdModule& module) : module_(module) {}

    bool isBannerShowRequest = false;
    bool autoShowWhenLoaded = true;
    AdTimerId mTimer = 0;
    AdDetailPtr mCurrentBannerItem;
    int mCurrentPosition = 0;
    std::string bgColor;
    bool bottom = false;

    // Stores the standing request; an earlier caller still waiting is answered false.
    void request(int position, std::string color, bool bottomFlag, std::function<void(bool)> callback);
    // Answers the standing request's caller (once).
    void Answer(bool shown) const { mCallback(shown); }
    void doCheckReplace(const AdDetailPtr& unit);
    void onBannerLoaded();
    void cancelReplaceLogic();

  private:
    LAdModule& module_;
    // One caller's request: answered once, however often the banner shows again for it.
    OneShotResult mCallback;
};

}  // namespace game

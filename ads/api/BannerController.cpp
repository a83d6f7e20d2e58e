/*
 * Keeps the last banner request's settings and replays them through the play rules when a banner
 * unit loads, until the request is cancelled.
 */
#include "ads/api/BannerController.h"

#include "ads/api/LAdModule.h"

namespace game {

void BannerController::request(int position, std::string color, bool bottomFlag,
                               std::function<void(bool)> callback) {
    // The earlier caller is answered while the old settings still stand, before its callback is
    // replaced below.
    mCallback(false);
    isBannerShowRequest = true;
    mCurrentPosition = position;
    bgColor = std::move(color);
    bottom = bottomFlag;
    mCallback = OneShotResult(std::move(callback));
}

void BannerController::doCheckReplace(const AdDetailPtr& unit) {
    mCurrentBannerItem = unit;
}

void BannerController::onBannerLoaded() {
    if (!isBannerShowRequest || !autoShowWhenLoaded) return;
    AdShowExtras extras;
    extras.bottom = bottom;
    extras.bgColor = bgColor;
    module_.log.logI("ShowBanner: " + std::string(bottom ? "True" : "False") + ", " + bgColor);
    module_.play.showAd(mCurrentPosition, AdType::Banner, extras, [this](bool shown) { Answer(shown); });
}

// Clearing the flag makes onBannerLoaded return early. Zero is the id StopTimer takes as no timer,
// so cancelling twice does no harm.
void BannerController::cancelReplaceLogic() {
    isBannerShowRequest = false;
    module_.StopTimer(mTimer);
    mTimer = 0;
}

}  // namespace game

/*
 * Hands the push component's ad operations on to LAdsAPI. The class keeps no state: results come
 * back as LAdsAPI returns them, or through the `done` function moved into the call. The one
 * translation made here is of the pool, from PushType to the module's AdType, and the readiness
 * question also changes the position it sends.
 */
#include "sdk/push/AdModuleMediation.h"

#include "ads/api/LAdsAPI.h"

namespace game {

namespace {

// A PushType other than AD, KorvoWall included, is asked about as Video.
AdType PoolOf(PushType pool) {
    return pool == PushType::AD ? AdType::AD : AdType::Video;
}

}  // namespace

void AdModuleMediation::InitSDK() {
    LAdsAPI::InitSDK();
}

void AdModuleMediation::ShowAd(int position, std::function<void(bool)> done) {
    LAdsAPI::ShowAd(position, std::move(done));
}

bool AdModuleMediation::HasReadyAd(int position, PushType pool) {
    // For the video pool the position is replaced by 0: (-5, Video) asks about 0, while (7, AD)
    // asks about 7. CanPlayToday keeps the real position.
    return LAdsAPI::hasReadyAd(pool == PushType::AD ? position : 0, PoolOf(pool));
}

bool AdModuleMediation::CanPlayToday(int position, PushType pool) {
    return LAdsAPI::canPlayToday(position, PoolOf(pool));
}

void AdModuleMediation::ShowBanner(int position, const std::string& bgColor, bool bottom,
                                   std::function<void(bool)> done) {
    LAdsAPI::ShowBanner(position, bgColor, bottom, std::move(done));
}

void AdModuleMediation::HideBanner() {
    LAdsAPI::HideBanner();
}

bool AdModuleMediation::HasBannerShow() {
    return LAdsAPI::HasBannerShow();
}

int AdModuleMediation::GetBannerHeight() {
    return LAdsAPI::GetBannerHeight();
}

void AdModuleMediation::SetVIP(bool isVIP) {
    LAdsAPI::SetVIP(isVIP);
}

void AdModuleMediation::ShowFloatIcon(int position, const std::string& offsetX, const std::string& offsetY,
                                      std::function<void(bool)> done) {
    LAdsAPI::ShowFloatIcon(position, offsetX, offsetY, std::move(done));
}

void AdModuleMediation::CloseFloatIcon() {
    LAdsAPI::CloseFloatIcon();
}

std::string AdModuleMediation::GetVideoDisplayPosInfo() {
    return LAdsAPI::getDisplayPosInfo(AdType::Video);
}

bool AdModuleMediation::CheckCanDisplayVideoEnter(int position) {
    return LAdsAPI::checkCanShowEnter(AdType::Video, position);
}

}  // namespace game

#pragma once
// The SDK's advertisement component: every advertisement operation goes to the ad-mediation
// module; the push platform only starts with it.

#include <functional>
#include <string>

#include "sdk/push/IPush.h"

namespace game {

class Push {
  public:
    void Init();
    // `callback` hears once: (watched, Video or AD by the sign, 成功 or 未知, 0).
    void ShowAdAndVideo(int position, AdResultCallback callback);
    void ShowBanner(int position, const std::string& bgColor, bool bottom,
                    std::function<void(bool)> callback);
    void HideBanner();
    [[nodiscard]] bool HasBannerShow();
    [[nodiscard]] int GetBannerHeight();
    [[nodiscard]] bool canPlayToday(int pos, PushType type);
    [[nodiscard]] bool hasReadyAd(int position, PushType pool);
    void SetIsVIP(bool isVIP);
};

}  // namespace game

#pragma once
// The push component's advertisements through the ad-mediation module: each operation of the
// seam maps onto one call of the module's API.

#include "sdk/push/IAdMediation.h"

namespace game {

class AdModuleMediation final : public IAdMediation {
  public:
    void InitSDK() override;
    void ShowAd(int position, std::function<void(bool)> done) override;
    [[nodiscard]] bool HasReadyAd(int position, PushType pool) override;
    [[nodiscard]] bool CanPlayToday(int position, PushType pool) override;
    void ShowBanner(int position, const std::string& bgColor, bool bottom,
                    std::function<void(bool)> done) override;
    void HideBanner() override;
    [[nodiscard]] bool HasBannerShow() override;
    [[nodiscard]] int GetBannerHeight() override;
    void SetVIP(bool isVIP) override;
    void ShowFloatIcon(int position, const std::string& offsetX, const std::string& offsetY,
                       std::function<void(bool)> done) override;
    void CloseFloatIcon() override;
    [[nodiscard]] std::string GetVideoDisplayPosInfo() override;
    [[nodiscard]] bool CheckCanDisplayVideoEnter(int position) override;
};

}  // namespace game

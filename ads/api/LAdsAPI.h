#pragma once
// The ad module's door, called by the SDK's advertisement component. State lives in the
// current world's module; without one installed the module starts as the development
// editor, where every advertisement succeeds at once.
//
// Every show request answers its callback exactly once: at once when refused, else when the
// device reports the play. Showing() tells a waiting caller that the advertisement started,
// so it can wait for the close rather than give up; Closed() that it ended.

#include <functional>
#include <string>

#include "ads/api/LAdModule.h"
#include "ads/core/AdSignal.h"
#include "ads/core/AdTypes.h"
#include "platform/Clock.h"

namespace engine {
class World;
}

namespace game {

class LAdsAPI {
  public:
    static constexpr std::string_view kFirstEnterKey = "firstEnterGameTime";

    // Makes the world's module (replacing an earlier one). Call before InitSDK.
    static LAdModule& Install(engine::World& world, AdEnvironment env);
    // The current world's module; made as the editor on first use. Null outside any world.
    [[nodiscard]] static LAdModule* Module();

    static void InitSDK();
    static AdStatus ShowAd(int position, std::function<void(bool)> callback);
    static AdStatus ShowBanner(int position, const std::string& bgColor_argb, bool bottom,
                               std::function<void(bool)> callback);
    static AdStatus ShowFloatIcon(int position, const std::string& offsetX, const std::string& offsetY,
                                  std::function<void(bool)> callback);
    static void CloseFloatIcon();
    [[nodiscard]] static int GetBannerHeight();
    static void HideBanner();
    [[nodiscard]] static bool HasBannerShow();
    [[nodiscard]] static bool hasReadyAd(int position, AdType poolType);
    [[nodiscard]] static bool canPlayToday(int pos, AdType type);
    [[nodiscard]] static bool checkCanShowEnter(AdType type, int pos);
    [[nodiscard]] static std::string getDisplayPosInfo(AdType type);
    static void SetVIP(bool vip);
    [[nodiscard]] static platform::DateTime FirstInitTime();
    static void SetFirstInitTime(const platform::DateTime& date);
    static void ShowChargeVideo() {}

    // Listeners of the current world's module (see the header comment). Empty connection
    // outside any world.
    [[nodiscard]] static AdSignal<int, AdType>::Connection ConnectShowing(
        std::function<void(int, AdType)> fn);
    [[nodiscard]] static AdSignal<int, AdType>::Connection ConnectClosed(std::function<void(int, AdType)> fn);
};

}  // namespace game

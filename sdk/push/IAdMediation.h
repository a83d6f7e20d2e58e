#pragma once
// The seam to the ad-mediation module: every advertisement operation of the push component
// goes here. The module keeps its own configuration, loaders and play rules; the default
// below answers as the editor does (every ad completes at once).

#include <functional>
#include <string>

#include "sdk/SdkTypes.h"

namespace game {

class IAdMediation {
  public:
    virtual ~IAdMediation() = default;
    // Starts the module (once, when the SDK starts).
    virtual void InitSDK() {}
    // Plays an ad at `position` (negative: rewarded video, positive: interstitial); `done`
    // hears exactly once whether it was played to the end.
    virtual void ShowAd(int position, std::function<void(bool)> done) = 0;
    // Whether an ad of `pool` is loaded for `position`.
    [[nodiscard]] virtual bool HasReadyAd(int position, PushType pool) = 0;
    // Whether `position` may still play today in `pool`.
    [[nodiscard]] virtual bool CanPlayToday(int position, PushType pool) = 0;
    virtual void ShowBanner(int position, const std::string& bgColor, bool bottom,
                            std::function<void(bool)> done) = 0;
    virtual void HideBanner() = 0;
    [[nodiscard]] virtual bool HasBannerShow() = 0;
    [[nodiscard]] virtual int GetBannerHeight() = 0;
    // VIP players see no interstitials.
    virtual void SetVIP(bool isVIP) = 0;
    // A floating icon ad; `done` hears once whether it was played.
    virtual void ShowFloatIcon(int, const std::string&, const std::string&, std::function<void(bool)> done) {
        if (done) done(false);
    }
    virtual void CloseFloatIcon() {}
    // The rewarded-video entry positions as a JSON array text, and whether one may show.
    [[nodiscard]] virtual std::string GetVideoDisplayPosInfo() { return "[]"; }
    [[nodiscard]] virtual bool CheckCanDisplayVideoEnter(int) { return true; }
};

// Editor behaviour: ads complete (or fail, as set) at once, everything is ready and allowed.
class EditorAdMediation : public IAdMediation {
  public:
    bool adResult = true;
    void ShowAd(int, std::function<void(bool)> done) override {
        if (done) done(adResult);
    }
    bool HasReadyAd(int, PushType) override { return true; }
    bool CanPlayToday(int, PushType) override { return true; }
    void ShowBanner(int, const std::string&, bool, std::function<void(bool)> done) override {
        if (done) done(true);
    }
    void HideBanner() override {}
    bool HasBannerShow() override { return false; }
    int GetBannerHeight() override { return 0; }
    void SetVIP(bool) override {}
};

// Adapts a plain show function (tests, a module that only plays ads); the rest as the editor.
class FunctionAdMediation final : public EditorAdMediation {
  public:
    using Show = std::function<void(int, std::function<void(bool)>)>;
    explicit FunctionAdMediation(Show show) : show_(std::move(show)) {}
    void ShowAd(int position, std::function<void(bool)> done) override { show_(position, std::move(done)); }

  private:
    Show show_;
};

}  // namespace game

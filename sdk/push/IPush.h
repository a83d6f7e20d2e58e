/*
 * Declares the platform side of advertising: one interface and its two implementations. Results
 * come through callbacks, because the device answers later by message, while the editor answers
 * inside the call itself. A caller therefore has to be ready for its callback to run before the
 * method returns.
 */
#pragma once
// The push platforms. The game's ads go through the ad-mediation module; these are the
// direct channel to the device's ad class (Android) or fixed answers (editor).

#include <functional>
#include <optional>
#include <string>

#include "sdk/JavaClass.h"
#include "sdk/SdkTypes.h"

namespace game {

using AdResultCallback = std::function<void(bool, PushType, AdPlayResultCode, int)>;

// The methods with a body here are optional for a platform; the pure ones have to be supplied.
class IPush {
  public:
    virtual ~IPush() = default;
    virtual void initModule() {}
    virtual void SetIsVIP(bool isVIP) = 0;
    virtual void ShowAdAndVideo(int position, AdResultCallback callback) = 0;
    [[nodiscard]] virtual int GetBannerHeight() = 0;
    [[nodiscard]] virtual bool hasAdType(PushType) { return true; }
    [[nodiscard]] virtual bool canPlayToday(int pos, PushType type) = 0;
    virtual void isVideoReady(std::function<void(bool)> callback) = 0;
    virtual void isAdReady(int position, std::function<void(bool)> callback) = 0;
    virtual void ShowNative2(int, float, float, float, float, std::function<void(bool)>, const std::string&) {
    }
    virtual void HideBanner() = 0;
    [[nodiscard]] virtual bool HasBannerShow() = 0;
    [[nodiscard]] virtual std::string getVideoPosInfo() = 0;
    void printNotImpl(std::string_view method) const;
};

// Answers at once from fixed values. Setting `adResult` to false lets a caller's path for an
// unwatched ad be tried without a device.
class Push_Editor final : public IPush {
  public:
    bool adResult = true;  // what every direct advertisement answers
    void SetIsVIP(bool) override {}
    void ShowAdAndVideo(int position, AdResultCallback callback) override;
    int GetBannerHeight() override { return 0; }
    bool canPlayToday(int, PushType) override { return true; }
    void isVideoReady(std::function<void(bool)> callback) override {
        if (callback) callback(true);
    }
    void isAdReady(int, std::function<void(bool)> callback) override {
        if (callback) callback(true);
    }
    void HideBanner() override {}
    bool HasBannerShow() override { return false; }
    std::string getVideoPosInfo() override { return {}; }
};

// Reaches the device through one Java class, looked up on first use. Without that class the
// queries answer false, 0 or an empty text.
class Push_GP final : public IPush {
  public:
    static constexpr std::string_view kClassName = "com.games.gp.sdks.ad.AdSDKApi";
    // Upper limit for the height the device reports, applied in GetBannerHeight.
    static constexpr int kMaxBannerHeight = 150;

    void SetIsVIP(bool isVIP) override;
    void ShowAdAndVideo(int position, AdResultCallback callback) override;
    int GetBannerHeight() override;
    bool canPlayToday(int pos, PushType type) override;
    void isVideoReady(std::function<void(bool)> callback) override;
    void isAdReady(int position, std::function<void(bool)> callback) override;
    void HideBanner() override;
    bool HasBannerShow() override;
    std::string getVideoPosInfo() override;

  private:
    // Null when the class was not found. The pointer leads into `_mJava`, so it is valid only as
    // long as this object.
    JavaClass* Java();
    std::optional<JavaClass> _mJava;
    // Set by the first lookup whether or not it succeeds, so a failed one is not repeated.
    bool looked_ = false;
};

}  // namespace game

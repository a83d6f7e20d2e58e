#pragma once
// How the ad module talks to the device's ad side: the device implementation calls the
// Android class through the native bridge, the editor one answers locally and never loads.

#include <functional>
#include <string>
#include <vector>

#include "ads/core/AdTypes.h"
#include "platform/Json.h"

namespace platform {
class NativeBridge;
}

namespace game {

class LAdModule;

class IPlat {
  public:
    virtual ~IPlat() = default;
    // Whether the device side can load units of this network and type.
    virtual bool HasAdType(std::string platName, AdType type) = 0;
    // Asks the device side to play a loaded unit; the outcome comes back as events.
    virtual void ShowAd(int position, AdType type, const AdDetail& item) = 0;
    // Asks for the configuration text; the callback runs once on the main thread, or never.
    virtual void GetAdConfig(std::function<void(std::string)> callback) = 0;
    // The configuration the device side ships with; "" when none.
    virtual std::string GetDefaultAdConfig() = 0;
    // Asks the device side to load these units of a pool at once; results come back as events.
    virtual void LoadAd(AdType poolType, const std::vector<AdDetailPtr>& items) = 0;
    virtual int GetBannerHeight() = 0;
    virtual bool IsBannerShown() = 0;
    virtual void HideBanner() = 0;
    virtual void CloseFloatIcon() = 0;
    // The scene object that receives the device side's ad events.
    virtual void setEventObjName(std::string name) = 0;
    virtual void SendLTLog(std::string plat, AdType type, int position, std::string message,
                           std::string unit) = 0;
    virtual void SendFirebaseLog(std::string category, std::string action) = 0;
    virtual void SendFacebookLog(std::string eventName, std::string data) = 0;
    virtual bool CheckIsVIP() = 0;
    virtual void log(std::string message) = 0;

    // The request object sent with a show or load; its "revert" comes back in the events.
    [[nodiscard]] static platform::Json ToJson(AdType poolType, const AdDetail& detail);
};

// The development editor: nothing loads, the configuration never arrives.
class PlatEmpty final : public IPlat {
  public:
    bool HasAdType(std::string, AdType) override { return false; }
    void ShowAd(int, AdType, const AdDetail&) override {}
    void GetAdConfig(std::function<void(std::string)>) override {}
    std::string GetDefaultAdConfig() override { return {}; }
    void LoadAd(AdType, const std::vector<AdDetailPtr>&) override {}
    int GetBannerHeight() override { return 0; }
    bool IsBannerShown() override { return false; }
    void HideBanner() override {}
    void CloseFloatIcon() override {}
    void setEventObjName(std::string) override {}
    void SendLTLog(std::string, AdType, int, std::string, std::string) override {}
    void SendFirebaseLog(std::string, std::string) override {}
    void SendFacebookLog(std::string, std::string) override {}
    bool CheckIsVIP() override { return false; }
    void log(std::string) override {}
};

// The device: the Android class com.games.gp.sdks.AdAPIV2. Every call does nothing (or
// answers false, 0 or "") while that class is not there.
class PlatGP final : public IPlat {
  public:
    static constexpr const char* kClass = "com.games.gp.sdks.AdAPIV2";

    PlatGP(LAdModule& module, platform::NativeBridge& bridge) : module_(module), bridge_(bridge) {}

    bool HasAdType(std::string platName, AdType type) override;
    void ShowAd(int position, AdType type, const AdDetail& item) override;
    void GetAdConfig(std::function<void(std::string)> callback) override;
    std::string GetDefaultAdConfig() override;
    void LoadAd(AdType poolType, const std::vector<AdDetailPtr>& items) override;
    int GetBannerHeight() override;
    bool IsBannerShown() override;
    void HideBanner() override;
    void CloseFloatIcon() override;
    void setEventObjName(std::string name) override;
    void SendLTLog(std::string plat, AdType type, int position, std::string message,
                   std::string unit) override;
    void SendFirebaseLog(std::string category, std::string action) override;
    void SendFacebookLog(std::string eventName, std::string data) override;
    bool CheckIsVIP() override;
    void log(std::string message) override;

  private:
    [[nodiscard]] bool Available() const;
    LAdModule& module_;
    platform::NativeBridge& bridge_;
};

}  // namespace game

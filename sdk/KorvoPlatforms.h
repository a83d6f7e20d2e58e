#pragma once
// The SDK's platform interfaces and their editor implementations, which answer locally so the
// game runs without the Android side: advertisements complete and purchases succeed (or fail,
// as set). The Android implementations plug in behind the same interfaces.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/SdkTypes.h"

namespace game {

using AdResultCallback = std::function<void(bool, PushType, AdPlayResultCode, int)>;
using CDKeyCallback = std::function<void(const std::string&, const std::optional<std::vector<GRewardItem>>&)>;

// Logs "<method>方法在平台(<plat>)没有实现".
void PrintNotImpl(std::string_view method, UPlatType plat);

class IPush {
  public:
    virtual ~IPush() = default;
    virtual void initModule() {}
    virtual void ShowAdAndVideo(int position, AdResultCallback callback) = 0;
    virtual bool canPlayToday(int pos, PushType type) = 0;
    virtual void isAdReady(int position, std::function<void(bool)> callback) = 0;
    virtual void isVideoReady(std::function<void(bool)> callback) = 0;
};

class IPayment {
  public:
    virtual ~IPayment() = default;
    virtual void doInit() {}
    virtual void DoCharge(const GP_ChargeItem& item, bool isBuyItem, int itemIdFor, int consumePath,
                          std::function<void(bool)> callback) = 0;
    // The store's cached details of a product as JSON text; "" when it has none.
    virtual std::string GetChargeDetailImmediate(const std::string& cid) = 0;
};

class IUser {
  public:
    virtual ~IUser() = default;
    virtual void doInit() {}
    virtual std::string getUid() = 0;
    virtual void getCDKey(const std::string& cdkey, CDKeyCallback callback) = 0;
    virtual std::string getRemoteStringParam(const std::string& key, const std::string& defaultVal) = 0;
    virtual void exitGame() = 0;
    virtual void jumpToGP() = 0;
    virtual bool getActivityPage() { return false; }
};

// One level-end (death) record of the log sender.
struct DeathLog {
    int score = 0;
    int distance = 0;
    int roadName = 0;
    int reviveCount = 0;
    int coinCollection = 0;
    int gameTime = 0;
    int result = 0;
};

class ILog {
  public:
    virtual ~ILog() = default;
    virtual void SendDeathLog(const DeathLog& log) = 0;
    virtual void SendPageLog(bool isOpen, const std::string& from, const std::string& next,
                             const std::string& extra) = 0;
    virtual void SendConsumeLog(bool isBuyItem, int costCount, int coinOrDiamondId, int itemIdFor,
                                int consumePath) = 0;
};

class Push_Editor final : public IPush {
  public:
    bool adResult = true;  // what every advertisement answers
    void ShowAdAndVideo(int position, AdResultCallback callback) override;
    bool canPlayToday(int, PushType) override { return true; }
    void isAdReady(int, std::function<void(bool)> callback) override {
        if (callback) callback(true);
    }
    void isVideoReady(std::function<void(bool)> callback) override {
        if (callback) callback(true);
    }
};

class Payment_Editor final : public IPayment {
  public:
    bool chargeResult = true;  // what every purchase answers
    void DoCharge(const GP_ChargeItem&, bool, int, int, std::function<void(bool)> callback) override {
        if (callback) callback(chargeResult);
    }
    std::string GetChargeDetailImmediate(const std::string&) override { return {}; }
};

class User_Editor final : public IUser {
  public:
    std::string getUid() override { return "123456789"; }
    // Every redeem code fails on the desktop.
    void getCDKey(const std::string&, CDKeyCallback callback) override {
        if (callback) callback("", std::nullopt);
    }
    std::string getRemoteStringParam(const std::string&, const std::string& defaultVal) override {
        return defaultVal;
    }
    // The desktop window closes, as the device's exit does.
    void exitGame() override;
    void jumpToGP() override {}
};

class Log_Editor final : public ILog {
  public:
    void SendDeathLog(const DeathLog&) override {}
    void SendPageLog(bool, const std::string&, const std::string&, const std::string&) override {}
    void SendConsumeLog(bool, int, int, int, int) override {}
};

}  // namespace game

/*
 * Declares one interface whose calls either return a value at once or answer through a
 * std::function. The desktop implementation runs such callbacks inside the call itself; the
 * Android one forwards to a Java class that doInit must find first, and its later answers come
 * back through receiver objects in the scene. The helpers in the base class decode nickname,
 * redeem and offer answers. Functions with an empty default body are optional for an
 * implementation, the pure ones are not.
 */
#pragma once
// The user platforms: account, remote parameters, redeem codes, social and store jumps. The
// editor answers with fixed values; the Android one asks the account class.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/JavaClass.h"
#include "sdk/SdkTypes.h"
#include "sdk/user/DynamicCharge.h"

namespace game {

// Declared only by name, since this header just passes pointers to it; code that uses its members
// must include the receivers' header.
class SDKCallbackInf;

using CDKeyCallback = std::function<void(const std::string&, const std::optional<std::vector<GRewardItem>>&)>;
using TextCallback = std::function<void(const std::string&)>;
using DynamicChargeCallback = std::function<void(const std::optional<DynamicCharge>&)>;

// Callers hold implementations through this base, hence the virtual destructor. A new platform
// must supply every pure function and inherits harmless defaults for the rest.
class IUser {
  public:
    virtual ~IUser() = default;
    // One slot, not a queue: it is set before updateUserInfo is called and read when the answer
    // arrives, so a second update started in between replaces the first one's callback. It stays
    // set after it has run.
    std::function<void(bool, const std::string&)> mUpdateNicknameCallback;

    // Must run before the other calls on Android, which have no Java class to talk to until then.
    // The desktop implementation needs no setup and keeps this empty body.
    virtual void doInit(SDKCallbackInf* /*callback*/) {}
    virtual std::string getNickName() = 0;
    virtual std::string getChannelId() = 0;
    virtual void updateUserInfo(const std::string& nickname, const std::string& phone) = 0;
    virtual std::string getUid() = 0;
    // The answer arrives as the user receiver's "onGotCDKey" message.
    virtual void getCDKey(const std::string& cdkey) = 0;
    // On success the callback gets the raw answer text and the parsed items; on a refused or
    // unreadable answer it gets an empty text and nullopt. An accepted code with an empty list
    // still gives an engaged optional holding no items, so test the optional and not the item
    // count.
    virtual void getCDKey(const std::string& cdkey, CDKeyCallback callback) = 0;
    virtual int getNeverReadMailNum() = 0;
    virtual std::string getHelp() = 0;
    virtual std::string getAbout() = 0;
    virtual void showActivityDialog() = 0;
    virtual void jumpToGP() = 0;
    virtual bool isInstallFB() = 0;
    virtual void exitGame() = 0;
    // The typed getters return `defaultVal` when the platform cannot answer. They do not tell a
    // missing key from a value equal to the default; User::hasRemoteParam makes that distinction.
    virtual std::string getRemoteStringParam(const std::string& key, const std::string& defaultVal) = 0;
    virtual bool getRemoteBooleanParam(const std::string& key, bool defaultVal) = 0;
    virtual std::int64_t getRemoteLongParam(const std::string& key, std::int64_t defaultVal) = 0;
    virtual double getRemoteDoubleParam(const std::string& key, double defaultVal) = 0;
    virtual void sendFBEvent(const std::string& eventName) = 0;
    virtual void sendFBEvent(const std::string& eventName, double value) = 0;
    virtual std::string getCountry() = 0;
    virtual void getAdPage() {}
    virtual void showMailDialog() {}
    virtual void getMailList(TextCallback callback) = 0;
    virtual void jumpToFBPage(const std::string&) {}
    // The callback receives the answer as a number, or -1 on Android when the text is not a whole
    // int.
    virtual void sendGameRequest(const std::string& message, std::function<void(int)> callbacks) = 0;
    virtual void shareFackbook(std::function<void(bool)> result, const std::string& imagePath) = 0;
    virtual void sendJoinGroupPageShow() {}
    // On Android the callbacks of this and getRankData are kept in one field each on SDKLinkUI, so
    // a newer request of the same kind replaces the callback of one still waiting.
    virtual void uploadRankScore(int score, TextCallback callback) = 0;
    virtual void getRankData(TextCallback callback) = 0;
    virtual void getDynamicChargeConfig(DynamicChargeCallback callback) = 0;
    virtual void showToast(const std::string&) {}
    virtual void showTestToast(const std::string&) {}
    virtual void showTipsDialog(const std::string&) {}
    virtual void requestPermission(const std::string&) {}
    // The arguments are score, today's charge, total charge, highest level and an item text, in
    // that order. The two floats are easy to swap, because the compiler cannot tell them apart.
    virtual void SetParamJson(int, float, float, int, const std::string&) {}
    virtual bool getActivityPage() { return false; }

    // The answer to updateUserInfo.
    void updateUserInfoResultCallback(const std::string& data);
    // Hands a redeem answer to `callback` (strict parse; see RewardAnswer).
    static void callCDKeyCallback(const std::string& data, const CDKeyCallback& callback);
    // The gift offers of a server answer; none (logged) when it does not parse.
    [[nodiscard]] static std::optional<DynamicCharge> parseDynamicChargeInfo(const std::string& data);
    // Adds the current platform value from KorvoControl to the method name before passing both on.
    void printNotImpl(std::string_view method) const;
};

// Runs each callback it is given before the call returns, so a caller must have its own state
// ready before asking. Actions it does not override, such as toasts and dialogs, fall back to the
// empty bodies of IUser.
class User_Editor final : public IUser {
  public:
    std::string getNickName() override { return "pc"; }
    std::string getChannelId() override { return "9999999"; }
    void updateUserInfo(const std::string&, const std::string&) override {}
    std::string getUid() override { return "123456789"; }
    void getCDKey(const std::string&) override {}
    // Every redeem code fails on the desktop.
    void getCDKey(const std::string&, CDKeyCallback callback) override {
        if (callback) callback("", std::nullopt);
    }
    int getNeverReadMailNum() override { return 1; }
    std::string getHelp() override { return "help_pc"; }
    std::string getAbout() override { return "about_pc"; }
    void showActivityDialog() override {}
    void jumpToGP() override {}
    bool isInstallFB() override { return true; }
    // The desktop window closes, as the device's exit does.
    void exitGame() override;
    // The desktop has no remote values, so the caller's default comes straight back.
    // User::hasRemoteParam asks with an empty default and therefore reports each key as absent
    // here.
    std::string getRemoteStringParam(const std::string&, const std::string& defaultVal) override {
        return defaultVal;
    }
    bool getRemoteBooleanParam(const std::string&, bool defaultVal) override { return defaultVal; }
    std::int64_t getRemoteLongParam(const std::string&, std::int64_t defaultVal) override {
        return defaultVal;
    }
    double getRemoteDoubleParam(const std::string&, double defaultVal) override { return defaultVal; }
    void sendFBEvent(const std::string&) override {}
    void sendFBEvent(const std::string&, double) override {}
    std::string getCountry() override { return "CN"; }
    void getMailList(TextCallback callback) override {
        if (callback) callback("");
    }
    void sendGameRequest(const std::string&, std::function<void(int)> callbacks) override {
        // Passes a fixed 1, not the -1 that the Android side uses for an unreadable answer.
        if (callbacks) callbacks(1);
    }
    void shareFackbook(std::function<void(bool)> result, const std::string&) override {
        if (result) result(true);
    }
    void uploadRankScore(int, TextCallback callback) override {
        if (callback) callback("");
    }
    void getRankData(TextCallback callback) override {
        if (callback) callback("");
    }
    void getDynamicChargeConfig(DynamicChargeCallback callback) override {
        // No offer is a normal answer that callers must handle, the same one they get when a
        // server answer does not parse.
        if (callback) callback(std::nullopt);
    }
};

// A thin layer over one Java class: simple calls pass straight through, and calls with an answer
// also name the receiver object or method it should reach.
class User_GP final : public IUser {
  public:
    static constexpr std::string_view kClassName = "com.games.gp.sdks.account.GPSDK";

    void doInit(SDKCallbackInf* callback) override;
    std::string getNickName() override;
    std::string getChannelId() override;
    void updateUserInfo(const std::string& nickname, const std::string& phone) override;
    std::string getUid() override;
    void getCDKey(const std::string& cdkey) override;
    void getCDKey(const std::string& cdkey, CDKeyCallback callback) override;
    int getNeverReadMailNum() override;
    std::string getHelp() override;
    std::string getAbout() override;
    void showActivityDialog() override;
    void jumpToGP() override;
    bool isInstallFB() override;
    void exitGame() override;
    std::string getRemoteStringParam(const std::string& key, const std::string& defaultVal) override;
    bool getRemoteBooleanParam(const std::string& key, bool defaultVal) override;
    std::int64_t getRemoteLongParam(const std::string& key, std::int64_t defaultVal) override;
    double getRemoteDoubleParam(const std::string& key, double defaultVal) override;
    void sendFBEvent(const std::string& eventName) override;
    void sendFBEvent(const std::string& eventName, double value) override;
    std::string getCountry() override;
    void getAdPage() override;
    void showMailDialog() override;
    void getMailList(TextCallback callback) override;
    void jumpToFBPage(const std::string& url) override;
    void sendGameRequest(const std::string& message, std::function<void(int)> callbacks) override;
    void shareFackbook(std::function<void(bool)> result, const std::string& imagePath) override;
    void sendJoinGroupPageShow() override;
    void uploadRankScore(int score, TextCallback callback) override;
    void getRankData(TextCallback callback) override;
    void getDynamicChargeConfig(DynamicChargeCallback callback) override;
    void showToast(const std::string& msg) override;
    void showTestToast(const std::string& msg) override;
    void showTipsDialog(const std::string& msg) override;
    void requestPermission(const std::string& name) override;
    void SetParamJson(int score, float chargeToday, float chargeTotal, int levelMax,
                      const std::string& itemStr) override;
    bool getActivityPage() override;

  private:
    // Empty until doInit has found the class, and empty again if a later doInit does not find it.
    // The methods test it before use and otherwise do nothing or return a fallback.
    std::optional<JavaClass> mJava;
};

}  // namespace game

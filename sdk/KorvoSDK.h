#pragma once
// The in-game side of the maker's SDK: one static facade over the payment, advertisement,
// user, log and analytics components. Its state lives in the current world. On the desktop
// the editor implementations answer locally; against a device side (KorvoControl::UseDevice)
// the Android ones call it through the native bridge.
//
// The test switch makes every advertisement and purchase succeed without any platform call.
// It is a setting, off by default, and honoured only in debug builds.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/KorvoPlatforms.h"
#include "sdk/SDKCallback.h"
#include "sdk/SdkSignal.h"
#include "sdk/SdkTypes.h"
#include "sdk/push/GameShowData.h"

namespace game {

class Payment;
class User;
class Push;
class LogSender;
class Analystics;

struct KorvoSDK_Version {
    static constexpr int version = 71;
    static constexpr std::string_view channel = "GP";
    static constexpr std::string_view description = "Merge Defense build of the SDK's in-game side";
    static constexpr int revision = 2;
};

class KorvoSDK {
  public:
    static constexpr std::string_view kFirstOpenDayKey = "first_open_day_";
    static constexpr std::string_view kAdVipKey = "__ad_vip__";

    using TextSignal = SdkSignal<const std::string&>;
    using NoticeSignal = SdkSignal<>;

    // Effective once per world; later calls only log. A null callback gets the default one.
    static void Init(std::unique_ptr<SDKCallback> callback);
    [[nodiscard]] static bool isFirstOpenDay();
    [[nodiscard]] static UPlatType SDKPlat();
    [[nodiscard]] static SDKCallback* mInf();

    // Test switch (debug builds only).
    static void SetTest(bool on);
    [[nodiscard]] static bool test();

    // Components (nullptr outside any world).
    [[nodiscard]] static Payment* payment();
    [[nodiscard]] static User* user();
    [[nodiscard]] static Push* push();
    [[nodiscard]] static LogSender* log();
    [[nodiscard]] static Analystics* analys();

    // Advertisements, through the ad-mediation module. resultCB hears exactly once.
    static void ShowAdAndVideo(int position, AdResultCallback resultCB);
    static void checkIsScreenAdReady(int position, std::function<void(bool)> callback);
    static void checkIsVideoReady(std::function<void(bool)> callback);
    [[nodiscard]] static bool canPlayToday(int pos, PushType type);
    [[nodiscard]] static bool hasAdType(PushType) { return true; }
    static void ShowBanner(int position, std::function<void(bool)> resultCB) {
        ShowBanner(position, "", true, std::move(resultCB));
    }
    static void ShowBanner(int position, bool bottom, std::function<void(bool)> resultCB) {
        ShowBanner(position, "", bottom, std::move(resultCB));
    }
    static void ShowBanner(int position, const std::string& bgColor_argb, bool bottom,
                           std::function<void(bool)> resultCB);
    static void ShowFloatIcon(int position, float offsetX, float offsetY, AdResultCallback resultCB);
    static void closeFloatIcon();
    [[nodiscard]] static std::string getVideoDisplayPosInfo();
    [[nodiscard]] static bool checkCanDisplayVideoEnter(int position);
    [[nodiscard]] static int GetBannerHeight();
    static void HideBanner();
    [[nodiscard]] static bool HasBannerShow();
    static void SetIsVIP(bool isVIP);
    // Cross-promotion is off in this game: no promotions, no more-games wall.
    static void GetGamePromotionData(
        bool isOnlyOne, int position,
        std::function<void(const std::optional<std::vector<GameShowData>>&)> onGotDatas);
    [[nodiscard]] static bool canShowMoreGame() { return false; }
    static void startMoreGame() {}
    // A plain show function as the ad module (tests; the rest answers as the editor).
    static void SetAdModule(std::function<void(int, std::function<void(bool)>)> show);

    // Purchases. An unknown charge id answers false (logged).
    static void DoCharge(int cId, bool isBuyItem, int itemIdFor, int consumePath,
                         std::function<void(bool)> callback);
    [[nodiscard]] static std::optional<SkuDetails> getChargeDetailImmediate(int cId);
    [[nodiscard]] static std::optional<GP_ChargeItem> getChargeInfo(int chargeId);
    [[nodiscard]] static bool canDoCharge();
    [[nodiscard]] static bool checkChargeCountryBySDK();
    static void SetCheckChargeCountryBySDK(bool on);
    [[nodiscard]] static float TotalPay();
    [[nodiscard]] static float TodayPay();
    // Asks the store to report again what it charged for and the game never confirmed; the
    // answers arrive as missed orders.
    static void RestorePurchases();
    // Tells the store that a missed order was delivered.
    static void ConsumeOrder(const std::string& orderId);

    // Missed orders reported by the store. Those that arrived before anyone listened are
    // handed to the first listener, in arrival order, and then forgotten.
    [[nodiscard]] static TextSignal::Connection OnKorvoMissOrderEvent(
        std::function<void(const std::string&)> fn);
    [[nodiscard]] static TextSignal::Connection OnGotPackageListDataEvent(
        std::function<void(const std::string&)> fn);
    // A refusal that arrived before anyone listened calls the new listener at once.
    [[nodiscard]] static NoticeSignal::Connection OnRefuseStoragePermissionEvent(std::function<void()> fn);
    // Messages of the fixed receivers.
    static void OnKorvoMissionOrders(const std::string& data);
    static void OnRefuseStoragePermission();
    // The server control message: copies its "param" object into the server parameters.
    static void onGotPackListData(const std::string& data);
    [[nodiscard]] static std::string serverControlData();

    // Server parameters: the remote configuration, then the last control message, then the default.
    [[nodiscard]] static bool hasRemoteConfig(const std::string& key);
    [[nodiscard]] static std::string GetServerParamS(const std::string& key, const std::string& defaultVal);
    [[nodiscard]] static std::int64_t GetServerParamI(const std::string& key, std::int64_t defaultVal);
    [[nodiscard]] static double GetServerParamF(const std::string& key, double defaultVal);
    [[nodiscard]] static bool GetServerParamB(const std::string& key, bool defaultVal);

    // User.
    [[nodiscard]] static std::string getUid();
    [[nodiscard]] static std::string getNickName();
    [[nodiscard]] static std::string getChannelId();
    [[nodiscard]] static std::string getCountryCode();
    static void getCDKey(const std::string& code, CDKeyCallback callback);
    static void getDynamicChargeConfig(DynamicChargeCallback callback);
    [[nodiscard]] static std::string getRemoteStringParam(const std::string& key,
                                                          const std::string& defaultVal);
    [[nodiscard]] static bool getRemoteBooleanParam(const std::string& key, bool defaultVal);
    [[nodiscard]] static std::int64_t getRemoteLongParam(const std::string& key, std::int64_t defaultVal);
    [[nodiscard]] static double getRemoteDoubleParam(const std::string& key, double defaultVal);
    static void uploadRankScore(int score, TextCallback callback);
    static void getRankData(TextCallback callback);
    static void ShareFacebook(std::function<void(bool)> result, const std::string& imagePath);
    static void ShareFacebookDynmic(std::function<void(bool)> result) {
        ShareFacebook(std::move(result), "dynmic");
    }
    static void jumpToFBPage(const std::string& url);
    static void sendGameRequest(const std::string& message, std::function<void(int)> callbacks);
    static void sendJoinGroupPageShowLog();
    static void SetParamJson(int score, float chargeToday, float chargeTotal, int levelMax,
                             const std::string& itemStr);
    // Local notifications are not scheduled in this game; the callbacks never run.
    static void sendPushDelay(const std::string&, const std::string&, std::int64_t,
                              std::function<void(int)>) {}
    static void sendPushAtTime(const std::string&, const std::string&, std::int64_t,
                               std::function<void(int)>) {}
    static void delPush(int, std::function<void(bool)>) {}
    static void delPush(const std::vector<int>&, std::function<void(bool)>) {}
    static void ExitGame();
    static void jumpToGP();
    static void showComplaintDialog();
    [[nodiscard]] static bool getActivityPage();
    [[nodiscard]] static bool isInstallFB();
    static void showToast(const std::string& message);
    static void showTestToast(const std::string& message);
    static void requestPermission(const std::string& name);
    static void sendFBEvent(const std::string& eventName);
    static void sendFBEvent(const std::string& eventName, double value);
    static void sendCompleLevelEvent(int level);
    static void sendCompletedTutorialEvent();

    // Logs and analytics.
    static void SendGPLog(const std::string& category, const std::string& action, const std::string& label);
    static void SendStreamEvent(const std::string& eventName, const std::string& param, bool newUserEvent);
    static void SendStreamEventJson(const std::string& eventName, const std::string& json, bool newUserEvent);
    static void SendViewCharges(const std::string& pageName, const std::vector<int>& ids);
    static void SendCallCharge(const std::string& pageName, int chargeId);
    static void SendChargeSuccess(const std::string& pageName, int chargeId);
    static void SendStartGameLog();
    static void SendGameOverLog(bool isWin, int revieveCount, float distance, float score,
                                int gameTimeSeconds, int coinCollection);
    static void SendPageLog(bool isOpen, const std::string& from, const std::string& next,
                            const std::string& extra);
    static void SendConsumeLog(bool isBuyItem, int costCount, int coinOrDiamondId, int itemIdFor,
                               int consumePath);
    static void SendPaymentLog(bool isBuyItem, int chargeId, int itemIdFor, int consumePath);

    // Desktop answers of the editor implementations (ads complete and purchases succeed by default).
    static void SetEditorAdResult(bool watched);
    static void SetEditorChargeResult(bool succeeds);

  private:
    static void tryInit();
};

}  // namespace game

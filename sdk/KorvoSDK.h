#pragma once
// The in-game side of the maker's SDK: one static facade over the payment, advertisement,
// user and log components. Its state lives in the current world. On the desktop the editor
// implementations answer locally; an ad-mediation module, when one is set, takes the
// advertisement requests.
//
// The test switch makes every advertisement and purchase succeed without any platform call.
// It is a setting, off by default, and honoured only in debug builds.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/KorvoPlatforms.h"
#include "sdk/SDKCallback.h"
#include "sdk/SdkTypes.h"

namespace game {

struct KorvoSDK_Version {
    static constexpr int version = 71;
    static constexpr std::string_view channel = "GP";
};

class KorvoSDK {
  public:
    static constexpr std::string_view kFirstOpenDayKey = "first_open_day_";
    static constexpr std::string_view kAdVipKey = "__ad_vip__";

    // The ad module's show request: answers the handler once with whether the ad was watched.
    using AdModuleShow = std::function<void(int position, std::function<void(bool)> handler)>;

    // Effective once per world; later calls only log. A null callback gets the default one.
    static void Init(std::unique_ptr<SDKCallback> callback);
    [[nodiscard]] static bool isFirstOpenDay();
    [[nodiscard]] static UPlatType SDKPlat() { return UPlatType::GP; }
    [[nodiscard]] static SDKCallback* mInf();

    // Test switch (debug builds only).
    static void SetTest(bool on);
    [[nodiscard]] static bool test();

    // Advertisements. The result reaches resultCB exactly once per request from the SDK's side.
    static void ShowAdAndVideo(int position, AdResultCallback resultCB);
    static void checkIsScreenAdReady(int position, std::function<void(bool)> callback);
    [[nodiscard]] static bool canPlayToday(int pos, PushType type);
    static void SetIsVIP(bool isVIP);
    static void SetAdModule(AdModuleShow show);

    // Purchases. An unknown charge id answers false (logged).
    static void DoCharge(int cId, bool isBuyItem, int itemIdFor, int consumePath,
                         std::function<void(bool)> callback);
    [[nodiscard]] static std::optional<SkuDetails> getChargeDetailImmediate(int cId);
    [[nodiscard]] static std::optional<GP_ChargeItem> getChargeInfo(int chargeId);

    // Server parameters: the remote configuration, then the last control message, then `defaultVal`.
    [[nodiscard]] static bool hasRemoteConfig(const std::string& key);
    [[nodiscard]] static std::string GetServerParamS(const std::string& key, const std::string& defaultVal);
    // The server control message: copies its "param" object into the server parameters.
    static void onGotPackListData(const std::string& data);

    // User.
    [[nodiscard]] static std::string getUid();
    static void getCDKey(const std::string& code, CDKeyCallback callback);
    static void ExitGame();
    static void jumpToGP();
    [[nodiscard]] static bool getActivityPage();

    // Logs.
    static void SendGameOverLog(bool isWin, int revieveCount, float distance, float score,
                                int gameTimeSeconds, int coinCollection);
    static void SendPageLog(bool isOpen, const std::string& from, const std::string& next,
                            const std::string& extra);
    static void SendConsumeLog(bool isBuyItem, int costCount, int coinOrDiamondId, int itemIdFor,
                               int consumePath);

    // Desktop answers of the editor implementations (ads complete and purchases succeed by default).
    static void SetEditorAdResult(bool watched);
    static void SetEditorChargeResult(bool succeeds);

    // Replaces a platform implementation (a device build, or a test's fake).
    static void SetPushImpl(std::unique_ptr<IPush> impl);
    static void SetPayImpl(std::unique_ptr<IPayment> impl);
    static void SetUserImpl(std::unique_ptr<IUser> impl);

  private:
    static void tryInit();
};

}  // namespace game

#pragma once
// The game's one door to the platform services: rewarded videos and interstitials (with the
// game paused while they play and a daily allowance per placement), purchases, prices,
// server parameters, redeem codes, the user id, exiting and the event logs.
//
// Every advertisement request gets exactly one result on the main thread: a second answer
// from the SDK is ignored, and a request with no answer within kAdTimeoutSeconds of real time
// is reported as not watched. Once the ad module reports the advertisement showing, the
// request waits for it to close instead (at most kAdShowingTimeoutSeconds), and after the
// close at most kAdCloseGraceSeconds more for a result that comes late.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/core/AdSignal.h"
#include "ads/core/AdTypes.h"
#include "engine/Signal.h"
#include "foundation/Singleton.h"
#include "sdk/KorvoSDK.h"
#include "sdk/SdkTypes.h"
#include "services/MissedOrders.h"
#include "services/VideoADSType.h"

namespace engine {
class ComponentReader;
class ComponentRegistry;
class World;
}  // namespace engine

namespace game {

class SDKManager final : public Singleton<SDKManager> {
  public:
    static constexpr std::string_view kTypeName = "SDKManager";
    static constexpr std::string_view kAdsNumKey = "ADSNUM";
    static constexpr double kAdTimeoutSeconds = 60.0;
    static constexpr double kAdShowingTimeoutSeconds = 600.0;
    static constexpr double kAdCloseGraceSeconds = 10.0;
    static constexpr int kTestAdsNum = 5;

    using ResultCallback = std::function<void(bool)>;
    using CDKeyResult =
        std::function<void(const std::string&, const std::optional<std::vector<GRewardItem>>&)>;

    // Daily allowance of rewarded views: entry i belongs to placement -i (entry 0 unused).
    std::vector<int> adsVideoNum;
    // Test switches (debug builds only): isTest answers 5 views left and lets every
    // advertisement and purchase succeed here; sdkTest is the SDK's own test mode.
    bool isTest = false;
    bool sdkTest = false;
    std::string reedomStr;
    bool isInit = false;
    float curTimeScale = 1;
    // Pauses (true) and resumes the music and in-game sounds. Empty: the audio back end.
    std::function<void(bool paused)> pauseSound;

    void Load(engine::ComponentReader& reader) override;
    void Init() override;
    void Update() override;

    void InitSDK();

    void ShowADS(int pos, ResultCallback _callback = {});
    void ShowADS(VideoADSType pos, ResultCallback _callback = {}) {
        ShowADS(static_cast<int>(pos), std::move(_callback));
    }
    void ShowADS(InterADSType pos, ResultCallback _callback = {}) {
        ShowADS(static_cast<int>(pos), std::move(_callback));
    }
    [[nodiscard]] int GetADSNum(VideoADSType _type) const { return GetADSNum(static_cast<int>(_type)); }
    [[nodiscard]] int GetADSNum(int _id) const;
    // -1 takes one view off today's count.
    void SetADSNum(int _id, int num);
    void DailyRefresh();
    // Announces a watched rewarded video to whoever counts them (tasks, achievements).
    void SetTaskAndAchieve(VideoADSType type);

    // What the services announce; connectable before the manager exists.
    struct Events {
        // A rewarded video of this placement was watched to the end.
        engine::Signal<void(VideoADSType)> videoWatched;
    };
    [[nodiscard]] static Events& Signals(engine::World& world);

    void BuyByMoney(int _chargeID, ResultCallback _callback);
    [[nodiscard]] std::string GetChargeIDPrice(int chargeID) const;
    [[nodiscard]] std::string GetLocalPayPrice(int chargeID) const;
    [[nodiscard]] std::string GetSeverString(const std::string& key, const std::string& def) const;
    // The answer's rewards reach the callback only when every one passes the server-reward
    // check; otherwise the callback gets no list (a failed code).
    void GetCDKey(const std::string& code, CDKeyResult _callback);
    // Who pays the content of a charge id delivered late (a missed order); set by the store.
    // Orders reported before it is set wait for it.
    void SetChargeDelivery(IChargeDelivery* delivery) { missedOrders_.SetDelivery(delivery); }
    // The settings page's restore button: the store reports its undelivered orders again.
    void RestorePurchases();
    [[nodiscard]] const MissedOrderDesk& missedOrders() const { return missedOrders_; }
    [[nodiscard]] std::string GetUserName() const;
    void ExitGame();
    void SendGameOverLog(bool isSuccess, int reliveCount);
    void SendGamePageLog(const std::string& from, const std::string& next);
    void ConsumLog(bool isBuyItem, int costCount, int coinOrDiamondId, int itemIdFor, int consumePath);

    // The ad module's notices for the placement `pos` (connected at initialisation).
    void NoteAdShowing(int pos);
    void NoteAdClosed(int pos);

    // Advertisement requests still waiting for their result.
    [[nodiscard]] std::size_t PendingAds() const { return pending_.size(); }

  private:
    struct PendingAd {
        int id = 0;
        int pos = 0;
        ResultCallback callback;
        double deadline = 0;
        bool showing = false;
    };
    [[nodiscard]] bool TestMode() const;
    void FinishAd(int requestId, bool flag);
    void PauseGame();
    void ResumeGame();
    void SetSoundPaused(bool paused);

    std::vector<PendingAd> pending_;
    AdSignal<int, AdType>::Connection showingConnection_;
    AdSignal<int, AdType>::Connection closedConnection_;
    MissedOrderDesk missedOrders_;
    KorvoSDK::TextSignal::Connection missedOrderConnection_;
    int nextRequest_ = 1;
    // Answers that arrive after this manager is gone find the token expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

void RegisterServicesComponents(engine::ComponentRegistry& registry);

}  // namespace game

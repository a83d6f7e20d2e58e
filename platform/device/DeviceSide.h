#pragma once
// Our simulated Android side of the maker's SDK: registers, in the native bridge's device
// registry, every static method the game's SDK calls (account, store, ads bridge, logs,
// analytics) and answers them as the scenario says. Synchronous calls return at once;
// asynchronous answers are messages to the named receivers, scheduled in device time and
// sent when Advance() reaches them, once per request. Logs and analytics the game sends are
// appended as JSON lines to the journal file.
//
// Extensions (the ad networks' simulation) register their own classes through AddExtension;
// they read their part of the scenario from scenario().adsSection().

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"
#include "platform/NativeBridge.h"
#include "platform/device/DeviceScenario.h"

namespace platform::device {

inline constexpr std::string_view kAccountClass = "com.games.gp.sdks.account.GPSDK";
inline constexpr std::string_view kPaymentClass = "com.games.gp.sdks.pay.Payment";
inline constexpr std::string_view kAdSdkClass = "com.games.gp.sdks.ad.AdSDKApi";
inline constexpr std::string_view kLogClass = "com.games.gp.sdks.account.log.LogAPI";
inline constexpr std::string_view kAnalyticsClass = "com.games.gp.sdks.analysis.Analystics";
// The engine's player class, whose static field names the current activity.
inline constexpr std::string_view kPlayerClass = "com.unity3d.player.UnityPlayer";
// The fixed receivers of unsolicited messages.
inline constexpr std::string_view kLinkReceiver = "SDKLinkUI";
inline constexpr std::string_view kUserReceiver = "JavaCallback11";

class DeviceSide {
  public:
    using Extension = std::function<void(DeviceSide&)>;

    // `journalPath` empty: the journal is kept in memory only.
    DeviceSide(NativeBridge& bridge, DeviceScenario scenario, std::string journalPath = {});
    // Takes every registered method off the bridge: they refer to this object.
    ~DeviceSide();
    DeviceSide(const DeviceSide&) = delete;
    DeviceSide& operator=(const DeviceSide&) = delete;

    // Registers every class, then runs the extensions. Once.
    void Install();
    // Runs at Install, or at once when already installed.
    void AddExtension(Extension extension);

    // Moves device time on and sends the messages that are due, oldest first.
    void Advance(double seconds);
    // A message to `receiver` after `delaySeconds` of device time (0: sent now).
    void Post(double delaySeconds, std::string receiver, std::string method, std::string text);
    // Appends one record (with its kind and the device time) to the journal.
    void Journal(std::string_view kind, Json record);

    [[nodiscard]] NativeBridge& bridge() { return bridge_; }
    [[nodiscard]] const DeviceScenario& scenario() const { return scenario_; }
    [[nodiscard]] double now() const { return now_; }
    [[nodiscard]] std::size_t scheduledCount() const { return scheduled_.size(); }
    // Orders charged but not yet confirmed by the game, oldest first.
    [[nodiscard]] const std::vector<MissedOrder>& pendingOrders() const { return pending_; }
    // Journal records of this run, as written.
    [[nodiscard]] const std::vector<std::string>& journalLines() const { return journal_; }
    [[nodiscard]] bool exitRequested() const { return exitRequested_; }
    // What "exitGame" does on the desktop (the app ends its loop).
    void SetExitHandler(std::function<void()> handler) { onExit_ = std::move(handler); }

  private:
    struct Scheduled {
        double due = 0;
        std::uint64_t seq = 0;
        std::string receiver, method, text;
    };
    using Args = std::vector<NativeValue>;

    void On(std::string_view className, std::string_view method, std::function<NativeValue(const Args&)> fn);
    // Journals the call and answers `answer`.
    void Record(std::string_view className, std::string_view method, NativeValue answer = {});
    void InstallAccount();
    void InstallPayment();
    void InstallAds();
    void InstallLogs();
    void InstallAnalytics();

    NativeValue Buy(const Args& args);
    NativeValue ChargeDetail(std::string_view productId) const;
    void ReportPendingOrders();
    NativeValue RedeemWithCallback(const Args& args);
    [[nodiscard]] std::string RedeemAnswer(const std::string& code);

    NativeBridge& bridge_;
    DeviceScenario scenario_;
    std::string journalPath_;
    bool installed_ = false;
    std::vector<Extension> extensions_;
    double now_ = 0;
    std::uint64_t nextSeq_ = 1;
    std::vector<Scheduled> scheduled_;
    std::vector<MissedOrder> pending_;
    std::uint64_t nextOrder_ = 1;
    std::map<std::string, bool, std::less<>> spentCodes_;
    std::string userReceiver_{kUserReceiver};
    // The log record being filled between initLogT and sendLog.
    int logType_ = 0;
    Json logFields_ = Json::object();
    std::vector<std::string> journal_;
    bool exitRequested_ = false;
    std::function<void()> onExit_;
};

// Plain view of a native value as JSON (journal records).
[[nodiscard]] Json NativeToJson(const NativeValue& value);

}  // namespace platform::device

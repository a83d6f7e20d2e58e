#pragma once
// Our simulated Android ad side (the class com.games.gp.sdks.AdAPIV2): it answers the
// configuration request, loads and plays units as the device scenario's "ads" section says,
// and sends the load, show, play and close events back as messages to the event receiver.
// Everything runs on the main thread: the delay function must run its actions there.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"

namespace platform {

class NativeBridge;

namespace device {

// How one unit behaves.
struct AdUnitScenario {
    // One entry per load request: "success", "fail" or "never"; the last one repeats.
    std::vector<std::string> loads{"success"};
    std::int64_t loadMs = 500;
    // "complete", "skip" or "fail" (the show itself fails, nothing is shown).
    std::string play = "complete";
    std::int64_t showMs = 200;   // from the request to the start of the show
    std::int64_t playMs = 3000;  // from the start to the end of the show
    // "normal"; "late" (the play result after the close); "twice" (every event twice);
    // "never" (the show starts, nothing follows); "silent" (no event at all).
    std::string events = "normal";
    std::int64_t lateMs = 5000;
};

struct AdNetworksScenario {
    // The configuration the device answers with; "" makes the module fall back.
    std::string configText;
    std::int64_t configMs = 100;
    bool answerConfig = true;  // false: the configuration request is never answered
    std::string defaultConfigText;
    // Networks the device can load; empty: every network.
    std::set<std::string> networks;
    bool vip = false;
    int bannerHeight = 120;
    AdUnitScenario defaults;
    std::map<std::string, AdUnitScenario> units;  // by unit id

    [[nodiscard]] const AdUnitScenario& Unit(const std::string& unitId) const;
};

// Reads the scenario's "ads" object. Unknown or mistyped values are reported in `errors`
// (one line each) and keep their defaults. "config" and "defaultConfig" may be a JSON
// object or its text.
[[nodiscard]] AdNetworksScenario ParseAdNetworksScenario(const Json& ads, std::string* errors = nullptr);

class AdNetworks {
  public:
    static constexpr const char* kClass = "com.games.gp.sdks.AdAPIV2";
    using Delay = std::function<void(std::int64_t ms, std::function<void()> action)>;

    // `delay` runs an action on the main thread after a time; without one, actions run at once.
    AdNetworks(NativeBridge& bridge, AdNetworksScenario scenario, Delay delay);
    // Registers every method of the class on the bridge.
    void Register();

    // What the game asked of the device, for tests and the run log.
    struct LogLine {
        std::string plat;
        int type = 0;
        int position = 0;
        std::string message;
        std::string unit;
    };
    [[nodiscard]] const std::vector<std::string>& loadRequests() const { return loadRequests_; }
    [[nodiscard]] const std::vector<std::string>& showRequests() const { return showRequests_; }
    [[nodiscard]] const std::vector<LogLine>& ltLogs() const { return ltLogs_; }
    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& analytics() const {
        return analytics_;
    }
    [[nodiscard]] bool IsLoaded(const std::string& unitId) const { return loaded_.contains(unitId); }
    [[nodiscard]] const std::string& eventObjName() const { return eventObjName_; }
    AdNetworksScenario& scenario() { return scenario_; }

  private:
    void Load(int pool, const std::string& itemsText);
    void Show(int position, const std::string& itemText);
    void Send(std::int64_t ms, std::string method, const Json& revert, int code, std::string msg, int copies);
    void After(std::int64_t ms, std::function<void()> action);

    NativeBridge& bridge_;
    AdNetworksScenario scenario_;
    Delay delay_;
    std::string eventObjName_;
    std::set<std::string> loaded_;
    std::map<std::string, std::size_t> loadAttempts_;
    std::vector<std::string> loadRequests_;
    std::vector<std::string> showRequests_;
    std::vector<LogLine> ltLogs_;
    std::vector<std::pair<std::string, std::string>> analytics_;
};

}  // namespace device
}  // namespace platform

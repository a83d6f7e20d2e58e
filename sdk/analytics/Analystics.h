#pragma once
// The SDK's analytics component: forwards stream events, category logs and the purchase
// funnel to the analytics platform.

#include <string>
#include <vector>

namespace game {

class Analystics {
  public:
    void Init();
    void SendLog(const std::string& category, const std::string& action, const std::string& label);
    void SendStreamEvent(const std::string& eventName, const std::string& param, bool newUserEvent);
    void SendStreamEventJson(const std::string& eventName, const std::string& json, bool newUserEvent);
    void SendViewCharges(const std::string& pageName, const std::vector<int>& ids);
    void SendCallCharge(const std::string& pageName, int chargeId);
    void SendChargeSuccess(const std::string& pageName, int chargeId);
};

// Common funnel events on top of the facade; the once-only ones remember themselves in the
// store under "tag_" + tag.
class GameEvents {
  public:
    static void sendEnterMainPage();
    static void sendEnterLevelPage();
    static void sendEnterRolePage();
    static void sendStartTutorial();
    static void sendEndTutorial();
    static void sendGameStart(int level);
    static void sendGameResult(int level, bool result);
    static void sendLevelUp(const std::string& character, long level);
    static void sendSpendVirtualCurrency(const std::string& itemName, const std::string& virtualCurrencyName,
                                         double value);
    static void sendEarnVirtualCurrency(const std::string& virtualCurrencyName, double value);
    [[nodiscard]] static bool isTagSend(const std::string& tag);
    static void setTagSend(const std::string& tag);
};

}  // namespace game

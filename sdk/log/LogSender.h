#pragma once
// The SDK's log sender: typed records (level start and end, consumption, payment, page
// change) opened, filled field by field and sent through the log platform. Named without
// the original's leading underscores, which C++ reserves.

#include <string>

namespace game {

class LogSender {
  public:
    void Init();
    void SendStartGameLog();
    void SendGameOverLog(bool isWin, int revieveCount, float distance, float score, int gameTimeSeconds,
                         int coinCollection);
    void SendConsumeLog(bool isBuyItem, int costCount, int coinOrDiamondId, int itemIdFor, int consumePath);
    void SendPaymentLog(bool isBuyItem, int chargeId, int itemIdFor, int consumePath);
    void SendPageLog(bool isPage, const std::string& from, const std::string& to, const std::string& mark);

    // "1_<item>" for a bought item, "4_<item>" otherwise.
    [[nodiscard]] static std::string HeroId(bool isBuyItem, int itemIdFor);
};

}  // namespace game

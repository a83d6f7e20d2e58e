#pragma once
// The game's answers to the SDK's questions about the player.

#include <string>
#include <vector>

#include "sdk/SDKCallback.h"

namespace game {

class SDKManagerImp final : public SDKCallback {
  public:
    static constexpr int kMaxGameLevel = 1950;

    void OnMailCountChanged(int) override {}
    void UseUIMode(int) override {}
    void OnGotServerData(const std::string&, const std::vector<GRewardItem>&) override {}
    std::string GetUserData() override { return "1"; }
    void JumpPage(const std::string&) override {}
    int GetMaxScore() override { return 1; }
    int GetGameLevel(bool isMax) override;
    void ShowTips(const std::string&) override {}
};

}  // namespace game

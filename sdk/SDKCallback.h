#pragma once
// What the SDK asks the game: the player's level and score, its data text, and the server's
// messages (mail count, rewards, page jumps, tips).

#include <string>
#include <vector>

#include "sdk/SdkTypes.h"

namespace game {

class SDKCallback {
  public:
    virtual ~SDKCallback() = default;
    virtual void OnMailCountChanged(int count) = 0;
    virtual void UseUIMode(int modeId) = 0;
    virtual void OnGotServerData(const std::string& data, const std::vector<GRewardItem>& items) = 0;
    [[nodiscard]] virtual std::string GetUserData() = 0;
    virtual void JumpPage(const std::string& data) = 0;
    [[nodiscard]] virtual int GetMaxScore() = 0;
    [[nodiscard]] virtual int GetGameLevel(bool isMax) = 0;
    virtual void ShowTips(const std::string& tip) = 0;
};

// Used when the game hands the SDK no callback of its own: logs what arrives.
class DefaultSDKCallback final : public SDKCallback {
  public:
    void OnMailCountChanged(int count) override;
    void UseUIMode(int modeId) override;
    void OnGotServerData(const std::string& data, const std::vector<GRewardItem>& items) override;
    std::string GetUserData() override { return {}; }
    void JumpPage(const std::string& data) override;
    int GetMaxScore() override { return 1; }
    int GetGameLevel(bool) override { return 1; }
    void ShowTips(const std::string& tip) override;
};

}  // namespace game

#pragma once
// The game's answers to the SDK's questions about the player.

#include <string>
#include <vector>

#include "foundation/WorldInterface.h"
#include "sdk/SDKCallback.h"

namespace game {

// What the services ask of the player's progress, answered by the progression above them.
class IPlayerProgress : public WorldInterface<IPlayerProgress> {
  public:
    virtual ~IPlayerProgress() = default;
    // The level being played.
    [[nodiscard]] virtual int CurrentLevel() const = 0;
};

class SDKManagerImp final : public SDKCallback {
  public:
    static constexpr int kMaxGameLevel = 1950;

    explicit SDKManagerImp(engine::World& world) : world_(world) {}

    void OnMailCountChanged(int) override {}
    void UseUIMode(int) override {}
    void OnGotServerData(const std::string&, const std::vector<GRewardItem>&) override {}
    std::string GetUserData() override { return "1"; }
    void JumpPage(const std::string&) override {}
    int GetMaxScore() override { return 1; }
    int GetGameLevel(bool isMax) override;
    void ShowTips(const std::string&) override {}

  private:
    engine::World& world_;
};

}  // namespace game

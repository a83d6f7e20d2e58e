#pragma once
// The game's answers to the SDK's questions about the player.

#include <memory>
#include <string>
#include <vector>

#include "sdk/SDKCallback.h"

namespace engine {
class World;
}

namespace game {

// What the services ask of the player's progress, answered by the progression above them.
class IPlayerProgress {
  public:
    virtual ~IPlayerProgress() = default;
    // The level being played.
    [[nodiscard]] virtual int CurrentLevel() const = 0;

    // The answerer of `world`; nullptr when none was handed over.
    [[nodiscard]] static IPlayerProgress* Of(engine::World& world);
    static void Set(engine::World& world, std::unique_ptr<IPlayerProgress> progress);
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

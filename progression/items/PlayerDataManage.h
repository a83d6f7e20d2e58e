#pragma once
// The thin facade the level flow and the pages use for the player's level and boosts.

#include <functional>
#include <string_view>

#include "foundation/Singleton.h"
#include "foundation/config/Enums.h"

namespace game {

class PlayerDataManage : public DataManagerBase<PlayerDataManage> {
  public:
    static constexpr std::string_view kTypeName = "PlayerDataManage";

    // Whether a timed boost is running (cool time above 0); set by the boost manager when it
    // is wired into the world. Without it no boost runs.
    using BoostQuery = std::function<bool(TimeItemType)>;
    static void SetBoostQuery(BoostQuery query);

    [[nodiscard]] int Level() const;
    [[nodiscard]] bool IsDoubleDamage() const { return IsBoostRunning(TimeItemType::Damage); }
    [[nodiscard]] bool IsDoubleReward() const { return IsBoostRunning(TimeItemType::Reward); }
    // The boss challenge when `isDoBoss`, else the advance after a won level.
    void LevelUp(bool isDoBoss);
    void Failed();

  private:
    [[nodiscard]] static bool IsBoostRunning(TimeItemType type);
};

}  // namespace game

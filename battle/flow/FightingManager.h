#pragma once
// Starts each level (boss levels through their own warning), pauses and resumes the game,
// opens board platforms as the player progresses, and pays the gold earned while the game
// was away. Marks itself to survive scene loads.

#include <functional>
#include <string_view>
#include <vector>

#include "foundation/Singleton.h"
#include "foundation/config/Enums.h"

namespace engine {
class World;
}

namespace game {

class FightingManager final : public Singleton<FightingManager> {
  public:
    static constexpr std::string_view kTypeName = "FightingManager";
    // Battle platforms that are always open: the head of levelPosID.
    static constexpr int kOpenBattlePlatforms = 3;
    static constexpr int kLevelsPerPlatform = 5;
    static constexpr int kBossEvery = 5;
    static constexpr int kCoinTopLevel = 5;
    static constexpr int kOfflineMinSeconds = 10 * 60;
    static constexpr double kOfflineMaxMinutes = 720;

    std::vector<int> levelPosID;
    std::vector<int> idlePosIDArr;
    std::vector<int> locklist;
    std::vector<int> unlockList;
    bool isNeedLock = true;
    bool isFirst = true;
    int offlineGlodNum = 0;

    void StartGame();
    void DoBossFight();
    void PauseGame();
    void ContinueGame();
    void UnlockPlatform();
    void SaveOfflineTime();
    void LoadAndSetOfflineTime();

    // Before the first level of a new scene: the locks are worked out again for its board.
    void MarkFirstAndNeedLock() { isFirst = isNeedLock = true; }

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    // Takes the unlock lists of the loaded scene's board when it has them, and fills locklist
    // with every platform of both lists (the pass then moves out what is open).
    void PrepareSceneLocks();
    [[nodiscard]] static bool ReserveAllOpen(int toolLevel, int maxLevel, std::size_t reserveCount);
    void RefreshMainPage();
};

}  // namespace game

#pragma once
// Where the player stands: the current and highest normal level, the mode of the level being
// played, the chapter (and scene) of each level, including the endless chapters above the
// configured ones, the roll-back after a lost boss, and the wave data of every level.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Signal.h"
#include "foundation/Singleton.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/config/Enums.h"
#include "platform/Clock.h"

namespace platform {
class KeyValueStore;
}

namespace game {

class CheckPointDataManager : public DataManagerBase<CheckPointDataManager> {
  public:
    static constexpr std::string_view kTypeName = "CheckPointDataManager";
    // Store key of the lost-boss flag (int 0 or 1).
    static constexpr std::string_view isFailed = "isFailed";
    static constexpr std::string_view kPercentKey = "OVERWORLDPERSON_PERCENT";
    static constexpr std::string_view kNextCheckTimeKey = "OVERWORLDPERSON_NEXTCHECKTIME";
    static constexpr int kPercentMin = 25;
    static constexpr int kPercentMax = 95;
    static constexpr int kPercentCheckSeconds = 600;
    // Stored levels are kept below this: far beyond play, and low enough that no level sum,
    // product or kill-gold formula overflows.
    static constexpr int kMaxLevel = 10'000'000;

    CheckPointDataManager();

    // What the level progression announces; connectable before the manager exists.
    struct Events {
        // A normal chapter was finished (its number).
        engine::Signal<void(int chapter)> chapterFinished;
    };
    [[nodiscard]] static Events& Signals(engine::World& world);

    int PassLevel = 1;  // highest normal level reached
    int CurLevel = 1;   // level being played (of the current mode)
    bool levelSuccess = false;
    int curLevelRecorder = 1;  // the normal level to return to after a special mode
    LEVEL_TYPE nowLevelTpye = LEVEL_TYPE::Normal;
    int CurCoinLevel = 1;
    int CurCardLevel = 1;

    [[nodiscard]] int GetCurLevel() const { return CurLevel; }
    [[nodiscard]] int GetPlayerLevel() const { return CurLevel; }
    [[nodiscard]] LEVEL_TYPE GetNowLevelTpye() const { return nowLevelTpye; }
    void SetNowLevelTpye(LEVEL_TYPE type);

    [[nodiscard]] std::optional<CheckPointData> GetChapter(LEVEL_TYPE type, int level) const;
    [[nodiscard]] static CheckPointData GetEndlessCheckPoint(int level);
    // nullopt (logged "未知的特殊关卡模式") for a mode that is not special.
    [[nodiscard]] static std::optional<CheckPointData> GetSpecialLevel(LEVEL_TYPE type, int level);
    // 0 / empty when the current level has no chapter (a configuration fault, logged).
    [[nodiscard]] int GetCurChapterID() const;
    [[nodiscard]] std::string GetCurChapterStr() const;
    [[nodiscard]] std::string GetNormalChapterStr() const;
    [[nodiscard]] bool IsNextChapter(int level) const;

    void LevelUp();
    void LevelNormalUp() { LevelUp(); }
    void LevelReduce();
    // False (logged) when PassLevel is not a boss level; nothing changes then.
    bool GoToBossChallenge();
    void GoToLevel(LEVEL_TYPE type);
    void GoToLevelByLevelType(LEVEL_TYPE type);

    // The waves of a level; nullopt (logged) when the tables hold none for it.
    [[nodiscard]] std::optional<GameLevelData> GetEnemyLevelData(LEVEL_TYPE type, int levelID);
    // The same waves read without writing anything (for a preview); nullopt also for an
    // endless level whose batch is drawn only when it starts.
    [[nodiscard]] std::optional<GameLevelData> PeekEnemyLevelData(LEVEL_TYPE type, int levelID) const;
    [[nodiscard]] int recordeBatchIndex() const { return recordeBatchIndex_; }
    [[nodiscard]] int recordeBatchLevel() const { return recordeBatchLevel_; }

    // After a won boss level: the players-beaten percentage rises while bosses fall within ten
    // minutes of each other and decays otherwise.
    void SetOverWorldPeoplePercent(int level);
    // The level bar's view: decays by one when the check time has passed (and moves it on),
    // then returns the value to show.
    int RefreshOverWorldPeoplePercent();

    // In normal mode only: writes the current and the passed level.
    void Save();

  private:
    void NormalLevelUp();
    [[nodiscard]] std::optional<GameLevelData> EndlessLevelData(int levelID);
    [[nodiscard]] std::optional<GameLevelData> EndlessBossLevel(int levelID, int k) const;
    [[nodiscard]] const GameLevelBatchData* ChooseBatch(const std::vector<const GameLevelBatchData*>& rows,
                                                        int levelID);
    [[nodiscard]] int ReadPercent() const;
    [[nodiscard]] platform::DateTime ReadNextCheckTime() const;
    [[nodiscard]] platform::DateTime Now() const;

    engine::World* world_;
    platform::KeyValueStore* store_;
    // Rows of the batch table grouped by bucket (0 to 9), in table order.
    std::vector<std::vector<const GameLevelBatchData*>> batchData_;
    int recordeBatchIndex_ = -1;
    int recordeBatchLevel_ = -1;
};

}  // namespace game

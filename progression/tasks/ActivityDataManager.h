#pragma once
// Activities: the special levels (coin, challenge, versus) with a daily number of plays and a
// level requirement, and the level the day's challenge enemies are built for.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Singleton.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/config/Enums.h"
#include "foundation/save/SaveRecords.h"

namespace engine {
class World;
}

namespace game {

struct ActivityAttr {
    int id = 0;
    const ActivityData* cfg = nullptr;
    ActivityDataSaveData saveData;

    // Plays left today.
    [[nodiscard]] int RemainingPlays() const { return cfg ? cfg->activityCount - saveData.playCount : 0; }
    [[nodiscard]] int limitedLevel() const { return cfg ? cfg->limitedLevel : 0; }
    void Save() const;
};

class ActivityDataManager : public DataManagerBase<ActivityDataManager> {
  public:
    static constexpr std::string_view kTypeName = "ActivityDataManager";
    // The day's challenge level is kept with the day it was set on, so a restart keeps it.
    static constexpr std::string_view kTodayLevelKey = "ACTIVITY_KEYTodayLevelForCard";
    static constexpr std::array<int, 5> coinLevelDifficulty{-10, -5, 0, 2, 5};

    ActivityDataManager();

    static void Wire(engine::World& world);

    std::vector<std::unique_ptr<ActivityAttr>> activityAttrs;  // table order
    int todayLevelForCard = 1;

    // The last entry with that id; nullptr when none.
    [[nodiscard]] ActivityAttr* GetActivityAttrById(int id) const;
    void NextDayRefresh();
    [[nodiscard]] static LEVEL_TYPE GetLevelTypeByActivityType(ActivityType type);

    // The entry's start button is usable.
    [[nodiscard]] bool CanStart(const ActivityAttr& attr) const;
    // Starting an entry: "In_Activity" during a special level, "In_Level" while a level
    // change is not allowed, "" when it started (one play used, saved). The caller closes the
    // page and goes to the activity's level type.
    std::string TryStart(ActivityAttr& attr);
    // The advertisement of the card-level failure pop-up gives one play back.
    void GiveBackPlay(ActivityAttr& attr);

    // Diamonds a coin level pays: (min(level, 5) + won) * 10 - 10.
    [[nodiscard]] static int CoinLevelDiamonds(int level, bool won);
};

}  // namespace game

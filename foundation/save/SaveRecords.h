/*
 * Declares the record types that are saved for the game's items, with the limits their numbers are
 * held to. Each struct's Fields() is the one description that RecordToJson and RecordFromJson both
 * walk, so a member left out of it is neither saved nor loaded. Member initialisers double as the
 * values used when a stored record lacks a field. The names given to Field are part of the saved
 * format: after a rename, older records read as if the field were missing.
 */
#pragma once
// The persisted state of the game's runtime items, one record per item, written by
// PlayerSaveTool as flat JSON with the fields in the order listed here.

#include <string>
#include <tuple>

#include "foundation/config/Enums.h"
#include "foundation/save/SaveFields.h"

namespace game {

// What a stored count or level may hold: far above anything play reaches, low enough that
// the game's sums and products of them never overflow.
inline constexpr double kMaxStoredCount = 1'000'000'000;
// Both limits are whole numbers that fit an int, so ClampMember can cast a bound back to the
// member's type without loss.
inline constexpr double kMaxStoredLevel = 10'000'000;
// Currencies are floats; beyond this a further gain would no longer fit.
inline constexpr double kMaxCurrencyCount = 1e38;

// Enumerators are saved as their numbers, so renumbering one changes the meaning of records
// already stored.
enum class AchieveState : int { Unfinish = 0, CanGet = 1, Recieved = 2 };
enum class DailyTaskState : int { Lock = 0, Unfinish = 1, CanGet = 2, Got = 3 };
// CanGet and Got have the same numbers as in DailyTaskState; 1 has no name here.
enum class DailyAwardState : int { Lock = 0, CanGet = 2, Got = 3 };

struct CurrencySaveData {
    // A float holds every whole number only up to 16,777,216; above that, a gain of 1 can be lost
    // to rounding.
    float count = 0;
    static constexpr auto Fields() {
        // A stored -5 is read as 0 and a stored 2e38 as about 1e38; either makes RecordFromJson
        // return false.
        return std::make_tuple(Field("count", &CurrencySaveData::count, 0, kMaxCurrencyCount));
    }
    bool operator==(const CurrencySaveData&) const = default;
};

struct TowerSaveData {
    int star = 0;
    int debrisNum = 0;
    bool isNew = false;
    bool isAttack = false;
    static constexpr auto Fields() {
        // The two counters carry ranges, the flags cannot: the ranged form of Field does not
        // accept bool.
        return std::make_tuple(Field("star", &TowerSaveData::star, 0, kMaxStoredLevel),
                               Field("debrisNum", &TowerSaveData::debrisNum, 0, kMaxStoredCount),
                               Field("isNew", &TowerSaveData::isNew),
                               Field("isAttack", &TowerSaveData::isAttack));
    }
    bool operator==(const TowerSaveData&) const = default;
};

struct TechnologySaveData {
    // The empty braces give the enumerator whose number is 0, whatever its name.
    Technology technology{};
    int level = 0;
    int equipPosID = 0;
    static constexpr auto Fields() {
        // technology and equipPosID are declared without a range, so their bounds are infinite and
        // any int that reads successfully is kept, negative ones included. Code that uses them as
        // an index has to check them first.
        return std::make_tuple(Field("technology", &TechnologySaveData::technology),
                               Field("level", &TechnologySaveData::level, 0, kMaxStoredLevel),
                               Field("equipPosID", &TechnologySaveData::equipPosID));
    }
    bool operator==(const TechnologySaveData&) const = default;
};

struct StoreSaveData {
    int buyCount = 0;
    std::string lastBuyTime;  // date-time text, "yyyy-MM-dd HH:mm:ss"
    bool isChoice = false;
    static constexpr auto Fields() {
        // Reading checks only that lastBuyTime is a string, not that it is a date, so its user has
        // to handle text that does not parse.
        return std::make_tuple(Field("buyCount", &StoreSaveData::buyCount, 0, kMaxStoredCount),
                               Field("lastBuyTime", &StoreSaveData::lastBuyTime),
                               Field("isChoice", &StoreSaveData::isChoice));
    }
    bool operator==(const StoreSaveData&) const = default;
};

struct SkillSaveData {
    int level = 0;
    int releaseNum = 0;
    static constexpr auto Fields() {
        // From {"level": 3}, level becomes 3 and releaseNum keeps 0, with nothing logged. From
        // {"level": -2, "releaseNum": 5}, level is clamped to 0, releaseNum is still read as 5,
        // and the read is reported as differing from the text.
        return std::make_tuple(Field("level", &SkillSaveData::level, 0, kMaxStoredLevel),
                               Field("releaseNum", &SkillSaveData::releaseNum, 0, kMaxStoredCount));
    }
    bool operator==(const SkillSaveData&) const = default;
};

struct ToolCardSaveData {
    int level = 0;
    int curCardNum = 0;
    static constexpr auto Fields() {
        return std::make_tuple(Field("level", &ToolCardSaveData::level, 0, kMaxStoredLevel),
                               Field("curCardNum", &ToolCardSaveData::curCardNum, 0, kMaxStoredCount));
    }
    bool operator==(const ToolCardSaveData&) const = default;
};

struct TimeItemSaveData {
    std::string startTime;  // date-time text, "yyyy-MM-dd HH:mm:ss"
    int stayTime = 0;
    int activeNum = 0;
    static constexpr auto Fields() {
        // startTime is taken as any string; only the two numbers are held to a range.
        return std::make_tuple(Field("startTime", &TimeItemSaveData::startTime),
                               Field("stayTime", &TimeItemSaveData::stayTime, 0, kMaxStoredCount),
                               Field("activeNum", &TimeItemSaveData::activeNum, 0, kMaxStoredCount));
    }
    bool operator==(const TimeItemSaveData&) const = default;
};

struct AchievementSaveData {
    int curnum = 0;
    int list = 0;
    AchieveState state = AchieveState::Unfinish;
    static constexpr auto Fields() {
        // The upper bound of state is the last AchieveState. A fourth state needs the bound raised
        // with it, or a stored 3 would be clamped to 2 and load as Recieved.
        return std::make_tuple(Field("curnum", &AchievementSaveData::curnum, 0, kMaxStoredCount),
                               Field("list", &AchievementSaveData::list, 0, kMaxStoredCount),
                               Field("state", &AchievementSaveData::state, 0, 2));
    }
    bool operator==(const AchievementSaveData&) const = default;
};

struct ActivityDataSaveData {
    int playCount = 0;
    static constexpr auto Fields() {
        return std::make_tuple(Field("playCount", &ActivityDataSaveData::playCount, 0, kMaxStoredCount));
    }
    bool operator==(const ActivityDataSaveData&) const = default;
};

struct DailyTaskSaveData {
    DailyTaskState state = DailyTaskState::Lock;
    int curNum = 0;
    static constexpr auto Fields() {
        // The bound 3 is DailyTaskState::Got, so a stored 7 loads as Got. It has to move along
        // with the enum.
        return std::make_tuple(Field("state", &DailyTaskSaveData::state, 0, 3),
                               Field("curNum", &DailyTaskSaveData::curNum, 0, kMaxStoredCount));
    }
    bool operator==(const DailyTaskSaveData&) const = default;
};

struct DailyAwardSaveData {
    DailyAwardState state = DailyAwardState::Lock;
    static constexpr auto Fields() {
        return std::make_tuple(Field("state", &DailyAwardSaveData::state, 0, 3));
    }
    bool operator==(const DailyAwardSaveData&) const = default;
};

}  // namespace game

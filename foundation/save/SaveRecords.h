#pragma once
// The persisted state of the game's runtime items, one record per item, written by
// PlayerSaveTool as flat JSON with the fields in the order listed here.

#include <string>
#include <tuple>

#include "foundation/config/Enums.h"
#include "foundation/save/SaveFields.h"

namespace game {

enum class AchieveState : int { Unfinish = 0, CanGet = 1, Recieved = 2 };
enum class DailyTaskState : int { Lock = 0, Unfinish = 1, CanGet = 2, Got = 3 };
enum class DailyAwardState : int { Lock = 0, CanGet = 2, Got = 3 };

struct CurrencySaveData {
    float count = 0;
    static constexpr auto Fields() { return std::make_tuple(Field("count", &CurrencySaveData::count)); }
    bool operator==(const CurrencySaveData&) const = default;
};

struct TowerSaveData {
    int star = 0;
    int debrisNum = 0;
    bool isNew = false;
    bool isAttack = false;
    static constexpr auto Fields() {
        return std::make_tuple(
            Field("star", &TowerSaveData::star), Field("debrisNum", &TowerSaveData::debrisNum),
            Field("isNew", &TowerSaveData::isNew), Field("isAttack", &TowerSaveData::isAttack));
    }
    bool operator==(const TowerSaveData&) const = default;
};

struct TechnologySaveData {
    Technology technology{};
    int level = 0;
    int equipPosID = 0;
    static constexpr auto Fields() {
        return std::make_tuple(Field("technology", &TechnologySaveData::technology),
                               Field("level", &TechnologySaveData::level),
                               Field("equipPosID", &TechnologySaveData::equipPosID));
    }
    bool operator==(const TechnologySaveData&) const = default;
};

struct StoreSaveData {
    int buyCount = 0;
    std::string lastBuyTime;  // date-time text, "yyyy-MM-dd HH:mm:ss"
    bool isChoice = false;
    static constexpr auto Fields() {
        return std::make_tuple(Field("buyCount", &StoreSaveData::buyCount),
                               Field("lastBuyTime", &StoreSaveData::lastBuyTime),
                               Field("isChoice", &StoreSaveData::isChoice));
    }
    bool operator==(const StoreSaveData&) const = default;
};

struct SkillSaveData {
    int level = 0;
    int releaseNum = 0;
    static constexpr auto Fields() {
        return std::make_tuple(Field("level", &SkillSaveData::level),
                               Field("releaseNum", &SkillSaveData::releaseNum));
    }
    bool operator==(const SkillSaveData&) const = default;
};

struct ToolCardSaveData {
    int level = 0;
    int curCardNum = 0;
    static constexpr auto Fields() {
        return std::make_tuple(Field("level", &ToolCardSaveData::level),
                               Field("curCardNum", &ToolCardSaveData::curCardNum));
    }
    bool operator==(const ToolCardSaveData&) const = default;
};

struct TimeItemSaveData {
    std::string startTime;  // date-time text, "yyyy-MM-dd HH:mm:ss"
    int stayTime = 0;
    int activeNum = 0;
    static constexpr auto Fields() {
        return std::make_tuple(Field("startTime", &TimeItemSaveData::startTime),
                               Field("stayTime", &TimeItemSaveData::stayTime),
                               Field("activeNum", &TimeItemSaveData::activeNum));
    }
    bool operator==(const TimeItemSaveData&) const = default;
};

struct AchievementSaveData {
    int curnum = 0;
    int list = 0;
    AchieveState state = AchieveState::Unfinish;
    static constexpr auto Fields() {
        return std::make_tuple(Field("curnum", &AchievementSaveData::curnum),
                               Field("list", &AchievementSaveData::list),
                               Field("state", &AchievementSaveData::state));
    }
    bool operator==(const AchievementSaveData&) const = default;
};

struct ActivityDataSaveData {
    int playCount = 0;
    static constexpr auto Fields() {
        return std::make_tuple(Field("playCount", &ActivityDataSaveData::playCount));
    }
    bool operator==(const ActivityDataSaveData&) const = default;
};

struct DailyTaskSaveData {
    DailyTaskState state = DailyTaskState::Lock;
    int curNum = 0;
    static constexpr auto Fields() {
        return std::make_tuple(Field("state", &DailyTaskSaveData::state),
                               Field("curNum", &DailyTaskSaveData::curNum));
    }
    bool operator==(const DailyTaskSaveData&) const = default;
};

struct DailyAwardSaveData {
    DailyAwardState state = DailyAwardState::Lock;
    static constexpr auto Fields() { return std::make_tuple(Field("state", &DailyAwardSaveData::state)); }
    bool operator==(const DailyAwardSaveData&) const = default;
};

}  // namespace game

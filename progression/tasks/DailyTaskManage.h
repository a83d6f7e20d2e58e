#pragma once
// Daily tasks: each day two fixed tasks (watch advertisements, finish all others) and three
// drawn ones, with counters fed by game events and a reward per task.

#include <memory>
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

struct DailyTaskAttr {
    int id = 0;
    const DailyTaskData* cfg = nullptr;
    DailyTaskSaveData saveData;
    DailyTaskType TaskType = DailyTaskType::FinishAll;

    [[nodiscard]] int targetNum() const { return cfg ? cfg->targetNum : 0; }
    [[nodiscard]] bool IsFixed() const {
        return TaskType == DailyTaskType::WatchADS || TaskType == DailyTaskType::FinishAll;
    }
    void Save() const;
};

class DailyTaskManage : public DataManagerBase<DailyTaskManage> {
  public:
    static constexpr std::string_view kTypeName = "DailyTaskManage";
    static constexpr int TodayTaskNum = 5;
    static constexpr int kDrawnTaskNum = 3;

    DailyTaskManage();

    // Registers the day-refresh step (draw, then today's list).
    static void Wire(engine::World& world);

    std::vector<std::unique_ptr<DailyTaskAttr>> dailyTaskAttrs;  // table order
    std::vector<DailyTaskAttr*> todayTask;

    void SetValue(DailyTaskType type, int _num);
    // Some task of today can be claimed.
    [[nodiscard]] bool CheckReward() const;
    [[nodiscard]] DailyTaskAttr* GetData(int id) const;
    void GetRandomTask();
    void SetTodayTask();
    // Pays a CanGet task and marks it Got; false in any other state.
    bool Claim(DailyTaskAttr& task);

  private:
    void AddToday(DailyTaskType type, int num);
};

}  // namespace game

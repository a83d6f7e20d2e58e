/*
 * Keeps the daily tasks with their saved states, and in todayTask the pointers to those in play
 * today. GetRandomTask locks all tasks and reopens the fixed ones plus a random draw, SetTodayTask
 * rebuilds the list from the states, and SetValue feeds counts into it. A task goes from Lock to
 * Unfinish, to CanGet when its count reaches the target, and to Got when Claim pays it. Because
 * the states are saved, a restart with a full set of open tasks gets the same list without a new
 * draw.
 */
#include "progression/tasks/DailyTaskManage.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "foundation/config/ConfigMgr.h"
#include "foundation/save/PlayerSaveTool.h"
#include "foundation/save/RecorderKey.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "progression/items/DataManager.h"

namespace game {

void DailyTaskAttr::Save() const {
    PlayerSaveTool::SaveData(RecorderKey::DAILY_TASK_DATA_KEY, id, saveData);
}

DailyTaskManage::DailyTaskManage() {
    ConfigMgr* cfg = ConfigMgr::Instance();
    if (cfg == nullptr) return;
    cfg->Load();
    for (const auto& [key, record] : cfg->dailyTasks.mDataMap) {
        if (!record.taskTypeValue) continue;  // the loader logged the name
        auto task = std::make_unique<DailyTaskAttr>();
        task->id = record.id;
        task->cfg = &record;
        task->TaskType = *record.taskTypeValue;
        task->saveData =
            PlayerSaveTool::LoadData<DailyTaskSaveData>(RecorderKey::DAILY_TASK_DATA_KEY, record.id);
        dailyTaskAttrs.push_back(std::move(task));
    }
    SetTodayTask();
    // Two fixed and three drawn tasks make the five of TodayTaskNum; any other length means the
    // saves hold no full draw, so one is made now.
    if (static_cast<int>(todayTask.size()) != TodayTaskNum) GetRandomTask();
}

void DailyTaskManage::Wire(engine::World& world) {
    (void)world;
    static const char kOwner = 0;
    DataManager::RegisterDayRefreshStep(DayRefreshStep::DailyTask,
                                        Callback::Bind(&kOwner, "DailyTaskManage.GetRandomTask", [] {
                                            if (DailyTaskManage* tasks = Instance()) tasks->GetRandomTask();
                                        }));
    // GetRandomTask already ends with this rebuild, so the second step finds the same states and
    // gives the same list.
    DataManager::RegisterDayRefreshStep(DayRefreshStep::DailyTask,
                                        Callback::Bind(&kOwner, "DailyTaskManage.SetTodayTask", [] {
                                            if (DailyTaskManage* tasks = Instance()) tasks->SetTodayTask();
                                        }));
}

DailyTaskAttr* DailyTaskManage::GetData(int id) const {
    for (const auto& task : dailyTaskAttrs)
        if (task->id == id) return task.get();
    return nullptr;
}

void DailyTaskManage::GetRandomTask() {
    // Everything is locked first so that no task of the day before stays open. A reward still
    // waiting at CanGet is lost here, and tasks already locked are skipped to spare a write.
    for (const auto& task : dailyTaskAttrs) {
        if (task->saveData.state == DailyTaskState::Lock) continue;
        task->saveData = {DailyTaskState::Lock, 0};
        task->Save();
    }
    std::vector<DailyTaskAttr*> others;
    for (const auto& task : dailyTaskAttrs) {
        if (!task->IsFixed()) {
            others.push_back(task.get());
            continue;
        }
        task->saveData = {DailyTaskState::Unfinish, 0};
        task->Save();
    }
    engine::World* world = CurrentWorld();
    for (int i = 0; i < kDrawnTaskNum && !others.empty() && world; ++i) {
        // The result is used as an index, so this relies on RandomInt leaving out its upper bound.
        const int pick = world->random().RandomInt(0, static_cast<int>(others.size()));
        DailyTaskAttr* task = others[static_cast<std::size_t>(pick)];
        // Taking the task out of the pool keeps it from being drawn twice; a pool of fewer than
        // three ends the loop early.
        others.erase(others.begin() + pick);
        task->saveData = {DailyTaskState::Unfinish, 0};
        task->Save();
    }
    SetTodayTask();
}

void DailyTaskManage::SetTodayTask() {
    todayTask.clear();
    for (const auto& task : dailyTaskAttrs) {
        if (static_cast<int>(todayTask.size()) >= TodayTaskNum) break;
        if (task->saveData.state != DailyTaskState::Lock) todayTask.push_back(task.get());
    }
    if (todayTask.empty() || todayTask.front()->TaskType == DailyTaskType::WatchADS) return;
    // Moves WatchADS to the front and keeps the order of the rest: BuyTower, WatchADS, KillEnemy
    // becomes WatchADS, BuyTower, KillEnemy.
    std::stable_partition(todayTask.begin(), todayTask.end(),
                          [](const DailyTaskAttr* t) { return t->TaskType == DailyTaskType::WatchADS; });
}

void DailyTaskManage::AddToday(DailyTaskType type, int num) {
    for (DailyTaskAttr* task : todayTask) {
        // Counting stops once a task leaves Unfinish. The last report may overshoot: with a target
        // of 5, a count of 4 and a report of 3, 7 is saved and the task becomes CanGet.
        if (task->TaskType != type || task->saveData.state != DailyTaskState::Unfinish) continue;
        task->saveData.curNum += num;
        if (task->saveData.curNum >= task->targetNum()) task->saveData.state = DailyTaskState::CanGet;
        task->Save();
    }
}

void DailyTaskManage::SetValue(DailyTaskType type, int _num) {
    AddToday(type, _num);
    if (type == DailyTaskType::FinishAll) return;
    // The check runs after the count was added, so the report that completes the last other task
    // also counts for FinishAll in the same call. If three others are Got and this one has just
    // become CanGet, FinishAll gets 1; one task still at Unfinish ends the search.
    auto finishAll = std::find_if(todayTask.begin(), todayTask.end(), [](const DailyTaskAttr* t) {
        return t->TaskType == DailyTaskType::FinishAll;
    });
    if (finishAll == todayTask.end()) return;
    const DailyTaskState state = (*finishAll)->saveData.state;
    if (state == DailyTaskState::CanGet || state == DailyTaskState::Got) return;
    for (const DailyTaskAttr* task : todayTask) {
        if (task->TaskType == DailyTaskType::FinishAll) continue;
        if (task->saveData.state != DailyTaskState::CanGet && task->saveData.state != DailyTaskState::Got)
            return;
    }
    AddToday(DailyTaskType::FinishAll, 1);
}

bool DailyTaskManage::CheckReward() const {
    return std::any_of(todayTask.begin(), todayTask.end(),
                       [](const DailyTaskAttr* t) { return t->saveData.state == DailyTaskState::CanGet; });
}

bool DailyTaskManage::Claim(DailyTaskAttr& task) {
    // The state test also stops a second payment, since a paid task is no longer CanGet.
    if (task.saveData.state != DailyTaskState::CanGet || task.cfg == nullptr) return false;
    if (DataManager* items = DataManager::Instance())
        items->CollectData(task.cfg->rewardID, task.cfg->rewardCount);
    task.saveData.state = DailyTaskState::Got;
    task.Save();
    return true;
}

}  // namespace game

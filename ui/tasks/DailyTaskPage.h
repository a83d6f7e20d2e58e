#pragma once
// The daily-task page: today's tasks and every achievement with progress, reward and claim
// button. Collectable rows move to the top of their list, collected ones to the bottom.

#include <string>
#include <string_view>
#include <vector>

#include "ui/core/BaseUIForm.h"
#include "ui/tasks/TaskRows.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace game {

struct AchievementAttr;
struct DailyTaskAttr;

class DailyTaskChild : public TaskRow {
  public:
    static constexpr std::string_view kTypeName = "DailyTaskChild";
    DailyTaskAttr* taskAttr = nullptr;

    void Init(DailyTaskAttr& task);
    void Refresh();
    void Click();
    void Load(engine::ComponentReader& reader) override { LoadRow(reader); }
};

class AchievementChild : public TaskRow {
  public:
    static constexpr std::string_view kTypeName = "AchievementChild";
    AchievementAttr* achievementData = nullptr;

    void Init(AchievementAttr& achievement);
    void Refresh();
    void Click();
    void Load(engine::ComponentReader& reader) override { LoadRow(reader); }
};

class DailyTaskPage : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "DailyTaskPage";

    UIText* taskTitleTxt = nullptr;
    UIText* achieveMentTxt = nullptr;
    std::string dailyTaskPre = "UI/UIPoolChild/DailyTaskChild";
    std::string achieveMentPre = "UI/UIPoolChild/AchievementChild";
    engine::Transform* taskListTran = nullptr;  // holds both lists, tasks first
    engine::Button* closeBtn = nullptr;
    std::vector<DailyTaskChild*> taskList;
    std::vector<AchievementChild*> achList;

    void DOInit() override;
    void Refresh() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    // Today's list changes at the day's roll-over: the task rows follow it.
    void BuildTaskRows();
    void Order();
    std::vector<int> shownTasks_;
};

}  // namespace game

/*
 * Lists today's tasks and the achievements under one parent, with the rows that can be claimed
 * first in their section. Each row reads its progress from a manager's record and hands it to
 * TaskRow::Show together with a rank, and the page later sorts by that rank. A click claims
 * through the manager and then refreshes the whole page, which rebuilds the task rows if the day's
 * list changed, updates the rows and puts them in order. Ranks are set while rows refresh, so
 * ordering has to come last.
 */
#include "ui/tasks/DailyTaskPage.h"

#include <algorithm>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Selectable.h"
#include "foundation/Language.h"
#include "foundation/config/ConfigRecords.h"
#include "platform/Log.h"
#include "progression/tasks/AchievementDataManage.h"
#include "progression/tasks/DailyTaskManage.h"

namespace game {

namespace {

// The result serves both as sort key and as the `state` that TaskRow::Show draws. States other
// than CanGet and Got count as in progress.
int TaskRank(const DailyTaskAttr& t) {
    if (t.saveData.state == DailyTaskState::CanGet) return 0;
    return t.saveData.state == DailyTaskState::Got ? 2 : 1;
}

int AchievementRank(const AchievementAttr& a) {
    if (a.saveData.state == AchieveState::CanGet) return 0;
    return a.saveData.state == AchieveState::Recieved ? 2 : 1;
}

// Null means that the template could not be instantiated or has no Row component; callers leave
// that row out and go on.
template <class Row>
Row* MakeRow(engine::World& world, const std::string& templ, engine::Transform* parent) {
    engine::GameObject* go = world.resources().Instantiate(templ, parent);
    Row* row = go ? go->GetComponent<Row>() : nullptr;
    if (go && row == nullptr) {
        platform::LogError("DailyTaskPage: the template " + templ + " has no row component");
        world.Destroy(*go);
    }
    if (go) go->SetActive(true);
    return row;
}

// Stable: within a rank the table order stays.
template <class Row>
std::vector<Row*> Ranked(const std::vector<Row*>& rows) {
    // Sorts a copy, so the page's list keeps the order it was built in and ties fall back to that
    // order on each refresh. Ranks 1, 0, 2, 0 give the second row, the fourth, the first, then the
    // third.
    std::vector<Row*> out = rows;
    std::stable_sort(out.begin(), out.end(),
                     [](const Row* a, const Row* b) { return a->Rank() < b->Rank(); });
    return out;
}

}  // namespace

void DailyTaskChild::Init(DailyTaskAttr& task) {
    taskAttr = &task;
    // A second Init would add a second listener, so one click would run Click twice; the page
    // calls Init once per row.
    if (getBtn) getBtn->onClick.AddListener([this] { Click(); });
    Refresh();
}

void DailyTaskChild::Refresh() {
    if (taskAttr == nullptr || taskAttr->cfg == nullptr) return;
    // Show reads rewardID and rewardCount for the icon and the amount, so both are set before it.
    rewardID = taskAttr->cfg->rewardID;
    rewardCount = taskAttr->cfg->rewardCount;
    Show(taskAttr->cfg->desc, taskAttr->saveData.curNum, taskAttr->targetNum(), TaskRank(*taskAttr));
}

void DailyTaskChild::Click() {
    // The state is checked again here, so the claim does not depend on the button having been
    // disabled in time.
    if (taskAttr == nullptr || taskAttr->saveData.state != DailyTaskState::CanGet) return;
    if (DailyTaskManage* tasks = DailyTaskManage::Instance(world())) tasks->Claim(*taskAttr);
    // Refreshing the page rather than this row alone also moves the row to its new place.
    if (auto* page = gameObject().GetComponentInParent<DailyTaskPage>()) page->Refresh();
}

void AchievementChild::Init(AchievementAttr& achievement) {
    achievementData = &achievement;
    if (getBtn) getBtn->onClick.AddListener([this] { Click(); });
    Refresh();
}

void AchievementChild::Refresh() {
    if (achievementData == nullptr || achievementData->cfg == nullptr) return;
    // Reward and target are asked from the record on each refresh, so a change in what it returns
    // shows without rebuilding the row.
    rewardID = achievementData->RewardID();
    rewardCount = achievementData->RewardNum();
    Show(achievementData->cfg->desc, achievementData->saveData.curnum, achievementData->TargetNum(),
         AchievementRank(*achievementData));
}

void AchievementChild::Click() {
    if (achievementData == nullptr || achievementData->saveData.state != AchieveState::CanGet) return;
    if (AchievementDataManage* achievements = AchievementDataManage::Instance(world()))
        achievements->Claim(*achievementData);
    if (auto* page = gameObject().GetComponentInParent<DailyTaskPage>()) page->Refresh();
}

void DailyTaskPage::DOInit() {
    if (taskTitleTxt) taskTitleTxt->SetTransText("DailyTask_Title");
    if (achieveMentTxt) achieveMentTxt->SetTransText("Achievement_Title");
    if (closeBtn) closeBtn->onClick.AddListener([this] { Close(); });
    BuildTaskRows();
    // Achievement rows are made once and stay, unlike the task rows, which BuildTaskRows may
    // replace.
    if (const AchievementDataManage* achievements = AchievementDataManage::Instance(world()))
        for (AchievementAttr* a : achievements->GetList())
            if (AchievementChild* row = MakeRow<AchievementChild>(world(), achieveMentPre, taskListTran)) {
                row->Init(*a);
                achList.push_back(row);
            }
}

void DailyTaskPage::BuildTaskRows() {
    const DailyTaskManage* tasks = DailyTaskManage::Instance(world());
    std::vector<int> today;
    if (tasks)
        for (const DailyTaskAttr* t : tasks->todayTask) today.push_back(t->id);
    // Compares ids in order: {3, 5, 8} against {3, 5, 9} replaces all three rows. An empty row
    // list never counts as up to date, so rows that could not be made are tried again at the next
    // refresh.
    if (today == shownTasks_ && !taskList.empty()) return;
    for (DailyTaskChild* row : taskList) world().Destroy(row->gameObject());
    // The pointers are dropped together with their objects; Refresh and Order would otherwise use
    // destroyed rows.
    taskList.clear();
    shownTasks_ = today;
    if (tasks == nullptr) return;
    for (DailyTaskAttr* t : tasks->todayTask)
        if (DailyTaskChild* row = MakeRow<DailyTaskChild>(world(), dailyTaskPre, taskListTran)) {
            row->Init(*t);
            taskList.push_back(row);
        }
}

void DailyTaskPage::Refresh() {
    BuildTaskRows();
    for (DailyTaskChild* row : taskList) row->Refresh();
    for (AchievementChild* row : achList) row->Refresh();
    Order();
}

void DailyTaskPage::Order() {
    int index = 0;
    // One counter runs through both sections, and a missing title uses up no index. With both
    // titles and three tasks, the task title gets 0, the tasks 1 to 3, the achievement title 4,
    // and the achievements start at 5.
    const auto place = [&index](engine::Component* c) {
        if (c) c->transform().SetSiblingIndex(index++);
    };
    place(taskTitleTxt);
    for (DailyTaskChild* row : Ranked(taskList)) place(row);
    place(achieveMentTxt);
    for (AchievementChild* row : Ranked(achList)) place(row);
}

void DailyTaskPage::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<UIText>("taskTitleTxt", taskTitleTxt);
    reader.ComponentRef<UIText>("achieveMentTxt", achieveMentTxt);
    dailyTaskPre = reader.String("dailyTaskPre", dailyTaskPre);
    achieveMentPre = reader.String("achieveMentPre", achieveMentPre);
    reader.TransformRef("taskListTran", taskListTran);
    reader.ComponentRef<engine::Button>("closeBtn", closeBtn);
}

}  // namespace game

/*
 * Lets the player pick how many cores of one (record, level) group to dismantle, shows the debris
 * they would give, and carries it out. The group and the count are the only state kept; the cores
 * are looked up again through CoreGroup at each use. SetGroup or the buttons change that state,
 * and Refresh then corrects it and redraws. DOInit connects the buttons to the fields that Load
 * fills, so Load has to run first.
 */
#include "ui/technology/TechnologyReducePop.h"

#include <algorithm>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Language.h"
#include "progression/technology/TechnologyDataManage.h"
#include "ui/core/UIDoTweenAnim.h"
#include "ui/core/UIManager.h"
#include "ui/technology/TechnologyPoolPage.h"
#include "ui/technology/TechnologyWidgets.h"

namespace game {

// Stores the choice without drawing it. Only the lower bound is applied here; Refresh cuts the
// count down to the group's size.
void TechnologyReducePop::SetGroup(int record, int groupLevel, int startCount) {
    recordId = record;
    level = groupLevel;
    count = std::max(startCount, 1);
}

void TechnologyReducePop::DOInit() {
    if (titleTxt) titleTxt->SetTransText("Technology_Reduce_Title");
    if (starTitleTxt) starTitleTxt->SetTransText("Star_Level");
    if (reduceBtnTxt) reduceBtnTxt->SetTransText("Reduce_Core");
    if (tipTxt) tipTxt->SetTransText("Reduce_Core_Tip");
    if (maxBtnTxt) maxBtnTxt->SetTransText("MAX");
    if (plusBtn) plusBtn->onClick.AddListener([this] { Plus(); });
    if (minusBtn) minusBtn->onClick.AddListener([this] { Minus(); });
    if (maxBtn) maxBtn->onClick.AddListener([this] { Max(); });
    if (reduceBtn) reduceBtn->onClick.AddListener([this] { ReduceClick(); });
    if (closeBtn) closeBtn->onClick.AddListener([this] { Close(); });
}

int TechnologyReducePop::GroupSize() const {
    return static_cast<int>(CoreGroup(recordId, level).size());
}

// Uses the front core's class and level for the whole group, since its cores are identical. The
// count is not limited here, so the amount fits the group only after Refresh has clamped it.
int TechnologyReducePop::Reward() const {
    const std::vector<TechnologyData*> group = CoreGroup(recordId, level);
    if (group.empty()) return 0;
    return count * TechnologyDataManage::DismantleReward(group.front()->Classify(), group.front()->Level());
}

void TechnologyReducePop::Refresh() {
    // Record 0 with level 0 stands for no group chosen. If no core is owned, both stay 0 and the
    // empty state below is drawn.
    if (recordId == 0 && level == 0) FirstCoreGroup(recordId, level);
    const std::vector<TechnologyData*> group = CoreGroup(recordId, level);
    // The inner max keeps the upper bound at 1 or more, because std::clamp is undefined when it
    // lies below the lower one. With 3 cores a count of 7 becomes 3; with none it becomes 1.
    count = std::clamp(count, 1, std::max(static_cast<int>(group.size()), 1));
    if (view) view->Show(group.empty() ? nullptr : group.front());
    if (countTxt) countTxt->SetText(std::to_string(count));
    if (rewardTxt) rewardTxt->SetText(std::to_string(Reward()));
    if (reduceBtn) reduceBtn->SetInteractable(!group.empty());
}

void TechnologyReducePop::Plus() {
    count = std::min(count + 1, std::max(GroupSize(), 1));
    Refresh();
}

void TechnologyReducePop::Minus() {
    count = std::max(count - 1, 1);
    Refresh();
}

void TechnologyReducePop::Max() {
    count = std::max(GroupSize(), 1);
    Refresh();
}

void TechnologyReducePop::ReduceClick() {
    TechnologyDataManage* tech = TechnologyDataManage::Instance(world());
    const std::vector<TechnologyData*> group = CoreGroup(recordId, level);
    // The group was fetched anew, so the count is limited again in case cores have gone since the
    // last Refresh.
    if (tech == nullptr || group.empty() ||
        !tech->Dismantle(group, std::min(count, static_cast<int>(group.size()))))
        return;
    if (UIManager* manager = UIManager::Instance(world()))
        if (manager->PageExist<TechnologyPoolPage>())
            if (TechnologyPoolPage* bag = manager->GetPage<TechnologyPoolPage>()) bag->Refresh();
    // GroupSize reads the group after the dismantling. If cores remain, the pop-up stays open and
    // starts over at 1.
    if (GroupSize() > 0) {
        count = 1;
        Refresh();
        return;
    }
    if (auto* anim = gameObject().GetComponent<UIDoTweenAnim>())
        anim->HideDoTweenAnim();
    else
        Close();
}

void TechnologyReducePop::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<UIText>("titleTxt", titleTxt);
    reader.ComponentRef<UIText>("starTitleTxt", starTitleTxt);
    reader.ComponentRef<UIText>("tipTxt", tipTxt);
    reader.ComponentRef<TechCoreView>("view", view);
    reader.ComponentRef<engine::Text>("countTxt", countTxt);
    reader.ComponentRef<engine::Text>("rewardTxt", rewardTxt);
    reader.ComponentRef<engine::Button>("plusBtn", plusBtn);
    reader.ComponentRef<engine::Button>("minusBtn", minusBtn);
    reader.ComponentRef<engine::Button>("maxBtn", maxBtn);
    reader.ComponentRef<UIText>("maxBtnTxt", maxBtnTxt);
    reader.ComponentRef<engine::Button>("reduceBtn", reduceBtn);
    reader.ComponentRef<UIText>("reduceBtnTxt", reduceBtnTxt);
    reader.ComponentRef<engine::Button>("closeBtn", closeBtn);
}

}  // namespace game

/*
 * Moves an owned core between slots and levels and turns its value into display text. SlotIn,
 * SlotOut and UpgradeLevel change the save record, keep slotData or staticAttr in step with it,
 * then let the manager save and work out its totals again. They do not check slot type, occupancy
 * or price; the manager's PlaceInSlot and UpgradeCore do so before calling them.
 */
#include "progression/technology/TechnologyAttr.h"

#include <cmath>
#include <cstdio>

#include "platform/Log.h"
#include "progression/technology/TechnologyDataManage.h"

namespace game {

void TechnologyStaticAttr::GetReward(int count) {
    TechnologyDataManage* manage = TechnologyDataManage::Instance();
    if (manage == nullptr) return;
    for (int i = 0; i < count; ++i) manage->RewardTechnology(*this);
}

bool IsPercentTechnology(Technology kind) {
    return kind != Technology::TowerRange && kind != Technology::AutoMergeTime;
}

std::string PlainNumberText(float value) {
    if (!std::isfinite(value)) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(value));
    // The four decimals ensure a point, so trimming zeros cannot eat whole digits: "100.0000"
    // becomes "100." and then "100". A tiny negative value ends as "-0" and is shown as "0".
    std::string text = buf;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (text == "-0") text = "0";
    return text;
}

bool TechnologyData::IsPrecent() const {
    return IsPercentTechnology(Type());
}

std::string TechnologyData::CurValueStr() const {
    return PlainNumberText(IsPrecent() ? CurValue() * 100.0f : CurValue());
}

void TechnologyData::SlotIn(int _slotId) {
    saveData->equipPosID = _slotId;
    slotData = manage_->GetSlotData(_slotId);
    manage_->Save();
    manage_->Calculate();
}

void TechnologyData::SlotOut() {
    saveData->equipPosID = -1;
    slotData = nullptr;
    manage_->Save();
    manage_->Calculate();
}

void TechnologyData::UpgradeLevel() {
    TechnologyStaticAttr* next = manage_->GetStaticData(Type(), Level() + 1);
    if (next == nullptr) {
        platform::LogError("Technology core " + std::to_string(staticAttr->id) + " has no record for level " +
                           std::to_string(Level() + 1) + "; it keeps its level");
        return;
    }
    saveData->level = next->Level();
    staticAttr = next;
    manage_->Save();
    // Has to follow the change of staticAttr, because Calculate groups the cores by that record's
    // id and level.
    manage_->Calculate();
}

void TechnologyData::Save() {
    manage_->Save();
}

}  // namespace game

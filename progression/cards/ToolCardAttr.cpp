/*
 * Grants, spends and stores one tool card's copies and level, writing the whole record back after
 * each change. Upgrade makes its checks, pays, then leaves the level to UpgradeCard, whose save
 * also stores the reduced copies. Load corrects out-of-range values in memory only; they reach the
 * store with the next save.
 */
#include "progression/cards/ToolCardAttr.h"

#include <algorithm>
#include <string>

#include "foundation/save/PlayerSaveTool.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/cards/ToolCardDataManage.h"
#include "progression/items/CurrencyDataManage.h"

namespace game {

void ToolCardAttr::GetReward(int count) {
    saveData.curCardNum += count;
    Save();
}

void ToolCardAttr::UpgradeCard() {
    saveData.level += 1;
    Save();
}

bool ToolCardAttr::CheckCanUpgrade() const {
    const CurrencyDataManage* currency = CurrencyDataManage::Instance();
    const float parts = currency ? currency->GetCount(CurrencyType::PartCoin) : 0.0f;
    return saveData.curCardNum >= cfg->upCardNum && parts >= static_cast<float>(cfg->upPriceNum);
}

bool ToolCardAttr::Upgrade() {
    if (!IsNotMaxLevel() || saveData.curCardNum < cfg->upCardNum) return false;
    CurrencyDataManage* currency = CurrencyDataManage::Instance();
    // The payment is the last step that can fail, so copies and level are touched only once the
    // parts are paid.
    if (currency == nullptr || !currency->ReduceData(CurrencyType::PartCoin, cfg->upPriceNum)) return false;
    saveData.curCardNum -= cfg->upCardNum;
    UpgradeCard();
    return true;
}

void ToolCardAttr::Load() {
    const std::string key = PlayerSaveTool::KeyWithId(ToolCardDataManage::kSaveKey, id);
    saveData = PlayerSaveTool::LoadStringData<ToolCardSaveData>(key);
    const platform::KeyValueStore* store = PlayerSaveTool::Store();
    const bool stored = store && store->HasKey(key);
    // Without a top level the stored level is its own upper bound, so only levels below 1 are
    // corrected: level 0 gives top 0, which the clamp raises to 1 to keep its bounds in order.
    // With maxLevel 5 a stored 9 becomes 5.
    const int top = cfg->maxLevel == kNoMaxLevel ? saveData.level : std::max(cfg->maxLevel, 1);
    if (saveData.level < 1 || saveData.level > top) {
        // A fresh record starts at level 1; a stored level out of range is a data fault.
        if (stored)
            platform::LogError(key + ": stored level " + std::to_string(saveData.level) + " is out of range");
        saveData.level = std::clamp(saveData.level, 1, std::max(top, 1));
    }
    if (saveData.curCardNum < 0) {
        platform::LogError(key + ": stored card count " + std::to_string(saveData.curCardNum) +
                           " is negative");
        saveData.curCardNum = 0;
    }
}

void ToolCardAttr::Save() const {
    PlayerSaveTool::SaveData(ToolCardDataManage::kSaveKey, id, saveData);
}

}  // namespace game

/*
 * Moves one tower card through unlocking, equipping and star-ups, and saves its record after each
 * change. Rewards unlock a locked card before adding debris; a star-up pays card parts, then
 * debris, then raises the star. Equipping goes through the owning manager, which unequips rivals
 * by calling back into their SetAttack. The cost and stat lists of the table are indexed by the
 * current star.
 */
#include "progression/cards/TowerAttr.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/save/PlayerSaveTool.h"
#include "platform/Log.h"
#include "progression/cards/TowerDataManage.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/items/ItemUtil.h"

namespace game {

namespace {

float PartCoins() {
    const CurrencyDataManage* currency = CurrencyDataManage::Instance();
    return currency ? currency->GetCount(CurrencyType::PartCoin) : 0.0f;
}

}  // namespace

TowerAttr::TowerAttr(TowerDataManage& manage, int id, const TowerData& cfg)
    : id(id),
      cfg(&cfg),
      manage_(&manage),
      classify_(static_cast<TOWER_CLASSIFY>(ItemUtil::GetTowerClassify(id))) {}

int TowerAttr::TargetDebrisNum() const {
    const std::vector<int>& arr = cfg->starUpDerisNumArr;
    if (arr.empty()) return 0;
    const std::size_t star = static_cast<std::size_t>(std::max(saveData.star, 0));
    // With costs {10, 20, 40}, star 1 asks for 20, while star 3 or the highest star shows 40.
    return IsMaxStar() || star >= arr.size() ? arr.back() : arr[star];
}

std::optional<int> TowerAttr::StarUpPrice() const {
    const std::vector<int>& arr = cfg->upPriceNumArr;
    if (saveData.star < 0 || static_cast<std::size_t>(saveData.star) >= arr.size()) {
        platform::LogError("Tower card " + std::to_string(id) + " has no star-up price for star " +
                           std::to_string(saveData.star));
        return std::nullopt;
    }
    return arr[static_cast<std::size_t>(saveData.star)];
}

// The amount actually paid. Unlike TargetDebrisNum it does not look at maxStar, so StarUp turns
// away a card at the highest star first.
int TowerAttr::DebrisForNextStar() const {
    const std::vector<int>& arr = cfg->starUpDerisNumArr;
    if (saveData.star < 0 || static_cast<std::size_t>(saveData.star) >= arr.size())
        return arr.empty() ? 0 : arr.back();
    return arr[static_cast<std::size_t>(saveData.star)];
}

void TowerAttr::GetReward(int count) {
    if (count > 0 && !IsUnlock()) Unlock();
    saveData.debrisNum += count;
    Save();
}

void TowerAttr::Unlock() {
    if (IsUnlock()) return;
    // The star is set before SetAttack saves the record, because Load strips the equipped flag
    // from a card with star 0.
    saveData.star = 1;
    saveData.isNew = true;
    const int classIndex = static_cast<int>(classify_);
    const auto equipped = manage_->GetAttackTower();
    // The range test comes first and guards the array index; a card whose class lies outside 0 to
    // 3 is equipped without looking for a rival.
    const bool classHasNone = classIndex < 0 || classIndex >= TowerDataManage::kClassCount ||
                              equipped[static_cast<std::size_t>(classIndex)] == TOWER_TYPE::None;
    if (classHasNone) SetAttack(true);
    Save();
}

void TowerAttr::SetAttack(bool isTrue) {
    saveData.isAttack = isTrue;
    // The manager answers with SetAttack(false) on the rivals, which skips this branch, so the
    // calls do not go round in a circle.
    if (isTrue) manage_->SetAttack(*this);
    Save();
}

void TowerAttr::UpgradeReduce() {
    // Has to run before UpgradeStar, since the cost is read at the current star: with costs {10,
    // 20} a star 1 card holding 25 debris keeps 5.
    saveData.debrisNum -= DebrisForNextStar();
    Save();
}

void TowerAttr::UpgradeStar() {
    saveData.star += 1;
    Save();
}

void TowerAttr::SetNewFlagFalse() {
    saveData.isNew = false;
    Save();
}

void TowerAttr::Load() {
    saveData = PlayerSaveTool::LoadData<TowerSaveData>(TowerDataManage::kSaveKey, id);
    const std::string where = "Tower card " + std::to_string(id);
    if (saveData.star < 0 || saveData.star > cfg->maxStar) {
        platform::LogError(where + ": stored star " + std::to_string(saveData.star) + " is out of range");
        saveData.star = std::clamp(saveData.star, 0, std::max(cfg->maxStar, 0));
    }
    if (saveData.debrisNum < 0) {
        platform::LogError(where + ": stored debris " + std::to_string(saveData.debrisNum) + " is negative");
        saveData.debrisNum = 0;
    }
    // Checked after the star is corrected, so a negative stored star, now 0, also counts as
    // locked.
    if (saveData.isAttack && !IsUnlock()) {
        platform::LogError(where + ": a locked card cannot be equipped");
        saveData.isAttack = false;
    }
}

void TowerAttr::Save() const {
    PlayerSaveTool::SaveData(TowerDataManage::kSaveKey, id, saveData);
}

bool TowerAttr::CheckCanUpgrade() const {
    if (IsMaxStar() || saveData.debrisNum < TargetDebrisNum()) return false;
    // Asked only once the debris suffices, so a missing price is not logged for cards that are
    // short of debris.
    const std::optional<int> price = StarUpPrice();
    return price && PartCoins() > static_cast<float>(*price);
}

bool TowerAttr::StarUp() {
    if (IsMaxStar() || !IsUnlock()) return false;
    const std::optional<int> price = StarUpPrice();
    if (!price || saveData.debrisNum < DebrisForNextStar()) return false;
    CurrencyDataManage* currency = CurrencyDataManage::Instance();
    // Everything that can refuse the star-up has been checked by now; once the parts are taken,
    // the two steps below cannot fail.
    if (currency == nullptr || !currency->ReduceData(CurrencyType::PartCoin, *price)) return false;
    UpgradeReduce();
    UpgradeStar();
    return true;
}

int TowerAttr::GetUpStarNum(bool isNext, bool isMax) const {
    // The damage list sets the top index for every stat. An empty list gives -1, which
    // GetUpStarValue clamps.
    if (isMax) return static_cast<int>(cfg->attackDamgeArr.size()) - 1;
    return isNext ? saveData.star + 1 : saveData.star;
}

float TowerAttr::GetUpStarValue(int index, bool isNext, bool isMax) const {
    const std::vector<float>* list = nullptr;
    switch (index) {
        case 0:
            list = &cfg->attackDamgeArr;
            break;
        case 1:
            list = &cfg->holdAttack;
            break;
        case 2:
            list = &cfg->attackSpeedArr;
            break;
        case 3:
            list = &cfg->attackDistance;
            break;
        default:
            return 1;
    }
    if (list->empty()) return 0;
    // Keeps the index inside lists shorter than the star count: star 5 with isNext asks for 6, and
    // a list of 5 entries answers with its last, index 4. The empty case has to return earlier, as
    // the upper bound would be -1.
    const int n = std::clamp(GetUpStarNum(isNext, isMax), 0, static_cast<int>(list->size()) - 1);
    return (*list)[static_cast<std::size_t>(n)];
}

}  // namespace game

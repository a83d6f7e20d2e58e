/*
 * Owns the player's technology cores and adds up what the equipped ones give. Save records and
 * cores sit in two lists of unique_ptr, and each core points at its record; the records therefore
 * keep their address while the lists grow, and a core is removed before its record. Rewards and
 * recycling end with Save, which writes all records, then Calculate, which rebuilds the totals per
 * kind and the groups by id and level. Placing, upgrading and dismantling test their conditions
 * before they touch a core.
 */
#include "progression/technology/TechnologyDataManage.h"

#include <algorithm>
#include <string>

#include "foundation/Language.h"
#include "foundation/config/ConfigMgr.h"
#include "foundation/save/PlayerSaveTool.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/levels/CheckPointDataManager.h"

namespace game {

namespace {

std::string KindText(Technology kind) {
    const std::string_view name = EnumName(kind);
    // A kind without a name is shown as its number, so a log line still tells what the save held.
    return name.empty() ? std::to_string(ToInt(kind)) : std::string(name);
}

// The totals of these kinds are limited to kMaxReduction when GetTechnology reads them.
bool IsReduction(Technology kind) {
    return kind == Technology::MonsterHpReduce || kind == Technology::BossHpReduce ||
           kind == Technology::SkillChargeReduce;
}

}  // namespace

TechnologyDataManage::TechnologyDataManage() {
    if (const ConfigMgr* cfg = ConfigMgr::Instance()) {
        for (const auto& [key, record] : cfg->technologies.mDataMap)
            techAttrs_.push_back(std::make_unique<TechnologyStaticAttr>(record.id, record));
        for (const auto& [key, slot] : cfg->techSlots.mDataMap) slotConfigs_.push_back(&slot);
    }
    // Sorting by id makes the slot order independent of the order in which the config table is
    // walked.
    std::stable_sort(slotConfigs_.begin(), slotConfigs_.end(),
                     [](const TechnologySlotData* a, const TechnologySlotData* b) { return a->id < b->id; });

    for (TechnologySaveData& loaded : PlayerSaveTool::LoadListData<TechnologySaveData>(kSaveKey)) {
        // Added before the record is looked up: Save writes this whole list, so an entry left out
        // here would vanish from storage at the next save.
        auto& save = technologSaveDatas_.emplace_back(std::make_unique<TechnologySaveData>(loaded));
        const TechnologyStaticAttr* record = GetStaticData(save->technology, save->level);
        if (record == nullptr) {
            // Kept in storage: a later table may bring the record back.
            platform::LogWarning("Technology core " + KindText(save->technology) + " level " +
                                 std::to_string(save->level) + " has no record; it is ignored");
            continue;
        }
        if (save->equipPosID != -1 && GetSlotData(save->equipPosID) == nullptr) {
            platform::LogWarning("Technology core in unknown slot " + std::to_string(save->equipPosID) +
                                 " is taken out");
            // -1 means not equipped. The change is made in memory and reaches storage with the
            // next Save.
            save->equipPosID = -1;
        }
        auto& core = technologyDatas_.emplace_back(std::make_unique<TechnologyData>(*this, *save, *record));
        if (save->equipPosID != -1) core->slotData = GetSlotData(save->equipPosID);
    }
    Calculate();

    if (PlayerSaveTool::LoadInitFirst(kSaveKey)) {
        // Without the starting record the flag stays unset, so a mended table still grants it.
        if (const TechnologyStaticAttr* first = GetStaticData(First_Technology_ID)) {
            // RewardTechnology saves the core before the flag is set, so a stop between the two
            // leads to a second grant rather than to none.
            RewardTechnology(*first);
            PlayerSaveTool::SaveInitFirst(kSaveKey);
        } else {
            platform::LogError("Technology record " + std::to_string(First_Technology_ID) +
                               " is missing; no starting core is granted");
        }
    }
}

TechnologyStaticAttr* TechnologyDataManage::GetStaticData(int _configID) {
    for (auto& attr : techAttrs_)
        if (attr->id == _configID) return attr.get();
    return nullptr;
}

// A record whose kind was not parsed holds nullopt, which equals no technology, so it is never
// found this way.
TechnologyStaticAttr* TechnologyDataManage::GetStaticData(Technology technology, int level) {
    for (auto& attr : techAttrs_)
        if (attr->TechType() == technology && attr->Level() == level) return attr.get();
    return nullptr;
}

const TechnologySlotData* TechnologyDataManage::GetSlotData(int _slotId) const {
    for (const TechnologySlotData* slot : slotConfigs_)
        if (slot->id == _slotId) return slot;
    return nullptr;
}

TechnologyData* TechnologyDataManage::GetSlotedTechData(int _slotId) const {
    for (const auto& core : technologyDatas_)
        if (core->IsEquiped() && core->slotData != nullptr && core->slotData->id == _slotId)
            return core.get();
    return nullptr;
}

float TechnologyDataManage::GetTechnology(Technology _value) const {
    for (const auto& [kind, total] : calculateReslut_) {
        if (kind != _value) continue;
        // calculateReslut_ keeps the full sum and the limit is applied only on reading, so totals
        // have to be read through here. A kind with no equipped core gives 0.
        return IsReduction(kind) ? std::min(total, kMaxReduction) : total;
    }
    return 0;
}

TechnologyData* TechnologyDataManage::RewardTechnology(const TechnologyStaticAttr& reward) {
    const std::optional<Technology> kind = reward.TechType();
    if (!kind) {
        platform::LogError("Technology record " + std::to_string(reward.id) +
                           " names no kind; no core is granted");
        return nullptr;
    }
    // The record is made first because the core keeps a pointer to it; -1 lets the new core start
    // outside any slot.
    auto& save = technologSaveDatas_.emplace_back(
        std::make_unique<TechnologySaveData>(TechnologySaveData{*kind, reward.Level(), -1}));
    TechnologyData* core =
        technologyDatas_.emplace_back(std::make_unique<TechnologyData>(*this, *save, reward)).get();
    Save();
    Calculate();
    return core;
}

void TechnologyDataManage::RecycleTechnology(const TechnologySaveData* saveData) {
    if (saveData == nullptr) return;
    // Both removals compare addresses, so a record for which no core was built can be removed too.
    // The caller's pointer is dead afterwards.
    std::erase_if(technologyDatas_, [saveData](const auto& core) { return core->saveData == saveData; });
    std::erase_if(technologSaveDatas_, [saveData](const auto& save) { return save.get() == saveData; });
    Save();
    Calculate();
}

void TechnologyDataManage::RecycleTechnology(std::span<TechnologyData* const> datas) {
    // Copied: the span may view a list that the removal invalidates.
    const std::vector<TechnologyData*> doomed(datas.begin(), datas.end());
    for (TechnologyData* core : doomed) {
        // The pointer is looked up among the owned cores before it is read, so one that is listed
        // twice or not owned is passed over.
        auto it = std::find_if(technologyDatas_.begin(), technologyDatas_.end(),
                               [core](const auto& owned) { return owned.get() == core; });
        if (it == technologyDatas_.end()) continue;
        // Read before the erase, which destroys the core and with it the way to its record.
        const TechnologySaveData* save = (*it)->saveData;
        technologyDatas_.erase(it);
        std::erase_if(technologSaveDatas_, [save](const auto& s) { return s.get() == save; });
    }
    // One save and one recount serve the whole group.
    Save();
    Calculate();
}

// Must run after each change to the cores, their slots or their levels. Equipped cores of one kind
// are summed, so two with 0.5 and 1 give 1.5; a new kind goes to the end, which gives TotalsText
// its line order.
void TechnologyDataManage::Calculate() {
    calculateReslut_.clear();
    for (const auto& core : technologyDatas_) {
        if (!core->IsEquiped()) continue;
        const Technology kind = core->Type();
        auto it = std::find_if(calculateReslut_.begin(), calculateReslut_.end(),
                               [kind](const auto& entry) { return entry.first == kind; });
        if (it == calculateReslut_.end()) it = calculateReslut_.insert(calculateReslut_.end(), {kind, 0.0f});
        it->second += core->CurValue();
    }
    // These groups hold raw pointers to all cores, equipped or not, and are rebuilt from nothing
    // so that none is left to a removed core.
    infoDic_.clear();
    for (const auto& core : technologyDatas_)
        infoDic_[core->staticAttr->id][core->Level()].push_back(core.get());
    Refresh();
}

void TechnologyDataManage::Save() {
    std::vector<TechnologySaveData> datas;
    datas.reserve(technologSaveDatas_.size());
    for (const auto& save : technologSaveDatas_) datas.push_back(*save);
    PlayerSaveTool::SaveListData(kSaveKey, datas);
}

bool TechnologyDataManage::GetUnlockNewTechnology() const {
    const platform::KeyValueStore* store = PlayerSaveTool::Store();
    if (store == nullptr) return false;
    const int level = PlayerLevel();
    for (const TechnologySlotData* slot : slotConfigs_) {
        if (slot->limitedLevel > level) continue;
        return store->GetInt(PlayerSaveTool::KeyWithId(kNewSlotKey, slot->id), 0) == 0;
    }
    return false;
}

void TechnologyDataManage::SetUnlockNewTechnology() {
    platform::KeyValueStore* store = PlayerSaveTool::Store();
    if (store == nullptr) return;
    const int level = PlayerLevel();
    // Marks each slot the player's level has reached; slots with a higher limitedLevel keep their
    // flag as it was.
    for (const TechnologySlotData* slot : slotConfigs_)
        if (slot->limitedLevel <= level) store->SetInt(PlayerSaveTool::KeyWithId(kNewSlotKey, slot->id), 1);
}

std::string TechnologyDataManage::TotalsText() {
    std::string text;
    for (const auto& [kind, total] : calculateReslut_) {
        // The text comes from the level 1 record whatever level the equipped cores have, because a
        // total may mix several levels.
        const TechnologyStaticAttr* first = GetStaticData(kind, 1);
        if (first == nullptr) {
            platform::LogError("Technology " + KindText(kind) +
                               " has no level 1 record; its total is not shown");
            continue;
        }
        // Read through GetTechnology rather than from total, so a limited reduction is shown with
        // its limit.
        const float value = GetTechnology(kind);
        const std::string valueText =
            IsPercentTechnology(kind) ? PlainNumberText(value * 100.0f) + "%" : PlainNumberText(value);
        std::string line = LanguageManager::Translate(first->cfg->desc);
        // A total of 0.15 in a percentage kind puts "15%" in place of the first {0}; a text
        // without that mark gets the value at its end.
        if (const std::size_t at = line.find("{0}"); at != std::string::npos)
            line.replace(at, 3, valueText);
        else
            line += valueText;
        text += line + "\n";
    }
    return text;
}

bool TechnologyDataManage::CheckTeach() const {
    // Also true when no core is owned at all.
    return std::none_of(technologyDatas_.begin(), technologyDatas_.end(),
                        [](const auto& core) { return core->staticAttr->id == kTeachTechnologyID; });
}

bool TechnologyDataManage::PlaceInSlot(TechnologyData& core, int slotId) {
    const TechnologySlotData* slot = GetSlotData(slotId);
    // A core that is already equipped is refused, so it has to be taken out before it can change
    // slots.
    if (slot == nullptr || PlayerLevel() < slot->limitedLevel || core.IsEquiped()) return false;
    // Both classes must be present before they are compared, since two empty optionals would count
    // as equal.
    if (!core.Classify() || !slot->slotTypeValue || *core.Classify() != *slot->slotTypeValue) return false;
    // The occupant leaves first, so that two cores never claim the same slot.
    if (TechnologyData* occupant = GetSlotedTechData(slotId)) occupant->SlotOut();
    core.SlotIn(slotId);
    return true;
}

bool TechnologyDataManage::UpgradeCore(TechnologyData& core) {
    if (core.IsMax()) return false;
    // Tested before the payment: UpgradeLevel would leave the core as it is, and the debris would
    // already be spent.
    if (GetStaticData(core.Type(), core.Level() + 1) == nullptr) {
        platform::LogError("Technology record " + std::to_string(core.staticAttr->id) +
                           " is below its top level but has no next record");
        return false;
    }
    CurrencyDataManage* currency = CurrencyDataManage::Instance();
    if (currency == nullptr ||
        !currency->ReduceData(CurrencyType::TechDebirs, core.staticAttr->cfg->upPriceNum))
        return false;
    core.UpgradeLevel();
    return true;
}

bool TechnologyDataManage::Dismantle(std::span<TechnologyData* const> group, int count) {
    // Testing for count below 1 first keeps a negative number from turning into a huge size in the
    // cast.
    if (count < 1 || static_cast<std::size_t>(count) > group.size()) return false;
    CurrencyDataManage* currency = CurrencyDataManage::Instance();
    CurrencyAttr* debrisAttr = currency ? currency->GetData(CurrencyType::TechDebirs) : nullptr;
    if (debrisAttr == nullptr) {
        // Refused rather than losing the cores for nothing.
        platform::LogError("Technology debris currency is missing; cores are not dismantled");
        return false;
    }
    // Cores are taken from the end: a group of five with a count of 2 keeps its first three.
    const std::span<TechnologyData* const> last = group.last(static_cast<std::size_t>(count));
    int debris = 0;
    // Summed before RecycleTechnology, which destroys these cores. An Elite core of level 3 and
    // another class of level 1 give 800 + 100 = 900.
    for (const TechnologyData* core : last) debris += DismantleReward(core->Classify(), core->Level());
    RecycleTechnology(last);
    debrisAttr->GetReward(debris);
    return true;
}

int TechnologyDataManage::DismantleReward(std::optional<TechnologyType> classify, int level) {
    const int base = classify == TechnologyType::Elite ? 200 : 100;
    // Each level doubles the pay, so a base of 100 gives 400 at level 3. The clamp keeps the shift
    // between 0 and 15; the highest result, 200 << 15 = 6553600, fits an int. A core without a
    // class is paid from 100.
    return base << (std::clamp(level, 1, 16) - 1);
}

int TechnologyDataManage::PlayerLevel() const {
    const CheckPointDataManager* checkPoint = CheckPointDataManager::Instance();
    // Without a checkpoint manager the player counts as level 1, so only slots with a limitedLevel
    // of 1 or less are open.
    return checkPoint ? checkPoint->GetPlayerLevel() : 1;
}

}  // namespace game

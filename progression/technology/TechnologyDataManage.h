#pragma once
// Owns the technology records, the player's cores, the slot table and the per-kind totals of
// the placed cores that the battle reads. Every change rewrites the whole core list under
// "Technology_DATA_KEY" at once and recalculates the totals.

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/Callback.h"
#include "foundation/Singleton.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/config/Enums.h"
#include "foundation/save/SaveRecords.h"
#include "progression/technology/TechnologyAttr.h"

namespace game {

class TechnologyDataManage : public DataManagerBase<TechnologyDataManage> {
  public:
    static constexpr std::string_view kTypeName = "TechnologyDataManage";
    static constexpr std::string_view kSaveKey = "Technology_DATA_KEY";
    static constexpr std::string_view kNewSlotKey = "NEWTECHNOLOGY_KEY";
    // The core of a first start: Damage level 1.
    static constexpr int First_Technology_ID = 16;
    // The record the technology lesson checks for.
    static constexpr int kTeachTechnologyID = 4;
    // Reduction totals stay below 1: at 1 an enemy would get no hit points at all (and the
    // first hit would divide by zero), and a skill would need no charge.
    static constexpr float kMaxReduction = 0.95f;

    // record id -> level -> cores, in acquisition order.
    using InfoDic = std::map<int, std::map<int, std::vector<TechnologyData*>>>;

    TechnologyDataManage();

    [[nodiscard]] TechnologyStaticAttr* GetStaticData(int _configID);
    [[nodiscard]] TechnologyStaticAttr* GetStaticData(Technology technology, int level);
    [[nodiscard]] const TechnologySlotData* GetSlotData(int _slotId) const;
    [[nodiscard]] TechnologyData* GetSlotedTechData(int _slotId) const;

    // The total of the placed cores of a kind (0 when none); the reductions are held below 1.
    [[nodiscard]] float GetTechnology(Technology _value) const;

    // One new core of the record, at the record's own level. nullptr (logged) for a record
    // whose kind the table does not name.
    TechnologyData* RewardTechnology(const TechnologyStaticAttr& reward);
    // Removes every core of that save record, and the record.
    void RecycleTechnology(const TechnologySaveData* saveData);
    void RecycleTechnology(std::span<TechnologyData* const> datas);

    void Calculate();
    void Save();
    void Regsiter(Callback listener) { refreshAction.AddUnique(std::move(listener)); }
    void Remove(const Callback& listener) { refreshAction.Remove(listener); }
    void Refresh() { refreshAction.Invoke(); }

    // The new-slot badge: true while the first unlocked slot's mark has not been seen.
    [[nodiscard]] bool GetUnlockNewTechnology() const;
    void SetUnlockNewTechnology();
    // One line per total, in calculateReslut order: the kind's level-1 description, translated,
    // with the value as applied (percentage kinds x100 with "%"), each line ending in "\n".
    [[nodiscard]] std::string TotalsText();
    // True while no owned core has the lesson's record.
    [[nodiscard]] bool CheckTeach() const;

    // The page operations. Each returns false, changing nothing, when it is not allowed.
    // Into a slot the player's level has opened, for an unplaced core of the slot's class;
    // a core already in the slot is taken out first.
    bool PlaceInSlot(TechnologyData& core, int slotId);
    // Below the top level, for the current record's upPriceNum of technology debris.
    bool UpgradeCore(TechnologyData& core);
    // Dismantles the last `count` cores of a group (same record) and pays their debris.
    bool Dismantle(std::span<TechnologyData* const> group, int count);
    // Technology debris one core of this class and level is worth.
    [[nodiscard]] static int DismantleReward(std::optional<TechnologyType> classify, int level);

    [[nodiscard]] const std::vector<std::unique_ptr<TechnologyStaticAttr>>& techAttrs() const {
        return techAttrs_;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<TechnologySaveData>>& technologSaveDatas() const {
        return technologSaveDatas_;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<TechnologyData>>& technologyDatas() const {
        return technologyDatas_;
    }
    [[nodiscard]] const std::vector<const TechnologySlotData*>& slotConfigs() const { return slotConfigs_; }
    // Totals of the placed cores, unbounded, in the order their kinds were first met.
    [[nodiscard]] const std::vector<std::pair<Technology, float>>& calculateReslut() const {
        return calculateReslut_;
    }
    [[nodiscard]] const InfoDic& infoDic() const { return infoDic_; }

  private:
    [[nodiscard]] int PlayerLevel() const;

    std::vector<std::unique_ptr<TechnologyStaticAttr>> techAttrs_;
    std::vector<std::unique_ptr<TechnologySaveData>> technologSaveDatas_;
    std::vector<std::unique_ptr<TechnologyData>> technologyDatas_;
    std::vector<const TechnologySlotData*> slotConfigs_;
    std::vector<std::pair<Technology, float>> calculateReslut_;
    InfoDic infoDic_;
    CallbackList refreshAction;
};

}  // namespace game

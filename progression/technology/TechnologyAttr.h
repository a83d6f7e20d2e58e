#pragma once
// Technology records and owned cores. A TechnologyStaticAttr is one configured (kind, level)
// record and the receiver of core rewards; a TechnologyData is one owned core: its save
// record, the record of its current level and the slot it sits in.

#include <optional>
#include <string>

#include "foundation/config/ConfigRecords.h"
#include "foundation/config/Enums.h"
#include "foundation/save/SaveRecords.h"
#include "progression/items/IReward.h"

namespace game {

class TechnologyDataManage;

class TechnologyStaticAttr final : public IReward {
  public:
    TechnologyStaticAttr(int id, const TechnologyStaticData& cfg) : id(id), cfg(&cfg) {}

    int id;
    const TechnologyStaticData* cfg;

    // The parsed kind and slot class; nullopt when the table names no member (logged at load).
    [[nodiscard]] std::optional<Technology> TechType() const { return cfg->typeValue; }
    [[nodiscard]] std::optional<TechnologyType> Classify() const { return cfg->classifyValue; }
    [[nodiscard]] int Level() const { return cfg->level; }

    // Adds `count` new cores of this record.
    void GetReward(int count) override;
};

class TechnologyData {
  public:
    TechnologyData(TechnologyDataManage& manage, TechnologySaveData& saveData,
                   const TechnologyStaticAttr& staticAttr)
        : saveData(&saveData), staticAttr(&staticAttr), manage_(&manage) {}
    TechnologyData(const TechnologyData&) = delete;
    TechnologyData& operator=(const TechnologyData&) = delete;

    TechnologySaveData* saveData;
    const TechnologyStaticAttr* staticAttr;
    const TechnologySlotData* slotData = nullptr;

    [[nodiscard]] Technology Type() const { return staticAttr->TechType().value_or(saveData->technology); }
    [[nodiscard]] std::optional<TechnologyType> Classify() const { return staticAttr->Classify(); }
    [[nodiscard]] int Level() const { return staticAttr->cfg->level; }
    [[nodiscard]] float CurValue() const { return staticAttr->cfg->value; }
    [[nodiscard]] bool IsPrecent() const;
    [[nodiscard]] bool IsMax() const { return staticAttr->cfg->level >= staticAttr->cfg->maxlevel; }
    [[nodiscard]] bool IsEquiped() const { return saveData->equipPosID != -1; }
    // The value as shown: x100 for percentage kinds, plain decimal text without the sign.
    [[nodiscard]] std::string CurValueStr() const;

    void SlotIn(int _slotId);
    void SlotOut();
    // The caller checks IsMax first; with no next record the core stays as it is (logged).
    void UpgradeLevel();
    // Writes the manager's whole list.
    void Save();

  private:
    TechnologyDataManage* manage_;
};

// Percentage kinds are stored as fractions; TowerRange and AutoMergeTime are plain values.
[[nodiscard]] bool IsPercentTechnology(Technology kind);

// Plain decimal text of a value: no exponent, no trailing zeros ("15", "0.5").
[[nodiscard]] std::string PlainNumberText(float value);

}  // namespace game

#pragma once
// One currency (gold, diamonds, card parts, technology debris, box tickets): its table
// record, its saved count and the listeners told after every change.

#include <string>

#include "foundation/Callback.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/save/SaveRecords.h"
#include "progression/items/IReward.h"

namespace game {

class CurrencyAttr final : public IReward {
  public:
    static constexpr std::string_view kSaveKey = "CURRENCY_DATA_KEY";

    // `cfg` is the table record of `id` (owned by the configuration manager).
    CurrencyAttr(int id, const CurrencyData* cfg);

    int id;
    const CurrencyData* cfg;
    CurrencySaveData saveData;
    CallbackList refershAction;

    // The count itself: no save, no listeners.
    [[nodiscard]] float Count() const { return saveData.count; }
    void SetCount(float count) { saveData.count = count; }
    // Gold in unit text; every other currency as the plain decimal of its float.
    [[nodiscard]] std::string NumStr() const;

    // Adds, saves and notifies. Negative amounts are not refused.
    void GetReward(int count) override;
    // Takes away, saves and notifies, unchecked: the price check belongs to the caller.
    void Reduce(int count);

    void RegisterRefresh(Callback listener) { refershAction.Add(std::move(listener)); }
    void RemoveRefresh(const Callback& listener) { refershAction.Remove(listener); }
    void Refresh() const { refershAction.Invoke(); }

    void Load();
    void Save() const;
};

}  // namespace game

#pragma once
// One entry of the store table with its purchase count, last purchase time and the
// advertisement cool-down. An entry whose row or stored state cannot be trusted is kept but
// marked unavailable: it is shown as such and can be neither bought nor paid.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/ConfigRecords.h"
#include "foundation/config/Enums.h"
#include "foundation/save/SaveRecords.h"
#include "progression/items/IReward.h"

namespace game {

class CurrencyAttr;

// One award of an entry, parsed from the row's parallel text lists.
struct StoreAward {
    int id = 0;
    int count = 0;
    std::string icon;  // the row's icon for it; a pack's icon is its id in decimal
};

class StoreAttr final : public IReward {
  public:
    // Seconds between two advertisement purchases of one entry.
    static constexpr int kAdsCoolDown = 300;

    explicit StoreAttr(int _id);
    ~StoreAttr() override;
    StoreAttr(const StoreAttr&) = delete;
    StoreAttr& operator=(const StoreAttr&) = delete;

    int id = 0;
    const StoreData* cfg = nullptr;
    CurrencyAttr* currencyData = nullptr;
    StoreSaveData saveData;
    std::vector<StoreAward> awards;

    [[nodiscard]] int coolTime() const { return coolTime_; }
    void SetCoolTime(int seconds) { coolTime_ = seconds; }

    // Checks the row and the stored state, subscribes to the clock's tick.
    void Load();

    [[nodiscard]] bool available() const { return unavailable_.empty(); }
    // Why the entry is unavailable; empty when it is available.
    [[nodiscard]] const std::string& unavailableReason() const { return unavailable_; }
    void MarkUnavailable(std::string reason);

    [[nodiscard]] CurrencyType PriceType() const;
    [[nodiscard]] bool IsAds() const { return available() && PriceType() == CurrencyType::ADS; }
    [[nodiscard]] bool IsMoney() const { return available() && PriceType() == CurrencyType::Money; }
    // Purchases left today; 1 for an unlimited entry (may be negative).
    [[nodiscard]] int lastBuyCount() const;
    // The price as shown: the local price of the charge for money, else the number.
    [[nodiscard]] std::string mPriceNum() const;
    [[nodiscard]] int canBuyCount() const { return cfg ? cfg->canBuyCount : 0; }
    [[nodiscard]] int priceNum() const { return cfg ? cfg->priceNum : 0; }
    [[nodiscard]] int chargeID() const { return cfg ? cfg->chargeID : 0; }
    // The always-open advertisement entries (free diamonds, gold and card parts).
    [[nodiscard]] bool IgnoresCoolDown() const;
    [[nodiscard]] int FirstAwardId() const { return awards.empty() ? 0 : awards.front().id; }
    [[nodiscard]] int FirstAwardCount() const { return awards.empty() ? 0 : awards.front().count; }

    // One purchase attempt; `callback` is answered exactly once per attempt. Advertisement and
    // currency purchases count themselves; a money purchase leaves paying and counting to the
    // caller. An unavailable or sold-out entry answers false and charges nothing.
    void Buy(std::function<void(bool)> callback);
    void BuySuccess();
    [[nodiscard]] int GetCoolTime() const;
    void TimeRefresh();
    [[nodiscard]] std::string GetCoolTimeStr() const;
    void ResetData();
    void Save() const;
    void GetReward(int _count) override;

  private:
    void CheckRow();
    void LoadSaveData();
    void Answer(const std::shared_ptr<bool>& answered, const std::function<void(bool)>& callback, bool ok);

    int coolTime_ = 0;
    std::string unavailable_;
    // Purchase answers that arrive after the entry is gone find this expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game

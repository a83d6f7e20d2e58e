#pragma once
// The store: one StoreAttr per entry of the store table, the counters of the monthly card and
// the one-time pack, the daily gift bags, the day's four technology offers, the day roll-over
// and the reward map the reward pop-up lists.
//
// Whatever pays a purchase returns the lines it paid, and the reward map is filled from those
// lines: a pack of random cards is drawn once, and the pop-up shows the cards that were paid.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Singleton.h"
#include "progression/store/StoreAttr.h"

namespace engine {
class World;
}

namespace game {

// One paid line of a purchase, as the reward pop-up shows it.
struct PaidAward {
    int id = 0;
    int count = 0;
    std::string icon;
    int quality = 0;
    bool operator==(const PaidAward&) const = default;
};

class StoreDataManage : public DataManagerBase<StoreDataManage> {
  public:
    static constexpr std::string_view kTypeName = "StoreDataManage";
    static constexpr int TEACH_SOTRE_ID = 2;
    static constexpr int kIncrediblePackId = 37;
    static constexpr int kVipId = 38;
    static constexpr int kMonthlyCardId = 39;
    // Claims of one monthly card, the purchase day included.
    static constexpr int kMonthlyCardDays = 30;
    static constexpr int kTechnologyOffers = 4;

    StoreDataManage();

    // Wires the store into the world: the day refresh, the item router's store entries and VIP.
    // Call before DataManager is resolved.
    static void Wire(engine::World& world);

    std::vector<std::unique_ptr<StoreAttr>> storeAttrs;
    std::vector<StoreAttr*> technolgyStoreDatas;
    std::map<std::string, std::string, std::less<>> showRewardDictionary;

    [[nodiscard]] StoreAttr* GetData(int id) const;
    [[nodiscard]] StoreAttr* GetDataByStoreId(int id) const;
    [[nodiscard]] bool GetIsVIP() const;
    // A card is owned from its purchase until it expires.
    [[nodiscard]] bool GetIsMonthlyCard() const;
    [[nodiscard]] int GetBuyCount(int _storeId) const;
    void SetBuyCountAndTimeByStoreId(int _storeId);
    [[nodiscard]] bool CanGetReward(int _storeId) const;
    // The day's claim of an owned card; a card whose last claim is a day old expires.
    void GetMonthlyCardReward();
    void ReSetMonthlyCard();
    // Pays the awards of a bought entry and returns what it paid.
    std::vector<PaidAward> StoreItemBuySuccess(StoreAttr& attr);
    // A purchase paid for but never delivered (a missed order): pays the money entry of
    // `chargeId` as its page would and shows what it paid. False when no entry has it.
    bool DeliverCharge(int chargeId);
    // Pays every award `multiplier` times its count (a pack drawn once) and returns what it paid.
    std::vector<PaidAward> CollectAwards(const StoreAttr& attr, int multiplier = 1);
    [[nodiscard]] bool GetDayGiftBag(int _storeId) const;
    void BuyFail(const StoreAttr& storeData);
    std::vector<StoreAttr*> GetTechnologyData();
    void TechnologyDayRefresh();
    void NextDayRefresh();
    [[nodiscard]] bool CheckHasClick() const;
    [[nodiscard]] bool CheckTeach() const;
    void AddRawardKeyValue(const std::string& _key, const std::string& _value);
    [[nodiscard]] bool CheckHaveRawardKey(std::string_view _key) const;
    // Lists paid lines in the reward map.
    void AddPaid(const std::vector<PaidAward>& paid);
    // Shows the reward pop-up (through the interface's hook) when the map has entries.
    void ShowRewardPop() const;

  private:
    void PayOne(int id, int count, const std::string& icon, std::vector<PaidAward>& paid);
};

}  // namespace game

#pragma once
// The currencies of the game, one CurrencyAttr per record of the currency table, and the
// pay-or-fail price check every purchase goes through.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/Singleton.h"
#include "foundation/config/Enums.h"
#include "progression/items/CurrencyAttr.h"

namespace game {

class CurrencyDataManage : public DataManagerBase<CurrencyDataManage> {
  public:
    static constexpr std::string_view kTypeName = "CurrencyDataManage";
    static constexpr int kStartingGold = 100;

    // Shows a rewarded video at `placement` and answers whether it was watched to the end.
    using RewardedVideo = std::function<void(int placement, std::function<void(bool)> done)>;

    // Loads every currency; on the first run grants the starting gold.
    CurrencyDataManage();

    // In the order of the currency table.
    std::vector<std::unique_ptr<CurrencyAttr>> currencyAttrs;

    [[nodiscard]] CurrencyAttr* GetData(int id) const;
    [[nodiscard]] CurrencyAttr* GetData(CurrencyType type) const { return GetData(static_cast<int>(type)); }
    // 0 for an unknown currency.
    [[nodiscard]] float GetCount(CurrencyType type) const;

    // Pays a price or fails: deducts only when the balance covers `reduceNum`, then answers
    // `callback` with the result (also returned). Price kind ADS plays a rewarded video at
    // placement `reduceNum` instead and deducts nothing; its answer may come later, so the
    // return value is false for it. `itemfor` is accepted and not used.
    bool ReduceData(CurrencyType type, int reduceNum, std::function<void(bool)> callback = {},
                    int itemfor = 0);

    // The services manager plays the videos of ADS prices; set when it is wired into the world.
    static void SetRewardedVideo(RewardedVideo video);
};

}  // namespace game

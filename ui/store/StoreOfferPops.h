#pragma once
// The single-offer pop-ups (free gems, free gold, the super gem and gold deals) and the
// gift-bag page (VIP, the monthly card and three daily bags). Each wraps store entry views and
// attaches what a successful purchase pays.

#include <string_view>
#include <vector>

#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
}

namespace game {

class StoreItem;

// A pop-up around one entry view; the subclasses say what a purchase pays.
class StoreOfferPop : public BaseUIForm {
  public:
    StoreItem* storeItem = nullptr;
    engine::Button* closeBtn = nullptr;

    void DOInit() override;
    void Refresh() override;
    void Load(engine::ComponentReader& reader) override;

  protected:
    // Pays the entry's awards (free offers) or runs the store's payout (paid offers).
    bool payout = false;
    bool goldMultiplied = false;
};

class FreeDiamondsPop final : public StoreOfferPop {
  public:
    static constexpr std::string_view kTypeName = "FreeDiamondsPop";
};

class FreeGoldsPop final : public StoreOfferPop {
  public:
    static constexpr std::string_view kTypeName = "FreeGoldsPop";
    FreeGoldsPop() { goldMultiplied = true; }
};

class SuperGemPop final : public StoreOfferPop {
  public:
    static constexpr std::string_view kTypeName = "SuperGemPop";
    SuperGemPop() { payout = true; }
};

class SuperGoldPop final : public StoreOfferPop {
  public:
    static constexpr std::string_view kTypeName = "SuperGoldPop";
    SuperGoldPop() { payout = true; }
};

class GiftBagPage final : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "GiftBagPage";

    StoreItem* vipItem = nullptr;
    StoreItem* monthlyCardItem = nullptr;
    std::vector<StoreItem*> dayItems;
    engine::Button* backBtn = nullptr;

    void DOInit() override;
    void Refresh() override;
    void Load(engine::ComponentReader& reader) override;
};

}  // namespace game

/*
 * Attaches to store entry views the action that runs after a successful purchase, for the
 * single-offer pop-ups and the gift-bag page. DOInit needs the pointers that Load fills, and a
 * view left null gets no action. Each action pays through StoreDataManage, redraws the views and
 * returns the list of paid awards; a single-offer pop-up also closes itself. Without a store the
 * action returns an empty list and changes nothing.
 */
#include "ui/store/StoreOfferPops.h"

#include "battle/board/PlatformMgr.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "progression/store/StoreDataManage.h"
#include "ui/store/StoreItem.h"
#include "ui/store/StoreUi.h"

namespace game {

namespace {

constexpr int kFreeGoldEntry = 53;

}  // namespace

void StoreOfferPop::DOInit() {
    if (closeBtn) closeBtn->onClick.AddListener([this] { Close(); });
    if (storeItem == nullptr) return;
    storeItem->successAction = [this](StoreAttr& attr) {
        StoreDataManage* store = StoreDataManage::Instance();
        std::vector<PaidAward> paid;
        if (store == nullptr) return paid;
        // The flags come from the subclass constructors. The multiplier applies only to entry 53
        // in a pop-up with goldMultiplied set: at player level 11 it is ceil(2.2) = 3, while other
        // free entries use 1.
        if (payout)
            paid = store->StoreItemBuySuccess(attr);
        else
            paid = store->CollectAwards(
                attr, goldMultiplied && attr.id == kFreeGoldEntry ? store_ui::GoldMultiplier() : 1);
        if (storeItem) storeItem->Refresh();
        Close();
        return paid;
    };
}

void StoreOfferPop::Refresh() {
    if (storeItem) storeItem->Refresh();
}

void StoreOfferPop::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<StoreItem>("storeItem", storeItem);
    reader.ComponentRef<engine::Button>("closeBtn", closeBtn);
}

void GiftBagPage::DOInit() {
    if (backBtn) backBtn->onClick.AddListener([this] { Close(); });
    const auto payout = [this](StoreAttr& attr) {
        StoreDataManage* store = StoreDataManage::Instance();
        std::vector<PaidAward> paid;
        if (store == nullptr) return paid;
        paid = store->StoreItemBuySuccess(attr);
        // The monthly card is booked after its payout and before Refresh, so the redraw comes
        // after both changes.
        if (attr.id == StoreDataManage::kMonthlyCardId) store->SetBuyCountAndTimeByStoreId(attr.id);
        if (attr.id == StoreDataManage::kVipId)
            if (PlatformMgr* board = PlatformMgr::Existing()) board->CheckVIP();
        Refresh();
        return paid;
    };
    if (vipItem) vipItem->successAction = payout;
    if (monthlyCardItem) monthlyCardItem->successAction = payout;
    for (StoreItem* item : dayItems)
        if (item) item->successAction = payout;
}

void GiftBagPage::Refresh() {
    if (vipItem) vipItem->Refresh();
    if (monthlyCardItem) monthlyCardItem->Refresh();
    for (StoreItem* item : dayItems)
        if (item) item->Refresh();
}

void GiftBagPage::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<StoreItem>("vipItem", vipItem);
    reader.ComponentRef<StoreItem>("monthlyCardItem", monthlyCardItem);
    reader.ComponentRefList<StoreItem>("dayItems", dayItems);
    reader.ComponentRef<engine::Button>("backBtn", backBtn);
}

}  // namespace game

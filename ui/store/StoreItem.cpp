/*
 * Draws three kinds of store entry and carries a purchase from the button to the awards. Each view
 * points to a StoreAttr, which supplies price, stock and availability; it comes from SetData or,
 * in two of the views, from a lookup by storeId. A click passes StoreAttr::Buy an answer wrapped
 * in Guard, which drops it when the view's object no longer exists. After a success the awards are
 * collected and the view is redrawn, and the paid list is shown except for box tickets in
 * StoreItem. StoreItem also redraws on the TimeManager's callback while an ad entry with a
 * cooldown is enabled.
 */
#include "ui/store/StoreItem.h"

#include <algorithm>
#include <cctype>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/TimeManager.h"
#include "foundation/config/ConfigMgr.h"
#include "platform/Log.h"
#include "progression/items/DataManager.h"
#include "progression/items/ItemUtil.h"
#include "sdk/KorvoSDK.h"
#include "ui/core/UIManager.h"
#include "ui/store/StoreUi.h"

namespace game {

namespace {

using store_ui::SetActive;
using store_ui::SetText;
using store_ui::Tr;
using store_ui::TrFormat;

bool AllDigits(const std::string& s) {
    // The empty test is needed because all_of is true for an empty range. Taking unsigned char
    // keeps isdigit within its defined range for bytes above 127.
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Every id between the two ends counts as a box ticket, so the order of CurrencyType matters here.
bool IsBoxTicket(int id) {
    return id >= static_cast<int>(CurrencyType::ADSBox) && id <= static_cast<int>(CurrencyType::SuperBox);
}

// Runs `fn` with the component when its object still exists (answers may come late).
template <class T, class F>
auto Guard(T* self, F fn) {
    // The id is captured along with the pointer, and the pointer is used only after the world has
    // found the object by that id.
    return [w = &self->world(), id = self->gameObject().id(), self, fn = std::move(fn)](bool ok) mutable {
        if (w->Find(id) == nullptr) return;
        fn(*self, ok);
    };
}

// The page depends on whether an ad is ready: free diamonds if so, the gem offer if not. The UI
// manager is looked up inside the callback, when the answer is known.
void OfferGems(int position) {
    KorvoSDK::checkIsScreenAdReady(position, [](bool ready) {
        if (UIManager* manager = UIManager::Instance())
            manager->ShowPageByName(ready ? "FreeDiamondsPop" : "SuperGemPop");
    });
}

}  // namespace

void StoreItem::Awake() {
    if (buyBtn) buyBtn->onClick.AddListener([this] { Click(); });
}

// Looks the entry up on first use and keeps it. A storeId of 0 means there is nothing to look up,
// and a failed lookup leaves the pointer null, so the next call tries again.
StoreAttr* StoreItem::Attr() {
    if (storeAttr == nullptr && storeId != 0)
        if (StoreDataManage* store = StoreDataManage::Instance(world()))
            storeAttr = store->GetDataByStoreId(storeId);
    return storeAttr;
}

void StoreItem::SetData(StoreAttr& attr) {
    // The address is kept, not a copy, so the entry must outlive its use by this view.
    storeAttr = &attr;
    storeId = attr.id;
    // Only tech debris takes its icon from the item data; for other award types the current sprite
    // stays.
    if (curIcon && ItemUtil::GetItemType(attr.FirstAwardId()) == ItemType::TechDebris)
        if (const DataManager* items = DataManager::Instance(world()))
            store_ui::SetSprite(curIcon, items->GetItemSpName(attr.FirstAwardId()));
    Refresh();
}

void StoreItem::OnEnable() {
    const StoreAttr* attr = Attr();
    // Only ad entries that respect the cooldown have a label that changes with time, so only they
    // join the clock. The flag prevents a second registration when OnEnable runs again.
    if (attr && attr->IsAds() && !attr->IgnoresCoolDown() && !ticking_)
        if (TimeManager* clock = TimeManager::Instance(world())) {
            clock->RegisterAction(Callback::Of(this, &StoreItem::Refresh));
            ticking_ = true;
        }
    Refresh();
}

void StoreItem::OnDisable() {
    if (!ticking_) return;
    // Cleared even when no clock is found, so the next OnEnable registers again. The callback is
    // built from the same object and method as at registration, which is what identifies it for
    // removal.
    ticking_ = false;
    if (TimeManager* clock = world().FindObjectOfType<TimeManager>(true))
        clock->RemoveAction(Callback::Of(this, &StoreItem::Refresh));
}

void StoreItem::SetButton(bool enabled, std::string label) {
    if (buyBtn) buyBtn->SetInteractable(enabled);
    SetText(buyBtnTxt, std::move(label));
}

bool StoreItem::CanClick() const {
    return buyBtn && buyBtn->interactable();
}

// Only these three entries can count as owned for good. All others return false, so this check
// does not block buying them again; the pack counts as owned from its first purchase.
bool StoreItem::IsPurchased(const StoreAttr& attr) const {
    const StoreDataManage* store = StoreDataManage::Instance(world());
    if (store == nullptr) return false;
    switch (attr.id) {
        case StoreDataManage::kVipId:
            return store->GetIsVIP();
        case StoreDataManage::kMonthlyCardId:
            return store->GetIsMonthlyCard();
        case StoreDataManage::kIncrediblePackId:
            return store->GetBuyCount(StoreDataManage::kIncrediblePackId) >= 1;
        default:
            return false;
    }
}

// The steps run from general to special, and a later SetButton overrides an earlier one. Moving
// the daily gift or ownership check up would let the price label replace "purchased".
void StoreItem::Refresh() {
    StoreAttr* attr = Attr();
    // The update helpers below read cfg without testing it, so they rely on this return.
    if (attr == nullptr || attr->cfg == nullptr) {
        SetButton(false, Tr(world(), "Store_Unavailable"));
        return;
    }
    engine::World& w = world();
    SetText(nameTxt, Tr(w, attr->cfg->name));
    // Blanked and shown again each time, because a branch below may leave the text unset or hide
    // the object, and a view can be given another entry.
    SetText(otherNumTxt, " ");
    if (otherNumTxt) SetActive(&otherNumTxt->gameObject(), true);
    if (!attr->available()) {
        SetButton(false, Tr(w, "Store_Unavailable"));
    } else if (attr->IsAds()) {
        if (attr->lastBuyCount() <= 0) {
            SetButton(false, Tr(w, "Got"));
        } else {
            // With a canBuyCount of -1 the remaining number is not shown and the text stays blank.
            if (attr->canBuyCount() != -1)
                SetText(otherNumTxt, TrFormat(w, "Number_Count", std::to_string(attr->lastBuyCount())));
            // While the cooldown runs the button is off and shows the time left; the first redraw
            // at zero or below turns it on.
            if (attr->coolTime() <= 0)
                SetButton(true, Tr(w, "WATCH_ADS"));
            else
                SetButton(false, attr->GetCoolTimeStr());
        }
        // This comes last in the branch because it overrides both "got" and the cooldown: such an
        // entry can be watched even with no buys left.
        if (attr->IgnoresCoolDown()) {
            SetButton(true, Tr(w, "WATCH_ADS"));
            if (otherNumTxt) SetActive(&otherNumTxt->gameObject(), false);
        }
    } else {
        SetButton(true, attr->mPriceNum());
    }
    UpdateInfoItems(*attr);
    UpdateDiscount(*attr);
    UpdateInfo(*attr);
    if (buyBtn && attr->available()) {
        // The "count" child is optional, and only buttons that have one show the daily number. For
        // ids 42 to 44 a gift bag already bought today shows 0 and locks the button; otherwise
        // canBuyCount is shown.
        if (engine::Transform* count = buyBtn->transform().Find("count")) {
            auto* label = count->gameObject().GetComponent<engine::Text>();
            const StoreDataManage* store = StoreDataManage::Instance(world());
            const bool boughtToday =
                store && (attr->id >= 42 && attr->id <= 44) && store->GetDayGiftBag(attr->id);
            SetText(label,
                    TrFormat(w, "BuyTimesToday", boughtToday ? "0" : std::to_string(attr->canBuyCount())));
            if (boughtToday) SetButton(false, Tr(w, "Purchased_key"));
        }
    }
    // The last word on the button, though an unavailable entry keeps its "unavailable" label.
    if (attr->available() && IsPurchased(*attr)) SetButton(false, Tr(w, "Purchased_key"));
}

void StoreItem::UpdateInfoItems(const StoreAttr& attr) {
    for (std::size_t i = 0; i < infoItems.size(); ++i) {
        engine::GameObject* slot = infoItems[i];
        if (slot == nullptr) continue;
        if (engine::Transform* icon = slot->transform().Find("icon")) {
            auto* image = icon->gameObject().GetComponent<engine::Image>();
            // A sprite named for the slot wins over the award's icon. A slot with neither keeps
            // the picture it has.
            if (i < infoItemSprites.size() && !infoItemSprites[i].empty()) {
                if (image) image->sprite = infoItemSprites[i];
            } else if (i < attr.awards.size()) {
                store_ui::SetSprite(image, attr.awards[i].icon);
            }
        }
        engine::Transform* count = slot->transform().Find("count");
        auto* label = count ? count->gameObject().GetComponent<engine::Text>() : nullptr;
        // The VIP entry's labels are left as they are, since award counts are not written for it.
        if (label == nullptr || attr.id == StoreDataManage::kVipId) continue;
        // A slot beyond the award list shows 0.
        int shown = i < attr.awards.size() ? attr.awards[i].count : 0;
        // The monthly card shows the full first award in slot 0 and half of it in the others,
        // rounded down: 301 gives 301 and 150.
        if (attr.id == StoreDataManage::kMonthlyCardId)
            shown = i == 0 ? attr.FirstAwardCount() : attr.FirstAwardCount() / 2;
        if (attr.id == 53) shown *= store_ui::GoldMultiplier();
        label->SetText(std::to_string(shown));
    }
}

void StoreItem::UpdateDiscount(const StoreAttr& attr) {
    // An empty discount leaves label and background as they were, whereas "0" hides both.
    if (disCount == nullptr || attr.cfg->disCount.empty()) return;
    const std::string& text = attr.cfg->disCount;
    engine::Transform* bg = transform().Find("discountedBg");
    if (text == "0") {
        SetActive(&disCount->gameObject(), false);
        if (bg) SetActive(&bg->gameObject(), false);
        return;
    }
    SetActive(&disCount->gameObject(), true);
    if (bg) SetActive(&bg->gameObject(), true);
    // A plain number becomes a percentage and anything else is shown as written: "30" reads
    // "-30%", while "1/2" stays "1/2".
    disCount->SetText(AllDigits(text) ? "-" + text + "%" : text);
}

void StoreItem::UpdateInfo(const StoreAttr& attr) {
    if (info == nullptr) return;
    if (attr.id != StoreDataManage::kMonthlyCardId) {
        info->SetText(Tr(world(), attr.cfg->desc));
        return;
    }
    const int first = attr.FirstAwardCount();
    // The first day gives the full award and each later day half. With 300 and a card of 30 days
    // that is 300 + 150 * 29 = 4650. Halving before multiplying rounds each day down, which agrees
    // with the slot counts above.
    const int total = first + (first / 2) * (StoreDataManage::kMonthlyCardDays - 1);
    info->SetText(TrFormat(world(), attr.cfg->desc,
                           "<color=Orange><size=35>" + std::to_string(total) + "</size></color>"));
}

void StoreItem::Click() {
    StoreAttr* attr = Attr();
    if (attr == nullptr) return;
    store_ui::PlayClick(world());
    // The entry is captured at the click, so the answer settles the one that was bought even if
    // SetData has since given the view another.
    attr->Buy(Guard(this, [attr](StoreItem& self, bool ok) {
        StoreDataManage* store = StoreDataManage::Instance();
        if (!ok) {
            if (store) store->BuyFail(*attr);
            self.Refresh();
            return;
        }
        std::vector<PaidAward> paid;
        // The action replaces the default payment and does not add to it, so it must do the paying
        // and return what was paid.
        if (self.successAction)
            paid = self.successAction(*attr);
        else if (store)
            paid = store->StoreItemBuySuccess(*attr);  // a view without an action still pays what was bought
        // Tickets for boxes are paid like the rest but skip the pop-up that lists the awards.
        if (!IsBoxTicket(attr->FirstAwardId())) store_ui::ShowPaid(paid);
        self.Refresh();
    }));
}

void StoreItem::Load(engine::ComponentReader& reader) {
    // The current storeId is the default, so data without the key leaves it unchanged.
    storeId = reader.Int("storeId", storeId);
    reader.ComponentRef<engine::Text>("nameTxt", nameTxt);
    reader.ComponentRef<engine::Text>("otherNumTxt", otherNumTxt);
    reader.ComponentRef<engine::Button>("buyBtn", buyBtn);
    reader.ComponentRef<engine::Text>("buyBtnTxt", buyBtnTxt);
    reader.ComponentRef<engine::Image>("curIcon", curIcon);
    reader.ComponentRef<engine::Text>("disCount", disCount);
    reader.ComponentRef<engine::Text>("info", info);
    reader.ObjectRefList("infoItems", infoItems);
    // Matched to infoItems by position. The list may be shorter, or hold empty names for slots
    // that should use the award's icon.
    infoItemSprites = reader.StringList("infoItemSprites");
}

void StoreDebrisItem::Awake() {
    if (buyBtn) buyBtn->onClick.AddListener([this] { BuyClick(); });
}

// The same lookup on first use as in StoreItem, with 0 again meaning no entry.
StoreAttr* StoreDebrisItem::Attr() {
    if (storeAttr == nullptr && storeId != 0)
        if (StoreDataManage* store = StoreDataManage::Instance(world()))
            storeAttr = store->GetDataByStoreId(storeId);
    return storeAttr;
}

void StoreDebrisItem::OnEnable() {
    Refresh();
}

void StoreDebrisItem::Refresh() {
    StoreAttr* attr = Attr();
    engine::World& w = world();
    // Covers a missing entry as well as one not on sale, and also hides the first-purchase mark,
    // which an earlier redraw may have left showing.
    if (attr == nullptr || attr->cfg == nullptr || !attr->available()) {
        SetText(priceNum, Tr(w, "Store_Unavailable"));
        if (buyBtn) buyBtn->SetInteractable(false);
        if (awardCountOnce) SetActive(&awardCountOnce->gameObject(), false);
        return;
    }
    // Needed because an earlier redraw may have switched the button off.
    if (buyBtn) buyBtn->SetInteractable(true);
    SetText(nameTxt, Tr(w, attr->cfg->name));
    SetText(awardCount, "X" + std::to_string(attr->FirstAwardCount()));
    if (icon && !attr->awards.empty()) store_ui::SetSprite(icon, attr->awards.front().icon);
    // Only a money purchase pays double the first time; no other entry promises it.
    const bool doubleFirst = attr->chargeID() != 0 && attr->saveData.buyCount <= 0;
    if (awardCountOnce) {
        SetActive(&awardCountOnce->gameObject(), doubleFirst);
        // The mark names the extra amount, which equals one normal award: for an award of 60 it
        // says 60, and Paid then collects with a factor of 2.
        awardCountOnce->SetText(TrFormat(w, "First_Buy", std::to_string(attr->FirstAwardCount())));
    }
    SetText(priceNum, attr->mPriceNum());
}

void StoreDebrisItem::BuyClick() {
    StoreAttr* attr = Attr();
    if (attr == nullptr) return;
    store_ui::PlayClick(world());
    // Read before Buy, so the answer goes by the count at the time of the click, whatever the
    // purchase does to it.
    const bool firstPurchase = attr->saveData.buyCount <= 0;
    attr->Buy(Guard(this, [attr, firstPurchase](StoreDebrisItem& self, bool ok) {
        self.Paid(*attr, ok, firstPurchase);
    }));
}

void StoreDebrisItem::Paid(StoreAttr& attr, bool ok, bool firstPurchase) {
    StoreDataManage* store = StoreDataManage::Instance(world());
    if (store == nullptr) return;
    if (!ok) {
        store->BuyFail(attr);
        Refresh();
        return;
    }
    std::vector<PaidAward> paid;
    // Only a money purchase can collect double, and it then calls GetReward as well; other entries
    // collect once.
    if (attr.chargeID() != 0) {
        paid = store->CollectAwards(attr, firstPurchase ? 2 : 1);
        attr.GetReward(1);
    } else {
        paid = store->CollectAwards(attr, 1);
    }
    Refresh();
    store_ui::ShowPaid(paid);
}

void StoreDebrisItem::Load(engine::ComponentReader& reader) {
    storeId = reader.Int("storeId", storeId);
    reader.ComponentRef<engine::Text>("priceNum", priceNum);
    reader.ComponentRef<engine::Text>("awardCount", awardCount);
    reader.ComponentRef<engine::Text>("awardCountOnce", awardCountOnce);
    reader.ComponentRef<engine::Text>("nameTxt", nameTxt);
    reader.ComponentRef<engine::Image>("icon", icon);
    reader.ComponentRef<engine::Button>("buyBtn", buyBtn);
}

void StoreTechItem::Awake() {
    if (buyBtn) buyBtn->onClick.AddListener([this] { Click(); });
}

void StoreTechItem::OnEnable() {
    Refresh();
}

void StoreTechItem::SetData(StoreAttr& attr) {
    // There is no storeId here to look an entry up by, so until one is set Refresh and Click
    // return at once.
    storeAttr = &attr;
    Refresh();
}

void StoreTechItem::Refresh() {
    if (storeAttr == nullptr || storeAttr->cfg == nullptr) return;
    engine::World& w = world();
    const StoreAttr& attr = *storeAttr;
    // The offers share one entry name; the core's own name says which one this is.
    const ConfigMgr* cfg = ConfigMgr::Instance(world());
    // The first award's id finds the core. If it is unknown, or there is no config, the entry's
    // own name and icon are used.
    const TechnologyStaticData* core = cfg ? cfg->FindTechnology(attr.FirstAwardId()) : nullptr;
    SetText(nameTxt, Tr(w, core ? core->name : attr.cfg->name));
    if (curIcon) store_ui::SetSprite(curIcon, core ? core->icon : attr.cfg->icon);
    // The button opens only for an entry that is on sale and has buys left. The label tells the
    // two closed cases apart: "unavailable" when not on sale, "got" when used up.
    const bool open = attr.available() && attr.lastBuyCount() > 0;
    if (buyBtn) buyBtn->SetInteractable(open);
    SetText(buyBtnTxt, !attr.available() ? Tr(w, "Store_Unavailable")
                       : open            ? attr.mPriceNum()
                                         : Tr(w, "Got"));
    SetText(numTxt, "X" + std::to_string(attr.FirstAwardCount()));
}

void StoreTechItem::Click() {
    StoreAttr* attr = storeAttr;
    if (attr == nullptr) return;
    store_ui::PlayClick(world());
    attr->Buy(Guard(this, [attr](StoreTechItem& self, bool ok) {
        StoreDataManage* store = StoreDataManage::Instance();
        if (store == nullptr) return;
        if (!ok) {
            // A failed purchase of an entry on sale leads to an offer of gems; for one not on sale
            // the view is only redrawn.
            if (attr->available()) OfferGems(attr->priceNum());
            self.Refresh();
            return;
        }
        std::vector<PaidAward> paid = store->CollectAwards(*attr);
        // Redrawn after collecting, so the button reflects the state the purchase left behind
        // before the paid list opens.
        self.Refresh();
        store_ui::ShowPaid(paid);
    }));
}

void StoreTechItem::Load(engine::ComponentReader& reader) {
    reader.ComponentRef<engine::Text>("nameTxt", nameTxt);
    reader.ComponentRef<engine::Button>("buyBtn", buyBtn);
    reader.ComponentRef<engine::Text>("buyBtnTxt", buyBtnTxt);
    reader.ComponentRef<engine::Text>("numTxt", numTxt);
    reader.ComponentRef<engine::Image>("curIcon", curIcon);
}

}  // namespace game

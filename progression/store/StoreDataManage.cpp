/*
 * Builds one entry per row of the store table, pays out what an entry awards and keeps the
 * purchase counters behind the monthly card and the one-time pack. A payout returns the lines it
 * handed over; AddPaid merges them into the reward map under their icon, and ShowRewardPop then
 * asks the interface to show the map. Counters and purchase times sit in the world's key-value
 * store under keys made from the entry id, apart from each entry's own save data. On a monthly
 * card purchase the payout must run before the purchase is counted, because a zero counter is what
 * marks the first day.
 */
#include "progression/store/StoreDataManage.h"

#include <algorithm>

#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "foundation/TimeManager.h"
#include "foundation/config/ConfigMgr.h"
#include "foundation/save/RecorderKey.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "progression/boxes/BoxDataManager.h"
#include "progression/items/DataManager.h"
#include "progression/items/ItemUtil.h"
#include "progression/items/NumberOfItemDataManger.h"
#include "progression/store/StoreHooks.h"
#include "sdk/KorvoSDK.h"

namespace game {

namespace {

// Ids from 0x7000 to 0x7FFF, both ends included (28672 to 32767), stand for packs of random cards;
// CollectAwards draws cards for them instead of collecting the id itself.
constexpr int kPackFirst = 0x7000;
constexpr int kPackLast = 0x7FFF;

struct HookSlot {
    StoreHooks hooks;
};

bool IsPack(int id) {
    return id >= kPackFirst && id <= kPackLast;
}

// NextDayRefresh resets every entry not listed here, so an entry whose state must outlive the day
// change has to be added: VIP (38), the monthly card (39) and ids 45 to 50 are kept.
bool IsKeptOverDay(int id) {
    return id == StoreDataManage::kVipId || id == StoreDataManage::kMonthlyCardId || (id >= 45 && id <= 50);
}

bool IsDailyGiftBag(int id) {
    return id >= DataRecoderKey::INCREDIBLE_VALUE_1_ID && id <= DataRecoderKey::INCREDIBLE_VALUE_3_ID;
}

std::string CountKey(int id) {
    return std::string(RecorderKey::BUY_COUNT) + std::to_string(id);
}

std::string TimeKey(int id) {
    return std::string(RecorderKey::BUY_TIME) + std::to_string(id);
}

platform::DateTime Now() {
    engine::World* world = CurrentWorld();
    return world ? world->clock().Now() : platform::DateTime{};
}

// Null outside any world, so callers check it: GetBuyCount then reads 0 and the purchase counter
// is not written.
platform::KeyValueStore* Store() {
    engine::World* world = CurrentWorld();
    return world ? &world->store() : nullptr;
}

void ShowMessage(std::string_view key) {
    if (StoreHooks* hooks = StoreHooks::Current(); hooks && hooks->showMessage) hooks->showMessage(key);
}

void ShowPage(std::string_view page) {
    if (StoreHooks* hooks = StoreHooks::Current(); hooks && hooks->showPage) hooks->showPage(page);
}

}  // namespace

StoreHooks& StoreHooks::Of(engine::World& world) {
    return world.Slot<HookSlot>().hooks;
}

StoreHooks* StoreHooks::Current() {
    engine::World* world = CurrentWorld();
    return world ? &Of(*world) : nullptr;
}

// The order of the passes matters. Entries are loaded first, then those with a damaged counter are
// marked, and the technology list is gathered last so that it leaves out whatever was marked.
// Without a ConfigMgr the store stays empty.
StoreDataManage::StoreDataManage() {
    ConfigMgr* cfg = ConfigMgr::Instance();
    if (cfg == nullptr) return;
    cfg->Load();
    for (const auto& [key, record] : cfg->storeItems.mDataMap) {
        auto attr = std::make_unique<StoreAttr>(record.id);
        attr->Load();
        storeAttrs.push_back(std::move(attr));
    }
    // The one-time pack and the card keep their state in a counter: a damaged one could sell them twice.
    if (const platform::KeyValueStore* store = Store())
        for (int id : {kIncrediblePackId, kMonthlyCardId}) {
            // The counter is read with two different defaults. A stored 0 fails the first test and
            // a stored -1 fails the second, so only a value that yields the default both times,
            // one that is present but not readable as a number, marks the entry.
            const std::string key = CountKey(id);
            StoreAttr* attr = GetDataByStoreId(id);
            if (attr && store->HasKey(key) && store->GetInt(key, -1) == -1 && store->GetInt(key, 0) == 0)
                attr->MarkUnavailable(key + " holds no whole number");
        }
    // The technology list borrows pointers from storeAttrs, which owns the entries, so an entry
    // must not be removed there while it is still listed here. One TechDebris award is enough to
    // put an entry on the list.
    for (const auto& attr : storeAttrs) {
        if (!attr->available()) continue;
        const bool offersCore = std::any_of(
            attr->awards.begin(), attr->awards.end(),
            [](const StoreAward& a) { return ItemUtil::GetItemType(a.id) == ItemType::TechDebris; });
        if (offersCore) technolgyStoreDatas.push_back(attr.get());
    }
}

void StoreDataManage::Wire(engine::World& world) {
    (void)world;
    // Only the address is used, as the owner identity of the callback; being static, it stays the
    // same for every call of Wire.
    static const char kOwner = 0;
    DataManager::RegisterDayRefreshStep(DayRefreshStep::Store,
                                        Callback::Bind(&kOwner, "StoreDataManage.NextDayRefresh", [] {
                                            // The store is looked up when the step runs, not
                                            // captured here, so wiring does not depend on an
                                            // existing store object.
                                            if (StoreDataManage* store = Instance()) store->NextDayRefresh();
                                        }));
    if (DataManagerHooks* hooks = DataManager::Hooks()) {
        hooks->storeEntry = [](int storeId) -> IReward* {
            StoreDataManage* store = Instance();
            return store ? store->GetData(storeId) : nullptr;
        };
        hooks->isVip = [] {
            StoreDataManage* store = Instance();
            return store && store->GetIsVIP();
        };
    }
}

// The item router knows VIP by an item id, which is translated to store entry 38; any other id is
// taken as a store id unchanged.
StoreAttr* StoreDataManage::GetData(int id) const {
    return GetDataByStoreId(id == ItemId::kStoreVip ? kVipId : id);
}

StoreAttr* StoreDataManage::GetDataByStoreId(int id) const {
    for (const auto& attr : storeAttrs)
        if (attr->id == id) return attr.get();
    return nullptr;
}

bool StoreDataManage::GetIsVIP() const {
    const StoreAttr* vip = GetDataByStoreId(kVipId);
    return vip && vip->saveData.buyCount != 0;
}

bool StoreDataManage::GetIsMonthlyCard() const {
    return GetBuyCount(kMonthlyCardId) != 0;
}

// A missing counter, a missing store and an unreadable value all give 0, which callers take as not
// bought.
int StoreDataManage::GetBuyCount(int _storeId) const {
    const platform::KeyValueStore* store = Store();
    if (store == nullptr) return 0;
    const std::string key = CountKey(_storeId);
    const int count = store->GetInt(key, 0);
    // A value of another kind reads as the default both ways; say so once it is met.
    if (count == 0 && store->HasKey(key) && store->GetInt(key, -1) == -1)
        platform::LogError(key + " holds no whole number; read as 0");
    return count;
}

// Counter and time move together: the counter tells how many claims were made, the time decides in
// CanGetReward when the next one is due.
void StoreDataManage::SetBuyCountAndTimeByStoreId(int _storeId) {
    platform::KeyValueStore* store = Store();
    if (store == nullptr) return;
    store->SetInt(CountKey(_storeId), GetBuyCount(_storeId) + 1);
    if (TimeManager* clock = TimeManager::Instance())
        clock->SetTime(TimeKey(_storeId), Now());
    else
        store->SetString(TimeKey(_storeId), Now().ToString());
}

// True once a full 24 hours have passed since the stored time, regardless of the calendar date.
// Without a TimeManager the purchase time is taken as now, so nothing is due.
bool StoreDataManage::CanGetReward(int _storeId) const {
    const platform::DateTime now = Now();
    const TimeManager* clock = TimeManager::Instance();
    const platform::DateTime bought = clock ? clock->GetTime(TimeKey(_storeId), now) : now;
    // Whole days, rounded toward zero: 86399 seconds give 0 and the claim is refused, 86400 give 1
    // and it is allowed.
    const std::int64_t days = (now.TotalSeconds() - bought.TotalSeconds()) / 86400;
    platform::LogInfo("时间差" + std::to_string(days + 1) + "现在：" + now.ToString() + "购买时间：" +
                      bought.ToString());
    return days + 1 > 1;
}

// Makes at most one claim per call. The purchase itself leaves the counter at 1 and 29 later
// claims raise it to 30; the next call that finds a day elapsed pays nothing and clears the card.
// Days without a call are not made up, since each claim restarts the wait from now.
void StoreDataManage::GetMonthlyCardReward() {
    const int claims = GetBuyCount(kMonthlyCardId);
    if (claims == 0) return;
    StoreAttr* card = GetDataByStoreId(kMonthlyCardId);
    if (card == nullptr || !CanGetReward(kMonthlyCardId)) return;
    if (claims >= kMonthlyCardDays) {
        ReSetMonthlyCard();
        return;
    }
    SetBuyCountAndTimeByStoreId(kMonthlyCardId);
    AddPaid(StoreItemBuySuccess(*card));
    ShowRewardPop();
}

void StoreDataManage::ReSetMonthlyCard() {
    platform::LogInfo("重置月卡");
    if (StoreAttr* card = GetDataByStoreId(kMonthlyCardId)) card->ResetData();
    // The claim counter is the card's state: cleared, the card can be bought again, and the
    // renewal's purchase starts a fresh run with a full first day.
    if (platform::KeyValueStore* store = Store()) store->SetInt(CountKey(kMonthlyCardId), 0);
}

// Hands over one item and records it in the same step, so the returned lines hold nothing that was
// not collected. Without a DataManager neither happens. An empty icon falls back to the item's
// sprite name.
void StoreDataManage::PayOne(int id, int count, const std::string& icon, std::vector<PaidAward>& paid) {
    DataManager* items = DataManager::Instance();
    if (items == nullptr) return;
    items->CollectData(id, count);
    paid.push_back({id, count, icon.empty() ? items->GetItemSpName(id) : icon, 0});
}

// An unavailable entry pays nothing and returns an empty list, which adds nothing to the reward
// map.
std::vector<PaidAward> StoreDataManage::CollectAwards(const StoreAttr& attr, int multiplier) {
    std::vector<PaidAward> paid;
    if (!attr.available()) {
        platform::LogError("Store entry " + std::to_string(attr.id) + " is unavailable; nothing is paid");
        return paid;
    }
    DataManager* items = DataManager::Instance();
    for (const StoreAward& award : attr.awards) {
        const int count = award.count * multiplier;
        if (!IsPack(award.id)) {
            PayOne(award.id, count, award.icon, paid);
            continue;
        }
        const NumberOfItemDataManger* packs = NumberOfItemDataManger::Instance();
        const NumberOfItemData* pack = packs ? packs->GetItemById(award.id) : nullptr;
        BoxDataManager* boxes = BoxDataManager::Instance();
        if (pack == nullptr || boxes == nullptr || items == nullptr) continue;
        // The draw is random, so its result is both paid and recorded here; drawing again for the
        // pop-up would show other cards. These lines carry the card's quality, where plain items
        // carry 0.
        for (const auto& [card, k] : boxes->GetTowerCard(count, pack->awardId)) {
            items->CollectData(card->itemID, k);
            paid.push_back({card->itemID, k, items->GetItemSpName(card->itemID), card->quality});
        }
    }
    return paid;
}

std::vector<PaidAward> StoreDataManage::StoreItemBuySuccess(StoreAttr& attr) {
    if (attr.id != kMonthlyCardId) {
        std::vector<PaidAward> paid = CollectAwards(attr);
        if (IsDailyGiftBag(attr.id))
            for (const StoreAward& award : attr.awards) attr.GetReward(award.count);
        return paid;
    }
    std::vector<PaidAward> paid;
    if (!attr.available()) return paid;
    // Read from the counter, so a purchase must be paid before SetBuyCountAndTimeByStoreId raises
    // it. A daily claim already finds at least 1.
    const bool firstDay = GetBuyCount(kMonthlyCardId) == 0;
    platform::LogInfo(firstDay ? "月卡第一天" : "月卡每一天");
    // Later days pay half, rounded down: an award of 5 gives 2, and an award of 1 gives 0.
    for (const StoreAward& award : attr.awards)
        PayOne(award.id, firstDay ? award.count : award.count / 2, award.icon, paid);
    return paid;
}

// The first available money entry with this charge id is paid and the search stops, so of two
// entries sharing a charge id the later one in table order is not reached.
bool StoreDataManage::DeliverCharge(int chargeId) {
    for (const auto& entry : storeAttrs) {
        StoreAttr& attr = *entry;
        if (!attr.IsMoney() || attr.chargeID() != chargeId) continue;
        // Pays before the counter is raised below; the other way round a new monthly card would
        // get the halved daily amount instead of its first day.
        const std::vector<PaidAward> paid = StoreItemBuySuccess(attr);
        // The one-time pack, VIP and the monthly card keep their purchase under the store's keys.
        if (attr.id == kIncrediblePackId || attr.id == kVipId || attr.id == kMonthlyCardId)
            SetBuyCountAndTimeByStoreId(attr.id);
        AddPaid(paid);
        ShowRewardPop();
        return true;
    }
    platform::LogError("a missed order names charge id " + std::to_string(chargeId) +
                       ", which no store entry sells; nothing paid");
    return false;
}

bool StoreDataManage::GetDayGiftBag(int _storeId) const {
    const StoreAttr* attr = GetDataByStoreId(_storeId);
    const int count = attr ? attr->saveData.buyCount : 0;
    platform::LogDebug("_storeId===" + std::to_string(_storeId) + "BuyCount===" + std::to_string(count));
    return count != 0;
}

// Picks the answer by the kind of price: advertisement and box prices get the failed-watch
// message, coins and diamonds lead to a page offering more of that currency, the rest get the
// general failure message.
void StoreDataManage::BuyFail(const StoreAttr& storeData) {
    if (!storeData.available()) {
        ShowMessage("Purchase_Failed");
        return;
    }
    const CurrencyType price = storeData.PriceType();
    switch (price) {
        case CurrencyType::ADS:
        case CurrencyType::ADSBox:
        case CurrencyType::ClassicBox:
        case CurrencyType::SuperBox:
            ShowMessage("WATCH_FAILED");
            return;
        case CurrencyType::Coin:
        case CurrencyType::Diamond: {
            const bool gold = price == CurrencyType::Coin;
            const int position = storeData.cfg ? storeData.cfg->fillAdsId : 0;
            // The callback captures only the flag, by value, so it does not rely on the entry or
            // this call still being there when the answer comes. A ready advertisement opens the
            // free page, otherwise the paid alternative opens.
            KorvoSDK::checkIsScreenAdReady(position, [gold](bool ready) {
                if (gold)
                    ShowPage(ready ? "FreeGoldsPop" : "SuperGoldPop");
                else
                    ShowPage(ready ? "FreeDiamondsPop" : "SuperGemPop");
            });
            return;
        }
        default:
            ShowMessage("Purchase_Failed");
            return;
    }
}

// Each call draws the offers anew before listing them, so a caller that needs a stable set should
// keep the returned list.
std::vector<StoreAttr*> StoreDataManage::GetTechnologyData() {
    TechnologyDayRefresh();
    std::vector<StoreAttr*> chosen;
    for (StoreAttr* attr : technolgyStoreDatas)
        if (attr->saveData.isChoice) chosen.push_back(attr);
    return chosen;
}

// Clears and saves the choice on every technology entry first, so yesterday's picks do not add to
// the new ones, then draws up to four.
void StoreDataManage::TechnologyDayRefresh() {
    for (StoreAttr* attr : technolgyStoreDatas) {
        attr->saveData.isChoice = false;
        attr->Save();
    }
    if (technolgyStoreDatas.size() < static_cast<std::size_t>(kTechnologyOffers))
        platform::LogError("The store has " + std::to_string(technolgyStoreDatas.size()) +
                           " technology entries; it offers them all");
    // A copy, because the draw removes picked entries and the full list is needed for the next
    // refresh.
    std::vector<StoreAttr*> pool = technolgyStoreDatas;
    engine::World* world = CurrentWorld();
    for (int i = 0; i < kTechnologyOffers && !pool.empty(); ++i) {
        // Without a world the pick is index 0, which offers the first entries in table order.
        const int pick = world ? world->random().RandomInt(0, static_cast<int>(pool.size())) : 0;
        StoreAttr* attr = pool[static_cast<std::size_t>(pick)];
        attr->saveData.isChoice = true;
        attr->Save();
        // Removing the pick keeps one entry from being drawn twice; with three entries the loop
        // ends after three rounds on the empty pool.
        pool.erase(pool.begin() + pick);
    }
}

void StoreDataManage::NextDayRefresh() {
    for (const auto& attr : storeAttrs)
        if (!IsKeptOverDay(attr->id)) attr->ResetData();
    TechnologyDayRefresh();
}

bool StoreDataManage::CheckHasClick() const {
    const StoreAttr* teach = GetDataByStoreId(TEACH_SOTRE_ID);
    return teach && teach->saveData.buyCount > 0;
}

// Asks whether the teaching entry can still be bought, whereas CheckHasClick asks whether it has
// been bought at all. The remaining count may be negative, hence the comparison with zero.
bool StoreDataManage::CheckTeach() const {
    const StoreAttr* teach = GetDataByStoreId(TEACH_SOTRE_ID);
    return teach && teach->lastBuyCount() > 0;
}

// Values have the form count_quality. A new key is stored as given; for a known key the counts are
// summed and the first quality stays, so "5_2" followed by "3_1" becomes "8_2".
void StoreDataManage::AddRawardKeyValue(const std::string& _key, const std::string& _value) {
    auto it = showRewardDictionary.find(_key);
    if (it == showRewardDictionary.end()) {
        showRewardDictionary.emplace(_key, _value);
        return;
    }
    // Cuts at the first underscore; a value without one is all count and gets quality 0.
    const auto split = [](const std::string& v) {
        const std::size_t at = v.find('_');
        return std::pair{v.substr(0, at), at == std::string::npos ? std::string("0") : v.substr(at + 1)};
    };
    const auto [oldCount, oldQuality] = split(it->second);
    const auto [newCount, newQuality] = split(_value);
    // Text that does not start with a number, or one too large for long long, throws in stoll and
    // counts as 0, so the other count is still kept.
    const auto toInt = [](const std::string& s) {
        try {
            return std::stoll(s);
        } catch (...) {
            platform::LogError("Reward count \"" + s + "\" is not a number; read as 0");
            return 0LL;
        }
    };
    it->second = std::to_string(toInt(oldCount) + toInt(newCount)) + "_" + oldQuality;
}

bool StoreDataManage::CheckHaveRawardKey(std::string_view _key) const {
    return showRewardDictionary.find(_key) != showRewardDictionary.end();
}

// Lines with the same icon share one key, so their counts merge into a single pop-up line.
void StoreDataManage::AddPaid(const std::vector<PaidAward>& paid) {
    for (const PaidAward& line : paid)
        AddRawardKeyValue(line.icon, std::to_string(line.count) + "_" + std::to_string(line.quality));
}

void StoreDataManage::ShowRewardPop() const {
    if (showRewardDictionary.empty()) return;
    if (StoreHooks* hooks = StoreHooks::Current(); hooks && hooks->showRewardPop) hooks->showRewardPop();
}

}  // namespace game

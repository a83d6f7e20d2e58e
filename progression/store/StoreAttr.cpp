/*
 * Handles one store entry from its config row to the finished purchase. Load checks the row,
 * builds the awards, reads the saved buy count and registers for clock ticks; any problem found
 * makes the entry unavailable with a reason. Buy then picks the path for the price type: an ad,
 * real money or a game currency. Their answers arrive through callbacks, which share a flag so
 * that one purchase is answered once. The saved count and last purchase time drive the remaining
 * purchases and the cool-down.
 */
#include "progression/store/StoreAttr.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "foundation/TimeManager.h"
#include "foundation/config/ConfigMgr.h"
#include "foundation/save/PlayerSaveTool.h"
#include "foundation/save/RecorderKey.h"
#include "platform/Json.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/items/ItemUtil.h"
#include "progression/store/StoreHooks.h"
#include "services/SDKManager.h"

namespace game {

namespace {

// Accepts only a text that is a number from start to end: "12" gives 12, while "12a", " 5", an
// empty text and a value too large for int give nullopt.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

platform::DateTime Now() {
    engine::World* world = CurrentWorld();
    return world ? world->clock().Now() : platform::DateTime{};
}

// Whether any table knows the item an award names.
bool ItemKnown(const ConfigMgr& cfg, int id) {
    switch (ItemUtil::GetItemType(id)) {
        case ItemType::TechDebris:
            return cfg.FindTechnology(id) != nullptr;
        case ItemType::Tower:
            return cfg.FindTower(id) != nullptr;
        case ItemType::Currency:
            return cfg.FindCurrency(id) != nullptr;
        case ItemType::Skill:
            return cfg.FindSkill(id) != nullptr;
        case ItemType::Store:
            // The VIP item is listed under a different id in the store table, so the id is swapped
            // before the lookup.
            return cfg.FindStoreItem(id == ItemId::kStoreVip ? ItemId::kVipStoreEntry : id) != nullptr;
        case ItemType::TimeItem:
            // A time item may be listed under its id without the type part or under the full id;
            // either match is enough.
            return cfg.FindTimeItem(ItemUtil::GetIdExceptItemType(id)) != nullptr ||
                   cfg.FindTimeItem(id) != nullptr;
        case ItemType::ToolCard:
            return cfg.FindToolCard(id) != nullptr;
        case ItemType::NumberOfItems:
            return cfg.FindNumberOfItem(id) != nullptr;
        default:
            return false;
    }
}

void ShowBusy(bool on) {
    if (StoreHooks* hooks = StoreHooks::Current(); hooks && hooks->busy) hooks->busy(on);
}

}  // namespace

StoreAttr::StoreAttr(int _id) : id(_id) {
    if (ConfigMgr* config = ConfigMgr::Instance()) cfg = config->FindStoreItem(_id);
}

// Load registered a callback that points at this object, so it has to be removed before the object
// is gone.
StoreAttr::~StoreAttr() {
    engine::World* world = CurrentWorld();
    if (world == nullptr) return;
    if (TimeManager* clock = world->FindObjectOfType<TimeManager>(true))
        clock->RemoveAction(Callback::Of(this, &StoreAttr::TimeRefresh));
}

// Only the first reason is kept, and later calls change nothing. Save searches this text, so the
// reasons are more than log messages.
void StoreAttr::MarkUnavailable(std::string reason) {
    if (!unavailable_.empty()) return;
    platform::LogError("Store entry " + std::to_string(id) + " is unavailable: " + reason);
    unavailable_ = std::move(reason);
}

// The saved data must be loaded before GetCoolTime, which works from the last purchase time. An
// entry with a bad row still loads its record. Load should run once per entry, because CheckRow
// appends to awards without clearing it.
void StoreAttr::Load() {
    CheckRow();
    if (cfg && cfg->priceTypeValue)
        if (CurrencyDataManage* currencies = CurrencyDataManage::Instance())
            currencyData = currencies->GetData(*cfg->priceTypeValue);
    LoadSaveData();
    if (TimeManager* clock = TimeManager::Instance())
        clock->RegisterAction(Callback::Of(this, &StoreAttr::TimeRefresh));
    if (IsAds()) coolTime_ = GetCoolTime();
}

// Stops at the first problem, so awards may then hold only the pairs before the bad one. The
// currency check comes first because the money test at the end reads priceTypeValue.
void StoreAttr::CheckRow() {
    if (cfg == nullptr) {
        MarkUnavailable("no row in storeItems");
        return;
    }
    if (!cfg->priceTypeValue) {
        MarkUnavailable("price type \"" + cfg->priceType + "\" names no currency");
        return;
    }
    if (cfg->awardID.size() != cfg->awardCount.size()) {
        MarkUnavailable("awardID and awardCount differ in length");
        return;
    }
    const ConfigMgr* config = ConfigMgr::Instance();
    for (std::size_t i = 0; i < cfg->awardID.size(); ++i) {
        const std::optional<int> award = ParseInt(cfg->awardID[i]);
        const std::optional<int> count = ParseInt(cfg->awardCount[i]);
        if (!award || !count || *count < 0) {
            MarkUnavailable("award " + std::to_string(i) + " (\"" + cfg->awardID[i] + "\", \"" +
                            cfg->awardCount[i] + "\") is not a pair of numbers");
            return;
        }
        if (config && !ItemKnown(*config, *award)) {
            MarkUnavailable("award item " + std::to_string(*award) + " is in no table");
            return;
        }
        // Icons are optional: an award without one gets an empty name.
        StoreAward a{*award, *count, i < cfg->icons.size() ? cfg->icons[i] : std::string()};
        awards.push_back(std::move(a));
    }
    if (*cfg->priceTypeValue == CurrencyType::Money) {
        const SDKManager* services = SDKManager::Instance();
        // The door answers this text for a charge id the payment side has no product for.
        if (cfg->chargeID == 0 || (services && services->GetLocalPayPrice(cfg->chargeID) == "$ null"))
            MarkUnavailable("charge id " + std::to_string(cfg->chargeID) + " has no product");
    }
}

void StoreAttr::LoadSaveData() {
    const std::string key = PlayerSaveTool::KeyWithId(RecorderKey::STORE_DATA_KEY, id);
    const platform::KeyValueStore* store = PlayerSaveTool::Store();
    // No record simply means nothing has been saved for this entry, and saveData keeps its
    // defaults.
    if (store == nullptr || !store->HasKey(key)) return;
    // A damaged count must not read as "never bought": that would sell a one-time entry again.
    const std::string text = store->GetString(key);
    const std::optional<platform::Json> json = platform::ParseJson(text, nullptr);
    const bool countOk =
        json && json->is_object() && json->contains("buyCount") && (*json)["buyCount"].is_number_integer();
    if (!countOk) {
        // Save looks for the words "stored record" in this reason to protect the record, so
        // changing the wording here changes what Save does.
        MarkUnavailable("the stored record " + key + " has no whole-number buyCount");
        return;
    }
    saveData = PlayerSaveTool::LoadData<StoreSaveData>(RecorderKey::STORE_DATA_KEY, id);
}

CurrencyType StoreAttr::PriceType() const {
    return cfg && cfg->priceTypeValue ? *cfg->priceTypeValue : CurrencyType::Money;
}

// A limit of -1 means unlimited and answers 1, so tests for "none left" never trigger. With a
// limit of 3 and 1 bought the answer is 2.
int StoreAttr::lastBuyCount() const {
    if (canBuyCount() == -1) return 1;
    return canBuyCount() - saveData.buyCount;
}

// Real-money prices come from the payment service as text; other prices are the plain number from
// the row.
std::string StoreAttr::mPriceNum() const {
    if (PriceType() != CurrencyType::Money) return std::to_string(priceNum());
    const SDKManager* services = SDKManager::Instance();
    return services ? services->GetChargeIDPrice(chargeID()) : std::string();
}

// The flag is set before the callback runs, so an answer that arrives from inside the callback is
// already treated as a second one.
void StoreAttr::Answer(const std::shared_ptr<bool>& answered, const std::function<void(bool)>& callback,
                       bool ok) {
    if (*answered) {
        platform::LogWarning("Store entry " + std::to_string(id) +
                             ": a second answer for one purchase is ignored");
        return;
    }
    *answered = true;
    if (callback) callback(ok);
}

// Refusals come first and answer at once with false. The sold-out test skips real-money entries,
// and the cool-down applies only to ads. The money path does not raise buyCount itself; besides
// BuySuccess, GetReward is where the count goes up.
void StoreAttr::Buy(std::function<void(bool)> callback) {
    if (!available()) {
        platform::LogError("Store entry " + std::to_string(id) + " cannot be bought: " + unavailable_);
        if (callback) callback(false);
        return;
    }
    const CurrencyType price = PriceType();
    if (price != CurrencyType::Money && lastBuyCount() <= 0) {
        platform::LogWarning("Store entry " + std::to_string(id) + " is sold out today");
        if (callback) callback(false);
        return;
    }
    if (price == CurrencyType::ADS && coolTime_ > 0 && !IgnoresCoolDown()) {
        platform::LogWarning("Store entry " + std::to_string(id) + " cools down for " +
                             std::to_string(coolTime_) + " s more");
        if (callback) callback(false);
        return;
    }
    auto answered = std::make_shared<bool>(false);
    // The service may answer after this entry has been destroyed. The weak pointer lets each
    // callback notice that before it touches a member, so the expired test must stay its first
    // line.
    const std::weak_ptr<int> alive = alive_;
    if (price == CurrencyType::ADS) {
        SDKManager* services = SDKManager::Instance();
        if (services == nullptr) {
            if (callback) callback(false);
            return;
        }
        services->ShowADS(priceNum(), [this, alive, answered, callback](bool ok) {
            if (alive.expired()) return;
            // A repeated answer goes straight to Answer, which only logs it; otherwise BuySuccess
            // would count one purchase twice.
            if (*answered) return Answer(answered, callback, ok);
            if (ok) BuySuccess();
            // Must follow BuySuccess, which sets the purchase time that the cool-down is measured
            // from.
            coolTime_ = GetCoolTime();
            Answer(answered, callback, ok);
        });
        return;
    }
    if (price == CurrencyType::Money) {
        SDKManager* services = SDKManager::Instance();
        if (services == nullptr) {
            if (callback) callback(false);
            return;
        }
        ShowBusy(true);
        services->BuyByMoney(chargeID(), [this, alive, answered, callback](bool ok) {
            if (alive.expired()) return;
            // Only the first answer switches the busy display off, so a late repeat cannot hide
            // the one shown for another purchase.
            if (!*answered) ShowBusy(false);
            Answer(answered, callback, ok);
        });
        return;
    }
    CurrencyDataManage* currencies = CurrencyDataManage::Instance();
    if (currencies == nullptr) {
        if (callback) callback(false);
        return;
    }
    // The purchase is counted only after the currency reports that the price was taken.
    currencies->ReduceData(price, priceNum(), [this, alive, answered, callback](bool ok) {
        if (alive.expired()) return;
        if (*answered) return Answer(answered, callback, ok);
        if (ok) BuySuccess();
        Answer(answered, callback, ok);
    });
}

bool StoreAttr::IgnoresCoolDown() const {
    return id == 1 || id == 53 || id == 54;
}

void StoreAttr::BuySuccess() {
    saveData.buyCount += 1;
    saveData.lastBuyTime = Now().ToString();
    Save();
}

int StoreAttr::GetCoolTime() const {
    // With no purchase yet, the earliest possible date stands in for the last one, so that the
    // cool-down counts as long over.
    const std::string& last =
        saveData.lastBuyTime.empty() ? platform::DateTime::MinValue().ToString() : saveData.lastBuyTime;
    if (TimeManager* clock = TimeManager::Instance()) return clock->TimeCalculagraph(last, kAdsCoolDown);
    return 0;
}

void StoreAttr::TimeRefresh() {
    // Unlimited entries have a cool-down too; their countdown must run like the others.
    const bool canBuyMore = canBuyCount() == -1 || saveData.buyCount < canBuyCount();
    // Zero is a resting state: the countdown is not computed again until a purchase sets a new
    // coolTime_. Entries with no purchases left are skipped, as GetCoolTimeStr shows them the time
    // to the next day.
    if (!canBuyMore || coolTime_ == 0) return;
    coolTime_ = std::max(GetCoolTime(), 0);
}

std::string StoreAttr::GetCoolTimeStr() const {
    // A used-up limit takes priority over the ad cool-down, since waiting for the cool-down would
    // not make the entry available. Unlimited entries never come here because lastBuyCount answers
    // 1.
    if (lastBuyCount() <= 0) {
        const TimeManager* clock = TimeManager::Instance();
        return clock ? clock->GetNextDay() : std::string("00:00");
    }
    return TimeManager::SecondToTime(coolTime_, false);
}

// Clears the count but keeps lastBuyTime, so a running cool-down continues after the reset.
void StoreAttr::ResetData() {
    saveData.buyCount = 0;
    Save();
}

void StoreAttr::Save() const {
    // An unavailable entry keeps its damaged record for inspection rather than overwriting it.
    if (!available() && cfg != nullptr && unavailable_.find("stored record") != std::string::npos) return;
    PlayerSaveTool::SaveData(RecorderKey::STORE_DATA_KEY, id, saveData);
}

// Adds several purchases at once without checking the limit or setting lastBuyTime, so no
// cool-down starts from here.
void StoreAttr::GetReward(int _count) {
    if (!available()) {
        platform::LogError("Store entry " + std::to_string(id) + " is unavailable; " +
                           std::to_string(_count) + " purchases are not counted");
        return;
    }
    saveData.buyCount += _count;
    Save();
}

}  // namespace game

/*
 * Routes an item id to whatever receives it: the bits from 12 up give the type, and the type leads
 * to a manager, a world hook or a pack draw whose cards come back through CollectData. The same
 * class works out kill gold and pays it before announcing the death, mirrors the tutorial flags
 * into the key-value store and emits the day refresh steps. Hooks and signals live in slots of the
 * current world, so they can be filled before Awake runs the refresh.
 */
#include "progression/items/DataManager.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "foundation/TimeManager.h"
#include "foundation/config/ConfigMgr.h"
#include "foundation/save/RecorderKey.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/cards/SkillDataManage.h"
#include "progression/cards/ToolCardDataManage.h"
#include "progression/cards/TowerDataManage.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/items/ItemUtil.h"
#include "progression/items/NumberOfItemDataManger.h"
#include "progression/items/PlayerDataManage.h"
#include "progression/levels/CheckPointDataManager.h"
#include "progression/technology/TechnologyDataManage.h"

namespace game {

namespace {

constexpr int kSkillPowerPerKill = 10;

struct HookSlot {
    DataManagerHooks hooks;
};

std::string IdText(int id) {
    return std::to_string(id);
}

// Null outside a world. Reads of the tutorial flags then use their defaults, and the setters
// change only the member.
platform::KeyValueStore* Store() {
    engine::World* world = CurrentWorld();
    return world ? &world->store() : nullptr;
}

// The boss and normal multipliers of kill gold per level type.
std::pair<int, int> KillMultipliers(LEVEL_TYPE type) {
    switch (type) {
        case LEVEL_TYPE::Coin:
            return {30, 3};
        case LEVEL_TYPE::Normal:
            return {8, 1};
        default:
            return {1, 1};
    }
}

// A stored enumeration value that names no member is a data fault: logged, default used.
template <class E>
E ReadEnum(std::string_view key, E fallback) {
    platform::KeyValueStore* store = Store();
    if (store == nullptr) return fallback;
    const int stored = store->GetInt(key, static_cast<int>(fallback));
    const E value = static_cast<E>(stored);
    // The name check exists only for enumerations that satisfy NamedEnum; any other type would get
    // its stored number back unchecked.
    if constexpr (NamedEnum<E>) {
        if (EnumName(value).empty()) {
            platform::LogError(std::string(key) + " holds " + std::to_string(stored) +
                               ", which is no step; " + std::to_string(static_cast<int>(fallback)) +
                               " is used");
            return fallback;
        }
    }
    return value;
}

// For enumerations whose members run without gaps from 0 to `last`, so two comparisons are enough.
// With GameFailedTeach::Finish (4) as `last`, a stored 5 or -1 is logged and the fallback is
// returned.
template <class E>
E ReadRange(std::string_view key, E fallback, E last) {
    platform::KeyValueStore* store = Store();
    if (store == nullptr) return fallback;
    const int stored = store->GetInt(key, static_cast<int>(fallback));
    if (stored < 0 || stored > static_cast<int>(last)) {
        platform::LogError(std::string(key) + " holds " + std::to_string(stored) + ", outside 0 to " +
                           std::to_string(static_cast<int>(last)) + "; " +
                           std::to_string(static_cast<int>(fallback)) + " is used");
        return fallback;
    }
    return static_cast<E>(stored);
}

}  // namespace

DataManager::Events& DataManager::Signals(engine::World& world) {
    return world.Slot<Events>();
}

DataManagerHooks* DataManager::Hooks() {
    engine::World* world = CurrentWorld();
    return world ? &world->Slot<HookSlot>().hooks : nullptr;
}

void DataManager::RegisterDayRefreshStep(DayRefreshStep step, Callback callback) {
    // The cast to an unsigned type turns a negative step into a huge index, so the one upper bound
    // below refuses both ends.
    const auto index = static_cast<std::size_t>(step);
    DataManagerHooks* hooks = Hooks();
    // Non-null hooks also prove that there is a current world, which the dereference of
    // CurrentWorld() further down relies on.
    if (hooks == nullptr || index >= kDayRefreshStepCount) {
        platform::LogError("Day refresh step " + std::to_string(static_cast<int>(step)) +
                           " cannot be registered");
        return;
    }
    Signals(*CurrentWorld()).dayRefresh[index].Connect(std::move(callback));
}

// The refresh comes before the flags are loaded, so a refresh step that reads them from here finds
// the member defaults. Steps connected after this point miss the refresh made here.
void DataManager::Awake() {
    TimeManager* clock = TimeManager::Instance(world());
    if (clock && clock->CheckAndSetNextDay()) DayRefresh();
    LoadTeachFlags();
}

void DataManager::LoadTeachFlags() {
    CurStep = ReadEnum<TeachStep>(DataRecoderKey::Teach_Step_Key, TeachStep::FirstBuy);
    technolgyTeach =
        ReadRange(DataRecoderKey::Teachnology_Teach, TeachnolgyTeach::Doing, TeachnolgyTeach::Finish);
    gameFailedTeach =
        ReadRange(DataRecoderKey::Game_Failed_Teach, GameFailedTeach::idle, GameFailedTeach::Finish);
    platform::KeyValueStore* store = Store();
    // The store holds "lesson done" and the member holds "lesson still due", hence the inverted
    // test: 0 leaves the flag true, and the 1 written by SetBossTeachOver makes it false.
    IsBossTeach = store == nullptr || store->GetInt(DataRecoderKey::Is_Boss_Teach, 0) != 1;
}

ItemType DataManager::GetItemType(int id) {
    return ItemUtil::GetItemType(id);
}

IReward* DataManager::GetItemData(int _awardID) const {
    const int type = _awardID >> ItemId::kTypeShift;
    // The shift keeps the sign, so id -1 gives type -1; the range is tested before the number is
    // used as an ItemType. Gold, id 8192, gives type 2 and passes.
    if (type < 0 || type > static_cast<int>(ItemType::ToolCard)) return nullptr;
    switch (static_cast<ItemType>(type)) {
        case ItemType::TechDebris: {
            TechnologyDataManage* tech = TechnologyDataManage::Instance(world());
            return tech ? tech->GetStaticData(_awardID) : nullptr;
        }
        case ItemType::Tower: {
            TowerDataManage* towers = TowerDataManage::Instance(world());
            return towers ? towers->GetData(_awardID) : nullptr;
        }
        case ItemType::Currency: {
            CurrencyDataManage* currencies = CurrencyDataManage::Instance(world());
            return currencies ? currencies->GetData(_awardID) : nullptr;
        }
        case ItemType::Skill: {
            SkillDataManage* skills = SkillDataManage::Instance(world());
            return skills ? skills->GetData(_awardID) : nullptr;
        }
        case ItemType::Store: {
            DataManagerHooks* hooks = Hooks();
            if (hooks == nullptr || !hooks->storeEntry) {
                platform::LogError("No store is wired: store item " + IdText(_awardID) + " has no receiver");
                return nullptr;
            }
            // The bare entry number 38 shifts to type 0 and could not reach this case, so the VIP
            // entry is named by the alias 0x4000 and translated here. Other store ids go to the
            // hook whole, type bits included.
            return hooks->storeEntry(_awardID == ItemId::kStoreVip ? ItemId::kVipStoreEntry : _awardID);
        }
        case ItemType::ToolCard: {
            ToolCardDataManage* tools = ToolCardDataManage::Instance(world());
            return tools ? tools->GetData(_awardID) : nullptr;
        }
        default:
            return nullptr;
    }
}

const ItemData* DataManager::GetCfgItemData(int id) const {
    // Card packs (type 7) start at 0x7000 and already fall outside this limit, so they get no
    // record here and GetItemSpName returns an empty name for them.
    if (id < 0 || id > ItemId::kLastConfigured) return nullptr;
    ConfigMgr* cfg = ConfigMgr::Instance(world());
    if (cfg == nullptr) return nullptr;
    switch (ItemUtil::GetItemType(id)) {
        case ItemType::TechDebris:
            return cfg->FindTechnology(id);
        case ItemType::Tower:
            return cfg->FindTower(id);
        case ItemType::Currency:
            return cfg->FindCurrency(id);
        case ItemType::Skill:
            return cfg->FindSkill(id);
        case ItemType::Store:
            // The store table is keyed by the entries' own numbers; only the VIP id is an alias.
            return cfg->FindStoreItem(id == ItemId::kStoreVip ? ItemId::kVipStoreEntry : id);
        case ItemType::TimeItem: {
            // Boost records carry their type (1 to 3) as id; a table keyed by the full id works too.
            if (const TimeItemData* exact = cfg->FindTimeItem(id)) return exact;
            // Clearing the type bits turns 0x5002 into 2, the short key.
            return cfg->FindTimeItem(ItemUtil::GetIdExceptItemType(id));
        }
        case ItemType::ToolCard:
            return cfg->FindToolCard(id);
        default:
            return nullptr;
    }
}

std::string DataManager::GetItemSpName(int _awardID) const {
    const ItemData* data = GetCfgItemData(_awardID);
    return data ? data->icon : std::string();
}

// Boosts and card packs have no IReward and are paid through hooks; other types are resolved by
// GetItemData and paid with GetReward. The count is passed on unchecked and its meaning depends on
// the receiver: seconds for a boost, cards to draw for a pack, an amount for a currency.
void DataManager::CollectData(int _id, int _count) {
    switch (ItemUtil::GetItemType(_id)) {
        case ItemType::TimeItem:
            CollectTimeItem(_id, _count);
            return;
        case ItemType::NumberOfItems:
            CollectPack(_id, _count);
            return;
        default:
            break;
    }
    if (IReward* reward = GetItemData(_id)) {
        reward->GetReward(_count);
        return;
    }
    platform::LogError("CollectData: no receiver for item " + IdText(_id) + " (count " + IdText(_count) +
                       "); nothing is paid");
}

void DataManager::CollectTimeItem(int id, int count) {
    // Without its type bits a boost id is the TimeItemType itself, so 0x5001 gives 1. The cast
    // accepts any number; an unknown boost is noticed by the hook's false answer below.
    const auto type = static_cast<TimeItemType>(ItemUtil::GetIdExceptItemType(id));
    DataManagerHooks* hooks = Hooks();
    if (hooks == nullptr || !hooks->timeItemReward) {
        platform::LogError("CollectData: no boost manager is wired; boost item " + IdText(id) +
                           " is not paid");
        return;
    }
    if (!hooks->timeItemReward(type, count))
        platform::LogError("CollectData: boost item " + IdText(id) + " names no boost; nothing is paid");
}

// The pack record supplies the quality (awardId), the hook draws the cards, and each drawn pair is
// paid as a reward of its own. Record and hook are both checked before the draw, so a failure
// there pays nothing at all.
void DataManager::CollectPack(int id, int count) {
    const NumberOfItemDataManger* packs = NumberOfItemDataManger::Instance(world());
    const NumberOfItemData* pack = packs ? packs->GetItemById(id) : nullptr;
    if (pack == nullptr) {
        platform::LogError("CollectData: card pack " + IdText(id) + " is not in the table; nothing is paid");
        return;
    }
    DataManagerHooks* hooks = Hooks();
    if (hooks == nullptr || !hooks->towerCardDraw) {
        platform::LogError("CollectData: no box manager is wired; card pack " + IdText(id) + " is not paid");
        return;
    }
    for (const auto& [card, k] : hooks->towerCardDraw(count, pack->awardId)) {
        // Letting only tower cards through also ends the recursion, since a drawn pack id would
        // lead CollectData back into this method. A wrong item is skipped and the rest of the draw
        // is still paid.
        if (ItemUtil::GetItemType(card) != ItemType::Tower) {
            platform::LogError("Card pack " + IdText(id) + " drew item " + IdText(card) +
                               ", which is no tower card");
            continue;
        }
        CollectData(card, k);
    }
}

// An unset hook counts as no VIP, and the test also avoids calling an empty std::function, which
// would throw.
bool DataManager::IsVip() const {
    DataManagerHooks* hooks = Hooks();
    return hooks && hooks->isVip && hooks->isVip();
}

int DataManager::GetKillGold(bool isBoss) const {
    const CheckPointDataManager* checkpoints = CheckPointDataManager::Instance(world());
    if (checkpoints == nullptr) return 0;
    const auto [bossMul, normalMul] = KillMultipliers(checkpoints->GetNowLevelTpye());
    const float level = static_cast<float>(checkpoints->CurLevel);
    int gold = 0;
    if (isBoss) {
        // The half level is rounded up before it is multiplied, so boss gold moves in steps of
        // bossMul: in a Coin level, levels 7 and 8 both give 30 * 4 = 120.
        const float half = level * 0.5f;
        gold = bossMul * static_cast<int>(std::ceil(half));
    } else {
        // Here the rounding comes last: level 7 gives 7 * 0.2 * 3 = 4.2, paid as 5, in a Coin
        // level, and 1.4, paid as 2, in a Normal one.
        const float share = level * 0.2f * static_cast<float>(normalMul);
        gold = static_cast<int>(std::ceil(share));
    }
    const PlayerDataManage* player = PlayerDataManage::Instance(world());
    // The two doublings stack and follow the rounding, so 5 gold becomes 10 with either the boost
    // or VIP and 20 with both.
    if (player && player->IsDoubleReward()) gold <<= 1;
    if (IsVip()) gold <<= 1;
    return gold;
}

// Skill power and gold are handed out before the signal, so listeners that look at the coin
// balance find the kill already included.
void DataManager::EnemyDie(EnemyType _enemyType, bool isBoss, engine::Vec3 position) {
    EnemyDeath death;
    death.enemyType = _enemyType;
    death.isBoss = isBoss;
    death.position = position;
    // The amount is computed once and kept in the event, so what is paid and what listeners are
    // told cannot differ.
    death.gold = GetKillGold(isBoss);
    const CheckPointDataManager* checkpoints = CheckPointDataManager::Instance(world());
    const auto [bossMul, normalMul] =
        KillMultipliers(checkpoints ? checkpoints->GetNowLevelTpye() : LEVEL_TYPE::Normal);
    // The icon count is the bare multiplier, independent of level, boost and VIP: a boss in a
    // Normal level sends 8 icons whatever it pays.
    death.coinIcons = isBoss ? bossMul : normalMul;

    if (SkillDataManage* skills = SkillDataManage::Instance(world())) skills->AddPower(kSkillPowerPerKill);
    if (CurrencyDataManage* currencies = CurrencyDataManage::Instance(world()))
        if (CurrencyAttr* gold = currencies->GetData(CurrencyType::Coin)) gold->GetReward(death.gold);
    if (engine::World* world = CurrentWorld()) Signals(*world).enemyDie.Emit(death);
}

// The price starts at 2 and rises by 2 for every five passed levels: PassLevel 4 gives 2, 5 gives
// 4 and 12 gives 6. Without a checkpoint manager PassLevel counts as 1, so the price is 2.
int DataManager::GetBuyTowerGold() const {
    const CheckPointDataManager* checkpoints = CheckPointDataManager::Instance(world());
    const float passLevel = checkpoints ? static_cast<float>(checkpoints->PassLevel) : 1.0f;
    return static_cast<int>(std::floor(passLevel / 5.0f)) * 2 + 2;
}

// Pays back half of the current price, not of what the tower cost when bought: at PassLevel 12
// that is 3 of 6. The price is an even number, so the halving loses nothing.
void DataManager::SellTower() {
    if (CurrencyDataManage* currencies = CurrencyDataManage::Instance(world()))
        if (CurrencyAttr* gold = currencies->GetData(CurrencyType::Coin))
            gold->GetReward(GetBuyTowerGold() / 2);
}

void DataManager::MergeTowerCall(int _level) {
    if (engine::World* world = CurrentWorld()) Signals(*world).mergeTower.Emit(_level);
}

// The enumeration's number is what gets stored and what ReadEnum turns back into a step, so
// renumbering TeachStep would change the meaning of existing saves.
void DataManager::SetTeach(TeachStep step) {
    platform::LogInfo("Teach_Step_Key :" + std::string(EnumName(step)));
    CurStep = step;
    if (platform::KeyValueStore* store = Store())
        store->SetInt(DataRecoderKey::Teach_Step_Key, static_cast<int>(step));
}

void DataManager::SetBossTeachOver() {
    IsBossTeach = false;
    if (platform::KeyValueStore* store = Store()) store->SetInt(DataRecoderKey::Is_Boss_Teach, 1);
}

void DataManager::SeTechnolgyTeach(TeachnolgyTeach teach) {
    technolgyTeach = teach;
    if (platform::KeyValueStore* store = Store())
        store->SetInt(DataRecoderKey::Teachnology_Teach, static_cast<int>(teach));
}

// Any order of steps is accepted. The stored number must stay within 0 to Finish, or ReadRange
// drops it at the next load.
void DataManager::SetGameFailedTeach(GameFailedTeach teach) {
    gameFailedTeach = teach;
    if (platform::KeyValueStore* store = Store())
        store->SetInt(DataRecoderKey::Game_Failed_Teach, static_cast<int>(teach));
}

// The array index is the DayRefreshStep value, so the enumeration's numbering sets the running
// order. The day is checked in Awake and not here; calling this directly runs the steps again.
void DataManager::DayRefresh() {
    engine::World* world = CurrentWorld();
    if (world == nullptr) return;
    for (const engine::Signal<void()>& step : Signals(*world).dayRefresh) step.Emit();
}

void RegisterDataManagerComponents(engine::ComponentRegistry& registry) {
    registry.Register<DataManager>(std::string(DataManager::kTypeName));
}

}  // namespace game

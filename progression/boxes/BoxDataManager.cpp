/*
 * Opens boxes: it draws tower cards and cores for a box kind, turns them into lines and pays those
 * through DataManager. The constructor joins the config tables with the saved counters into one
 * BoxCardGameData per kind, and the box draws look their kind up there and share the world's
 * random source. Tower cards travel as class and quality pairs until ToRecords maps them to table
 * records. The returned records are pointers into ConfigMgr's tables, so those must outlive the
 * manager and its lists.
 */
#include "progression/boxes/BoxDataManager.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "foundation/config/ConfigMgr.h"
#include "foundation/save/TypeUtil.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "progression/items/DataManager.h"
#include "progression/items/ItemUtil.h"
#include "progression/levels/CheckPointDataManager.h"

namespace game {

namespace {

// Null while there is no current world; each caller then returns an empty list or 0.
platform::Random* SharedRandom() {
    engine::World* world = CurrentWorld();
    return world ? &world->random() : nullptr;
}

std::string KindName(BoxType type) {
    const std::string_view name = EnumName(type);
    return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

}  // namespace

// The order matters: the limits are read through FindCard, which needs cardList_ filled, and the
// counters load under the key set just before. Without a config the kind list stays empty and
// GetBoxCardData returns null for each kind.
BoxDataManager::BoxDataManager() {
    ConfigMgr* cfg = ConfigMgr::Instance();
    if (cfg == nullptr) return;
    cfg->Load();
    for (const auto& [key, box] : cfg->boxes.mDataMap) cardList_[box.itemID] = &box;
    for (int c = 0; c < 4; ++c) {
        for (int q = 0; q < 4; ++q) {
            const BoxData* card = FindCard(CardId(c, q));
            // A card with no record or no level gets limit 0, so it counts as open from level 1.
            levelLimit_[c][q] = card && !card->levelLimited.empty() ? card->levelLimited[0] : 0;
        }
    }

    boxCardDataList_.resize(6);
    std::array<bool, 6> seen{};
    for (const BoxCardData& record : cfg->boxCards.mDataList) {
        if (!record.boxTypeValue) continue;  // the loader logged the name
        const int index = static_cast<int>(*record.boxTypeValue);
        // The first record of a kind wins; a later one must not overwrite it.
        if (index < 0 || index >= 6 || seen[static_cast<std::size_t>(index)]) {
            platform::LogError("boxCards: a second or unknown record for box kind " + record.boxType +
                               " is ignored");
            continue;
        }
        seen[static_cast<std::size_t>(index)] = true;
        boxCardDataList_[static_cast<std::size_t>(index)] =
            TypeUtil::CopyFromParent<BoxCardData, BoxCardGameData>(record);
    }
    for (int index = 0; index < 6; ++index) {
        BoxCardGameData& box = boxCardDataList_[static_cast<std::size_t>(index)];
        box.type = static_cast<BoxType>(index);
        if (!seen[static_cast<std::size_t>(index)])
            platform::LogError("boxCards has no record for box kind " + KindName(box.type) +
                               "; it draws nothing");
        const BoxKeyResult key = BoxRecorderKey(box.type);
        box.recorderKey = std::string(key.key);
        box.ParseLimits();
        BoxCounterResult counters = LoadBoxCounters(box.recorderKey);
        if (!counters.ok()) {
            // A damaged record costs only the balancing history of that kind.
            platform::LogError(counters.error + "; the box starts with fresh counters");
        }
        box.data = counters.data;
    }
}

void BoxDataManager::Wire(engine::World& world) {
    (void)world;
    DataManagerHooks* hooks = DataManager::Hooks();
    if (hooks == nullptr) return;
    // Captures nothing and looks the manager up at each call, so the hook can be registered before
    // the manager exists. It hands out item ids instead of record pointers.
    hooks->towerCardDraw = [](int count, int quality) {
        std::vector<std::pair<int, int>> cards;
        if (BoxDataManager* boxes = BoxDataManager::Instance())
            for (const auto& [card, n] : boxes->GetTowerCard(count, quality))
                cards.emplace_back(card->itemID, n);
        return cards;
    };
}

const BoxData* BoxDataManager::FindCard(int itemId) const {
    auto it = cardList_.find(itemId);
    return it == cardList_.end() ? nullptr : it->second;
}

BoxCardGameData* BoxDataManager::GetBoxCardData(BoxType type) {
    const int index = static_cast<int>(type);
    // Checks the list's size and not the enum's range, because the list is empty when the
    // constructor found no config.
    if (index < 0 || index >= static_cast<int>(boxCardDataList_.size())) {
        platform::LogError(BoxRecorderKey(type).error);
        return nullptr;
    }
    return &boxCardDataList_[static_cast<std::size_t>(index)];
}

bool BoxDataManager::IsVip() const {
    DataManagerHooks* hooks = DataManager::Hooks();
    return hooks && hooks->isVip && hooks->isVip();
}

int BoxDataManager::CurrentLevel() {
    const CheckPointDataManager* checkpoints = CheckPointDataManager::Instance();
    return checkpoints ? checkpoints->CurLevel : 1;
}

// A card missing from the table is dropped with its count, so the result can hold fewer cards than
// the draw.
BoxDrawList BoxDataManager::ToRecords(const CardDraw& draw) const {
    BoxDrawList out;
    for (const auto& [key, count] : draw.entries()) {
        const int id = CardId(key.classify, key.quality);
        const BoxData* card = FindCard(id);
        if (card == nullptr) {
            platform::LogError("Box draw: card " + std::to_string(id) + " is not in the box table; skipped");
            continue;
        }
        out.emplace_back(card, count);
    }
    return out;
}

BoxDrawList BoxDataManager::GetBoxTowerCardData(int _curMaxlevel, BoxType _type, bool _save) {
    BoxCardGameData* box = GetBoxCardData(_type);
    platform::Random* random = SharedRandom();
    if (box == nullptr || random == nullptr) return {};
    const CardDraw draw = box->GetCard(_curMaxlevel, IsVip(), levelLimit_, *random);
    // Records the raw draw, so cards that ToRecords drops still count. Without _save the next draw
    // is weighed as if this one had not happened.
    if (_save) box->Record(draw);
    return ToRecords(draw);
}

BoxDrawList BoxDataManager::GetBoxExtraOne(int _curMaxlevel, BoxType _type, bool _save) {
    BoxCardGameData* box = GetBoxCardData(_type);
    platform::Random* random = SharedRandom();
    if (box == nullptr || random == nullptr) return {};
    const CardDraw draw = box->GroupDraw(_curMaxlevel, 1, 1, levelLimit_, *random);
    if (_save) box->Record(draw);
    return ToRecords(draw);
}

BoxDrawList BoxDataManager::GetBoxTechCardData(int _curMaxlevel, BoxType _type) {
    BoxCardGameData* box = GetBoxCardData(_type);
    platform::Random* random = SharedRandom();
    if (box == nullptr || random == nullptr) return {};
    if (box->techMinMax.size() < 2) {
        platform::LogError(box->recorderKey + ": techMinMax needs two numbers; no cores");
        return {};
    }
    return GetRandomTechCard(random->RandomInt(box->techMinMax[0], box->techMinMax[1]), _curMaxlevel);
}

// Picks with replacement from the cores whose first level is reached, merging repeats by record
// address: three picks from two cores may give counts 2 and 1. A core without a level is never a
// candidate.
BoxDrawList BoxDataManager::GetRandomTechCard(int _count, int _curLevel) {
    platform::Random* random = SharedRandom();
    ConfigMgr* cfg = ConfigMgr::Instance();
    if (_count <= 0 || random == nullptr || cfg == nullptr) return {};
    std::vector<const BoxData*> candidates;
    for (const auto& [key, core] : cfg->boxTeches.mDataMap)
        if (!core.levelLimited.empty() && core.levelLimited[0] <= _curLevel) candidates.push_back(&core);
    if (candidates.empty()) return {};
    BoxDrawList out;
    for (int i = 0; i < _count; ++i) {
        const BoxData* pick =
            candidates[static_cast<std::size_t>(random->RandomInt(0, static_cast<int>(candidates.size())))];
        auto it = std::find_if(out.begin(), out.end(), [pick](const auto& e) { return e.first == pick; });
        if (it == out.end())
            out.emplace_back(pick, 1);
        else
            ++it->second;
    }
    return out;
}

// Leaves the counters alone, so these packs do not shift the balance of a box kind.
BoxDrawList BoxDataManager::GetTowerCard(int _count, int _quality) {
    platform::Random* random = SharedRandom();
    if (random == nullptr) return {};
    if (_quality < 0 || _quality > 3) {
        platform::LogError("GetTowerCard: quality " + std::to_string(_quality) + " is not 0 to 3; no cards");
        return {};
    }
    CardDraw draw;
    for (int i = 0; i < std::max(_count, 1); ++i) draw.Add({random->RandomInt(0, 4), _quality}, 1);
    return ToRecords(draw);
}

void BoxDataManager::CheckBoxData(int _completeLevel) {
    const CheckPointDataManager* checkpoints = CheckPointDataManager::Instance();
    const int passed = checkpoints ? checkpoints->PassLevel : 1;
    if (_completeLevel < passed) return;
    for (BoxCardGameData& box : boxCardDataList_) {
        bool opensQuality = false;
        for (int q = 0; q < 4; ++q)
            opensQuality = opensQuality || (box.Rate(q) != 0 && _completeLevel == levelLimit_[0][q]);
        if (opensQuality) box.Clear();
    }
}

bool BoxDataManager::CheckIsTower(const BoxData& data) {
    return ItemUtil::GetItemType(data.itemID) == ItemType::Tower;
}

int BoxDataManager::PartCoinCount(BoxType type) {
    platform::Random* random = SharedRandom();
    // Comes before the switch, so without a random source the fixed kinds return 0 too.
    if (random == nullptr) return 0;
    switch (type) {
        case BoxType::ADS:
        case BoxType::Normal:
            // The upper bound is exclusive, so this pays 500 to 800.
            return random->RandomInt(500, 801);
        case BoxType::Super:
            return random->RandomInt(700, 1200);
        case BoxType::Chapter:
        case BoxType::CardLevel:
            return 3000;
        case BoxType::Boss:
            return random->RandomInt(1350, 1500);
    }
    return 0;
}

// Draws first and pays last: the level is read once for both draws, and the lines are complete
// before the first CollectData call. An unknown kind returns before anything is drawn or paid.
std::vector<BoxPageData> BoxDataManager::OpenBox(BoxType type) {
    if (GetBoxCardData(type) == nullptr) return {};
    const int level = CurrentLevel();
    std::vector<BoxPageData> lines;
    lines.push_back({kPartCoinId, PartCoinCount(type), 0});
    lines.push_back({kLevelUpToolId, 1, 0});
    for (const auto& [card, count] : GetBoxTowerCardData(level, type, true))
        lines.push_back({card->itemID, count, card->quality});
    for (const auto& [core, count] : GetBoxTechCardData(level, type))
        lines.push_back({core->itemID, count, core->quality});
    if (DataManager* items = DataManager::Instance())
        for (const BoxPageData& line : lines) items->CollectData(line.itemid, line.itemCount);
    return lines;
}

// Pays one card per line whatever the drawn count. The count can be above 1, since GroupDraw trims
// no lower than the group's min: with limits 2_5 the single group ends at 2.
std::vector<BoxPageData> BoxDataManager::OpenExtraOne(BoxType type) {
    std::vector<BoxPageData> lines;
    for (const auto& [card, count] : GetBoxExtraOne(CurrentLevel(), type, true))
        lines.push_back({card->itemID, 1, card->quality});
    if (DataManager* items = DataManager::Instance())
        for (const BoxPageData& line : lines) items->CollectData(line.itemid, 1);
    return lines;
}

}  // namespace game

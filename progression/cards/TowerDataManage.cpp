/*
 * Loads the tower cards, settles which are equipped and turns that into the type and level of the
 * next bought tower. The cards' equipped flags are the shared state: the lookups read them afresh
 * on each call, and SetAttack clears those of rivals. A purchase collects the equipped types, has
 * TowerDraw weigh them against the board and picks one with a single roll. The tutorial checks
 * look at the first card in table order only.
 */
#include "progression/cards/TowerDataManage.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "foundation/config/ConfigMgr.h"
#include "foundation/save/PlayerSaveTool.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "progression/cards/ToolCardDataManage.h"

namespace game {

namespace {

// The tutorial step as the data manager persists it (it writes every change at once).
constexpr std::string_view kTeachStepKey = "Teach_Step_Key";

}  // namespace

TowerDataManage::TowerDataManage() {
    if (const ConfigMgr* cfg = ConfigMgr::Instance()) {
        for (const auto& [key, record] : cfg->towers.mDataMap) {
            auto& card = towerAttrs_.emplace_back(std::make_unique<TowerAttr>(*this, record.id, record));
            card->Load();
        }
    }
    // Needs every card loaded, and runs before the first-run setup equips anything.
    KeepOneEquippedPerClass();

    if (PlayerSaveTool::LoadInitFirst(kSaveKey)) {
        if (towerAttrs_.empty()) {
            platform::LogError("The tower table is empty; no first card is unlocked");
        } else {
            TowerAttr& first = *towerAttrs_.front();
            first.Unlock();
            // Unlock equips only when the class has no equipped card and returns early on an
            // unlocked card; this call equips the first card in either case and unequips its
            // rivals.
            first.SetAttack(true);
            first.Save();
            // Marked only after the card is set up, so an empty table leaves the first run
            // unmarked.
            PlayerSaveTool::SaveInitFirst(kSaveKey);
        }
    }

    if (platform::KeyValueStore* store = PlayerSaveTool::Store()) {
        if (!store->HasKey(kChapterTowerLevelKey)) store->SetInt(kChapterTowerLevelKey, 1);
        ChapterTowerLevel = store->GetInt(kChapterTowerLevelKey, 1);
        if (ChapterTowerLevel < 1) {
            platform::LogError("Stored chapter tower level " + std::to_string(ChapterTowerLevel) +
                               " is below 1");
            ChapterTowerLevel = 1;
        }
    }
}

// The first equipped card in table order keeps its place. If two cards of class 2 are stored as
// equipped, the earlier sets seen[2] and the later is logged, unequipped and saved. Classes
// outside 0 to 3 are left alone.
void TowerDataManage::KeepOneEquippedPerClass() {
    std::array<bool, kClassCount> seen{};
    for (auto& card : towerAttrs_) {
        if (!card->saveData.isAttack) continue;
        const int c = static_cast<int>(card->Classify());
        if (c < 0 || c >= kClassCount) continue;
        if (!seen[static_cast<std::size_t>(c)]) {
            seen[static_cast<std::size_t>(c)] = true;
            continue;
        }
        platform::LogError("Tower card " + std::to_string(card->id) +
                           " was a second equipped card of its class");
        card->saveData.isAttack = false;
        card->Save();
    }
}

TowerAttr* TowerDataManage::GetData(int id) const {
    for (const auto& card : towerAttrs_)
        if (card->id == id) return card.get();
    return nullptr;
}

int TowerDataManage::GetTowerStar(TOWER_TYPE tType) const {
    // A locked card of the type answers 0; the 1 below is for a type without a card.
    for (const auto& card : towerAttrs_)
        if (card->TowerType() == tType) return card->saveData.star;
    return 1;
}

int TowerDataManage::GetTowerLevel() const {
    const ToolCardDataManage* tools = ToolCardDataManage::Instance();
    const ToolCardAttr* levelTool = tools ? tools->GetData(ToolCardType::LevelUpTool) : nullptr;
    return levelTool ? levelTool->Level() : 1;
}

std::array<TOWER_TYPE, TowerDataManage::kClassCount> TowerDataManage::GetAttackTower() const {
    std::array<TOWER_TYPE, kClassCount> types;
    types.fill(TOWER_TYPE::None);
    for (const auto& card : towerAttrs_) {
        const int c = static_cast<int>(card->Classify());
        if (!card->saveData.isAttack || c < 0 || c >= kClassCount) continue;
        // An equipped card without a tower type leaves the entry at None, so a later card of the
        // class can still fill it.
        if (types[static_cast<std::size_t>(c)] == TOWER_TYPE::None)
            types[static_cast<std::size_t>(c)] = card->TowerType();
    }
    return types;
}

std::vector<TOWER_TYPE> TowerDataManage::EquippedTypes() const {
    std::vector<TOWER_TYPE> equipped;
    for (const auto& card : towerAttrs_)
        if (card->saveData.isAttack && card->TowerType() != TOWER_TYPE::None &&
            std::find(equipped.begin(), equipped.end(), card->TowerType()) == equipped.end())
            equipped.push_back(card->TowerType());
    return equipped;
}

TOWER_TYPE TowerDataManage::GetRandomTower(const TowerDrawBoard& board) const {
    const std::vector<TOWER_TYPE> equipped = EquippedTypes();
    if (equipped.empty()) return kFallbackTower;
    const std::vector<double> weights = TowerDraw::Weights(equipped, GetTowerLevel(), board);
    engine::World* world = CurrentWorld();
    // Without a world the roll is 0, which takes the first type with a positive weight. With two
    // types and no board each weighs 0.5, so 0.3 takes the first and 0.7 the second.
    const float roll = world ? world->random().RandomFloat(0.0f, 1.0f) : 0.0f;
    return TowerDraw::Pick(equipped, weights, roll);
}

void TowerDataManage::SetAttack(const TowerAttr& card) {
    for (auto& other : towerAttrs_) {
        // Cards sharing the given card's type stay as they are; only other types of its class lose
        // their place. Each one unequipped saves itself.
        if (other.get() == &card || other->Classify() != card.Classify() ||
            other->TowerType() == card.TowerType())
            continue;
        if (other->saveData.isAttack) other->SetAttack(false);
    }
}

void TowerDataManage::SaveChapterTowerLevel() {
    // A snapshot: later upgrades of the level-up tool change GetTowerLevel but not this value
    // until the next call. It is updated even when there is no store to write to.
    ChapterTowerLevel = GetTowerLevel();
    if (platform::KeyValueStore* store = PlayerSaveTool::Store())
        store->SetInt(kChapterTowerLevelKey, ChapterTowerLevel);
}

bool TowerDataManage::CheckCanTeachTower() const {
    if (towerAttrs_.empty() || !towerAttrs_.front()->CheckCanUpgrade()) return false;
    const platform::KeyValueStore* store = PlayerSaveTool::Store();
    // A step never stored reads as 0, and without a store the answer is false.
    return store && store->GetInt(kTeachStepKey, 0) == ToInt(TeachStep::TowerUp);
}

bool TowerDataManage::HasUpgrade() const {
    // Unlock gives star 1, so anything above it means the first card has risen since.
    return !towerAttrs_.empty() && towerAttrs_.front()->saveData.star > 1;
}

}  // namespace game

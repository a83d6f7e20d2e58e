/*
 * Fills a page with tower card cells, four to a row beneath two tool cards, and carries card
 * changes over to the towers on the board. DOInit creates the cells once; until then OnEnable does
 * nothing, and afterwards Refresh walks the same cells. OnPageShown has to run before ChangeTower,
 * because it takes the snapshot of equipped types that ChangeTower compares with the current ones.
 * ChangeTower ends in RefreshBoardTowers, which brings levels, stars and attributes up to date.
 */
#include "ui/cards/TowerPage.h"

#include <optional>

#include "battle/board/Platform.h"
#include "battle/board/PlatformMgr.h"
#include "battle/towers/Tower.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/Language.h"
#include "platform/Json.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/cards/ToolCardDataManage.h"
#include "progression/cards/TowerDataManage.h"
#include "progression/items/DataManager.h"
#include "services/SDKManager.h"
#include "services/VideoADSType.h"
#include "ui/cards/CardItem.h"
#include "ui/guide/LevelToolLesson.h"

namespace game {

namespace {

// A stored card record that is not a JSON object cannot be trusted to say what the player owns.
bool StoredCardDamaged(engine::World& world, int id) {
    const std::string key = std::string(TowerDataManage::kSaveKey) + std::to_string(id);
    platform::KeyValueStore& store = world.store();
    // No record at all is not damage, and such a card is still listed. Only a record that exists
    // but does not parse, or parses to something other than an object, counts.
    if (!store.HasKey(key)) return false;
    const std::optional<platform::Json> json = platform::ParseJson(store.GetString(key, ""));
    return !json || !json->is_object();
}

}  // namespace

void TowerPage::DOInit() {
    // A second run would add the cells again, so the flag stops it.
    if (inited_) return;
    inited_ = true;
    if (const ToolCardDataManage* tools = ToolCardDataManage::Instance(world())) {
        if (ToolCardAttr* tool = tools->GetData(ToolCardType::LevelUpTool); tool && levelCard)
            levelCard->InitData(*tool);
        if (ToolCardAttr* tool = tools->GetData(ToolCardType::SlotPosTool); tool && posCard)
            posCard->InitData(*tool);
    }
    if (!titleList.empty() && titleList[0]) titleList[0]->SetTransText("ToolCard");
    // Title 0 belongs to the tool cards, so the class titles are shifted by one: titleList[1]
    // takes the key of enum value 0, titleList[2] that of value 1.
    for (std::size_t j = 1; j < titleList.size(); ++j)
        if (titleList[j])
            titleList[j]->SetTransText("TOWER_CLASSIFY_" +
                                       std::string(EnumName(static_cast<TOWER_CLASSIFY>(j - 1))));
    const TowerDataManage* cards = TowerDataManage::Instance(world());
    if (cards == nullptr) return;
    const auto& all = cards->TowerAttrs();
    for (std::size_t k = 0; k < all.size(); ++k) {
        TowerAttr& card = *all[k];
        // A card whose type the game does not know cannot be bought or shown; its place stays empty.
        if (card.TowerType() == TOWER_TYPE::None) {
            platform::LogError("Tower card " + std::to_string(card.id) +
                               " names no known tower type; not listed");
            continue;
        }
        if (StoredCardDamaged(world(), card.id)) {
            platform::LogError("Tower card " + std::to_string(card.id) +
                               ": its stored record is damaged; not listed");
            continue;
        }
        // The place comes from the card's index in the full list, not from the number of cells
        // made, so a skipped card leaves a gap instead of shifting the rest. Index 6 gives row 1,
        // column 2. A card whose row has no container is passed over without a log.
        const std::size_t row = k / kColumns;
        if (row >= towerCardTran.size() || towerCardTran[row] == nullptr) continue;
        engine::GameObject* go = world().resources().Instantiate(towerPre, &towerCardTran[row]->transform());
        TowerCardItem* cell = go ? go->GetComponent<TowerCardItem>() : nullptr;
        if (cell == nullptr) {
            platform::LogError("TowerPage: the cell template " + towerPre + " has no TowerCardItem");
            if (go) world().Destroy(*go);
            continue;
        }
        go->SetName("Card_" + std::to_string(card.id));
        const int column = static_cast<int>(k % kColumns);
        // Subtracting 1.5 centres the four columns: with a step of 170, columns 0 to 3 land at
        // -255, -85, 85 and 255.
        if (auto* rt = go->GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition({(static_cast<float>(column) - 1.5f) * kCellStep, 0});
        if (cell->bgImg && static_cast<std::size_t>(column) < bgSprList.size())
            cell->bgImg->sprite = bgSprList[static_cast<std::size_t>(column)];
        go->SetActive(true);
        cell->InitData(card);
        towerItems.push_back(cell);
    }
}

void TowerPage::OnPageShown() {
    if (const TowerDataManage* cards = TowerDataManage::Instance(world()))
        towerConfigList = cards->GetAttackTower();
    if (SDKManager* sdk = SDKManager::Instance(world())) sdk->ShowADS(InterADSType::TowerPage);
}

void TowerPage::OnEnable() {
    if (!inited_) return;
    Refresh();
    if (Content) Content->SetVerticalNormalizedPosition(1);
}

void TowerPage::Refresh() {
    if (levelCard) levelCard->Refresh();
    if (posCard) posCard->Refresh();
    for (TowerCardItem* cell : towerItems)
        if (cell) cell->Refresh();
    const TowerDataManage* cards = TowerDataManage::Instance(world());
    if (teachObj) teachObj->SetActive(cards && cards->CheckCanTeachTower());
    if (upgradeTeachObj) upgradeTeachObj->SetActive(LevelToolLesson::Due(world()));
}

void TowerPage::ChangeTower() {
    const TowerDataManage* cards = TowerDataManage::Instance(world());
    PlatformMgr* board = PlatformMgr::Existing();
    if (cards == nullptr) return;
    const auto now = cards->GetAttackTower();
    for (std::size_t c = 0; c < now.size(); ++c) {
        const TOWER_TYPE before = towerConfigList[c];
        // Slots are compared one by one. An unchanged slot needs no swap, and None on either side
        // leaves no type to turn from or into.
        if (before == now[c] || before == TOWER_TYPE::None || now[c] == TOWER_TYPE::None) continue;
        if (board) board->ChangeTower(before, now[c]);
    }
    // A second close without changes does nothing more.
    towerConfigList = now;
    // Runs even when no slot changed, since a card's star or level may have risen while its type
    // stayed the same.
    RefreshBoardTowers();
}

void RefreshBoardTowers() {
    PlatformMgr* board = PlatformMgr::Existing();
    if (board == nullptr) return;
    board->ResetLevelAndStar();
    // Raising level and star recomputes only towers that changed; technology reaches all.
    for (Platform* p : board->allPlatforms)
        if (Tower* tower = p ? p->RelativeTower() : nullptr) tower->CaculateAttr();
}

void TowerPage::Load(engine::ComponentReader& reader) {
    reader.ComponentRef<LevelToolCard>("levelCard", levelCard);
    reader.ComponentRef<LevelToolCard>("posCard", posCard);
    // The order of these lists matters: container 0 holds cards 0 to 3, container 1 cards 4 to 7,
    // and bgSprList is picked by column, so the rows repeat the same pictures.
    reader.ComponentRefList<engine::RectTransform>("towerCardTran", towerCardTran);
    towerPre = reader.String("towerPre", towerPre);
    bgSprList = reader.StringList("bgSprList");
    reader.ComponentRefList<UIText>("titleList", titleList);
    reader.ObjectRef("teachObj", teachObj);
    reader.ObjectRef("upgradeTeachObj", upgradeTeachObj);
    reader.ComponentRef<engine::ScrollRect>("Content", Content);
}

}  // namespace game

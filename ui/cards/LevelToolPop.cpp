/*
 * Shows one tool card and runs its upgrade. SetTool chooses the card and the cell it was opened
 * from, Refresh repaints the pop-up from that card, and UpgradeClick changes the card and then
 * calls Refresh again. The pop-up holds only pointers to the card and the cells, so the numbers
 * are read anew on each Refresh.
 */
#include "ui/cards/LevelToolPop.h"

#include "battle/flow/FightingManager.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Language.h"
#include "progression/cards/ToolCardAttr.h"
#include "progression/cards/ToolCardDataManage.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/items/DataManager.h"
#include "ui/cards/CardItem.h"
#include "ui/cards/CardTexts.h"
#include "ui/cards/TowerPage.h"
#include "ui/guide/LevelToolLesson.h"

namespace game {

// `from` is the cell on the page behind and may be null. `cardItem` is the pop-up's own cell and
// follows the same tool.
void LevelToolPop::SetTool(ToolCardAttr& tool, LevelToolCard* from) {
    toolCardData = &tool;
    levelToolCard = from;
    if (cardItem) cardItem->InitData(tool);
}

void LevelToolPop::DOInit() {
    if (upgradeBtn) upgradeBtn->onClick.AddListener([this] { UpgradeClick(); });
    if (closeBtn) closeBtn->onClick.AddListener([this] { Close(); });
}

bool LevelToolPop::IsLevelTool() const {
    return toolCardData && toolCardData->id == ToInt(ToolCardType::LevelUpTool);
}

void LevelToolPop::Refresh() {
    // Opened by name (a look at the page): the level-up tool.
    if (toolCardData == nullptr)
        if (const ToolCardDataManage* tools = ToolCardDataManage::Instance(world()))
            if (ToolCardAttr* tool = tools->GetData(ToolCardType::LevelUpTool)) SetTool(*tool, nullptr);
    // Still null when there is no tool manager or it lacks the level-up tool; the lines below need
    // a card.
    if (toolCardData == nullptr) return;
    const ToolCardAttr& tool = *toolCardData;
    if (decTitleTxt) decTitleTxt->SetFormat("Basic_Turret_Level", std::to_string(tool.Level()));
    if (nameTxt) nameTxt->SetTransText(tool.cfg->name);
    if (decTxt) decTxt->SetTransText(tool.cfg->desc);
    if (toolCardTeachObj) toolCardTeachObj->SetActive(IsLevelTool() && LevelToolLesson::Due(world()));
    // The page's cell is repainted along with the pop-up's own, so both show the new level after
    // an upgrade.
    if (levelToolCard) levelToolCard->Refresh();
    if (cardItem) cardItem->Refresh();
    // At the highest level there is no next price to show, so the counts are hidden and the method
    // ends before reading them.
    if (!tool.IsNotMaxLevel()) {
        if (upgradeBtn) upgradeBtn->SetInteractable(false);
        if (upgradeBtnTxt) upgradeBtnTxt->SetTransText("MAX_LEVEL");
        if (cardNumTxt) cardNumTxt->gameObject().SetActive(false);
        if (partNumTxt) partNumTxt->gameObject().SetActive(false);
        return;
    }
    const CurrencyDataManage* currency = CurrencyDataManage::Instance(world());
    const long long parts = currency ? static_cast<long long>(currency->GetCount(CurrencyType::PartCoin)) : 0;
    // The counts may still be hidden from an earlier look at a tool at its highest level.
    if (cardNumTxt) cardNumTxt->gameObject().SetActive(true);
    if (partNumTxt) partNumTxt->gameObject().SetActive(true);
    SetCountText(partNumTxt, parts, tool.cfg->upPriceNum);
    SetCountText(cardNumTxt, tool.CurCardNum(), tool.cfg->upCardNum);
    // Both costs must be met. With 120 parts against a price of 100 but 3 copies of 5, the button
    // stays off and only the copies count is red.
    const bool enough = parts >= tool.cfg->upPriceNum && tool.CurCardNum() >= tool.cfg->upCardNum;
    if (upgradeBtn) upgradeBtn->SetInteractable(enough);
    if (upgradeBtnTxt) upgradeBtnTxt->SetTransText(enough ? "UPGRADE" : "Mat_Is_Lack");
}

void LevelToolPop::UpgradeClick() {
    if (toolCardData == nullptr) return;
    // Only a click on the level-up tool during the LevelCard step moves the lesson on; other tools
    // leave it alone.
    if (DataManager* data = DataManager::Instance(world());
        data && IsLevelTool() && data->CurStep == TeachStep::LevelCard)
        data->SetTeach(TeachStep::Skill);
    if (toolCardData->Upgrade()) {
        // Towers on the board come up to the new bought level at once.
        RefreshBoardTowers();
        if (toolCardData->id == ToInt(ToolCardType::SlotPosTool))
            if (FightingManager* fighting = FightingManager::Instance(world())) fighting->UnlockPlatform();
    }
    // Runs after a refused upgrade too, and after the lesson step has changed, so the teaching
    // mark is judged on the new step.
    Refresh();
}

void LevelToolPop::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<UIText>("nameTxt", nameTxt);
    reader.ComponentRef<LevelToolCard>("cardItem", cardItem);
    reader.ComponentRef<UIText>("decTitleTxt", decTitleTxt);
    reader.ComponentRef<UIText>("decTxt", decTxt);
    reader.ComponentRef<engine::Button>("upgradeBtn", upgradeBtn);
    reader.ComponentRef<UIText>("upgradeBtnTxt", upgradeBtnTxt);
    reader.ComponentRef<engine::Text>("cardNumTxt", cardNumTxt);
    reader.ComponentRef<engine::Text>("partNumTxt", partNumTxt);
    reader.ObjectRef("toolCardTeachObj", toolCardTeachObj);
    reader.ComponentRef<engine::Button>("closeBtn", closeBtn);
}

}  // namespace game

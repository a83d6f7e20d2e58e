/*
 * Binds tower and tool data to card widgets and decides when a card shows its upgrade mark.
 * InitData stores a pointer to the data and sets the icon and name, and Refresh redraws what can
 * change, so InitData comes first and the data must outlive the card. Both kinds share the
 * progress bar and the part-coin balance but apply their own upgrade rules. A click hands the data
 * and the card itself to an information pop-up.
 */
#include "ui/cards/CardItem.h"

#include <algorithm>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Language.h"
#include "progression/cards/ToolCardAttr.h"
#include "progression/cards/TowerAttr.h"
#include "progression/items/CurrencyDataManage.h"
#include "ui/cards/CardTexts.h"
#include "ui/cards/LevelToolPop.h"
#include "ui/cards/TowerInfoPop.h"
#include "ui/core/UIManager.h"

namespace game {

namespace {

// Without a currency manager the balance counts as zero, and both CanUpgrade methods then answer
// no.
float PartCoins() {
    const CurrencyDataManage* currency = CurrencyDataManage::Instance();
    return currency ? currency->GetCount(CurrencyType::PartCoin) : 0.0f;
}

}  // namespace

void CardItem::Awake() {
    // The listener keeps a bare this pointer, so the button must not fire after the card is gone.
    if (button) button->onClick.AddListener([this] { Click(); });
}

void CardItem::LoadCard(engine::ComponentReader& reader) {
    reader.ComponentRef<engine::Image>("iconImg", iconImg);
    reader.ComponentRef<UIText>("nameTxt", nameTxt);
    reader.ComponentRef<engine::Text>("levelTxt", levelTxt);
    reader.ComponentRef<engine::Image>("fillImg", fillImg);
    reader.ComponentRef<engine::Text>("fillTxt", fillTxt);
    reader.ObjectRef("upObj", upObj);
    reader.ComponentRef<engine::Button>("button", button);
}

// With 3 of 5 the bar is filled to 0.6 and reads "3/5". A need of zero or less fills it completely
// and avoids the division, but the text still shows that number.
void CardItem::SetBar(int have, int need) {
    if (fillImg)
        fillImg->SetFillAmount(need > 0 ? static_cast<float>(have) / static_cast<float>(need) : 1.0f);
    if (fillTxt) fillTxt->SetText(std::to_string(have) + "/" + std::to_string(need));
}

void CardItem::SetCurNum(int curNum, int targetNum, int partNum, int targetPartNum, bool isShowUp) {
    // A card at its last level has no target: it shows full rather than dividing by zero.
    SetBar(curNum, targetNum);
    // The tests against zero matter when a target is zero: 0 >= 0 would otherwise light the mark
    // for a card with nothing to spend.
    const bool up =
        partNum != 0 && curNum != 0 && curNum >= targetNum && partNum >= targetPartNum && isShowUp;
    if (upObj) upObj->SetActive(up);
}

void CardItem::SetLevel(int level) {
    if (levelTxt) levelTxt->SetText(std::to_string(level));
}

// ----- tower card -----

void TowerCardItem::InitData(TowerAttr& card) {
    towerAttr = &card;
    if (nameTxt) nameTxt->SetTransText(card.cfg->name);
    if (iconImg) iconImg->sprite = SpriteOf(world(), card.cfg->icon);
    if (newTipTxt) newTipTxt->SetTransText("New");
    ShowHurtTypes();
}

bool TowerCardItem::CanUpgrade() const {
    if (towerAttr == nullptr || towerAttr->IsMaxStar() || !towerAttr->IsUnlock()) return false;
    const float parts = PartCoins();
    const int debris = towerAttr->saveData.debrisNum;
    int price = 0;
    // Below kFreeStar the current star is the index of the price, so star 2 pays prices[2]; from
    // kFreeStar on the price stays 0. A star beyond the table counts as not upgradable instead of
    // reading past its end.
    if (towerAttr->saveData.star < kFreeStar) {
        const auto& prices = towerAttr->cfg->upPriceNumArr;
        const auto star = static_cast<std::size_t>(towerAttr->saveData.star);
        if (star >= prices.size()) return false;
        price = prices[star];
    }
    // Even a free upgrade needs some part coins and some debris, because both are tested against
    // zero first.
    return parts != 0 && debris != 0 && debris >= towerAttr->TargetDebrisNum() &&
           parts >= static_cast<float>(price);
}

void TowerCardItem::Refresh() {
    if (towerAttr == nullptr) return;
    if (nameTxt) nameTxt->gameObject().SetActive(false);
    const bool unlocked = towerAttr->IsUnlock();
    // A locked tower shows one star, whatever its record holds.
    if (levelTxt) levelTxt->SetText("\u2605" + std::to_string(unlocked ? towerAttr->saveData.star : 1));
    if (lockObj) lockObj->SetActive(!unlocked);
    SetBar(towerAttr->saveData.debrisNum, towerAttr->TargetDebrisNum());
    if (upObj) upObj->SetActive(CanUpgrade());
    if (newTipTxt) newTipTxt->gameObject().SetActive(towerAttr->saveData.isNew);
    if (choiceObj) choiceObj->SetActive(towerAttr->saveData.isAttack);
}

void TowerCardItem::ShowHurtTypes() {
    // All icons go off first, even without a card, so none is left over from an earlier one.
    for (engine::GameObject* icon : hurtTypes)
        if (icon) icon->SetActive(false);
    if (towerAttr == nullptr) return;
    for (int n : towerAttr->cfg->hurtType) {
        // Types count from 1, so type 1 uses hurtTypes[0]. Numbers without an icon are skipped.
        if (n < 1 || n > static_cast<int>(hurtTypes.size()) || hurtTypes[n - 1] == nullptr) continue;
        engine::GameObject* icon = hurtTypes[n - 1];
        icon->SetActive(true);
        if (auto* image = icon->GetComponent<engine::Image>()) {
            image->color = engine::Color::White();
            // A sprite known by name comes first, then the card's own list. If neither has one,
            // the image keeps its sprite.
            const std::string listed = KnownSprite(world(), "hurtType" + std::to_string(n));
            if (!listed.empty())
                image->sprite = listed;
            else if (n <= static_cast<int>(hurtTypeSprs.size()))
                image->sprite = hurtTypeSprs[static_cast<std::size_t>(n - 1)];
        }
    }
}

void TowerCardItem::OnEnable() {
    ShowHurtTypes();
}

void TowerCardItem::Click() {
    if (towerAttr == nullptr) return;
    UIManager* manager = UIManager::Instance(world());
    // A locked tower only brings up the hint; its new flag stays and no pop-up opens.
    if (!towerAttr->IsUnlock()) {
        if (manager) manager->ShowMessage("Get_More_Tower_Card");
        return;
    }
    // The flag is cleared before the redraw, so the "New" label goes at once, even when
    // openPopOnClick is off.
    towerAttr->SetNewFlagFalse();
    Refresh();
    if (!openPopOnClick || manager == nullptr) return;
    manager->ShowPage<TowerInfoPop>([this](TowerInfoPop& pop) { pop.SetCard(*towerAttr, this); });
}

void TowerCardItem::Load(engine::ComponentReader& reader) {
    LoadCard(reader);
    reader.ComponentRef<engine::Image>("bgImg", bgImg);
    reader.ObjectRef("choiceObj", choiceObj);
    reader.ComponentRef<UIText>("newTipTxt", newTipTxt);
    reader.ObjectRef("lockObj", lockObj);
    reader.ObjectRefList("hurtTypes", hurtTypes);
    hurtTypeSprs = reader.StringList("hurtTypeSprs");
}

// ----- tool card -----

void LevelToolCard::InitData(ToolCardAttr& tool) {
    toolAttr = &tool;
    if (nameTxt) nameTxt->SetTransText(tool.cfg->name);
    if (iconImg) iconImg->sprite = SpriteOf(world(), tool.cfg->icon);
}

bool LevelToolCard::CanUpgrade() const {
    // A tool at its last level is turned down here, before its upgrade costs are looked at.
    if (toolAttr == nullptr || !toolAttr->IsNotMaxLevel()) return false;
    const float parts = PartCoins();
    const int copies = toolAttr->CurCardNum();
    return parts != 0 && copies != 0 && copies >= toolAttr->cfg->upCardNum &&
           parts >= static_cast<float>(toolAttr->cfg->upPriceNum);
}

void LevelToolCard::Refresh() {
    if (toolAttr == nullptr) return;
    SetBar(toolAttr->CurCardNum(), toolAttr->cfg->upCardNum);
    if (upObj) upObj->SetActive(CanUpgrade());
    if (levelTxt) levelTxt->SetText("Lv." + std::to_string(toolAttr->Level()));
}

void LevelToolCard::Click() {
    if (toolAttr == nullptr) return;
    // The pop-up gets the card as well as the tool. Without a manager the click does nothing.
    if (UIManager* manager = UIManager::Instance(world()))
        manager->ShowPage<LevelToolPop>([this](LevelToolPop& pop) { pop.SetTool(*toolAttr, this); });
}

}  // namespace game

/*
 * Shows one tower card in detail and lets the player equip it or raise its star. SetCard chooses
 * the card, and Refresh repaints the pop-up from it: first the name, picture and cells, then the
 * buttons, the extra attributes and the value rows, the last filled through ValueItem::Set. Both
 * click handlers change the card's data and then call Refresh, so the widgets are not updated one
 * by one. The Refresh helpers use towerAttr without a check and rely on Refresh having made sure
 * of it.
 */
#include "ui/cards/TowerInfoPop.h"

#include <algorithm>
#include <cmath>

#include "battle/towers/Tower.h"
#include "battle/towers/TowerStats.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/HugeFloat.h"
#include "foundation/Language.h"
#include "progression/cards/TowerAttr.h"
#include "progression/cards/TowerDataManage.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/items/DataManager.h"
#include "progression/technology/TechnologyAttr.h"
#include "ui/cards/CardItem.h"
#include "ui/cards/CardTexts.h"

namespace game {

// An empty `next` means there is no further step: the next value and the objects around it are
// hidden. `fill` is passed on as it is, so the caller keeps it between 0 and 1.
void ValueItem::Set(std::string_view titleKey, const std::string& current, const std::string& next,
                    float fill) {
    if (titleTxt) titleTxt->SetTransText(std::string(titleKey));
    if (curValueTxt) curValueTxt->SetText(current);
    if (nextValueTxt) nextValueTxt->SetText(next);
    for (engine::GameObject* go : nextShowObj)
        if (go) go->SetActive(!next.empty());
    if (nextValueTxt) nextValueTxt->gameObject().SetActive(!next.empty());
    if (fillImg) fillImg->SetFillAmount(fill);
}

void ValueItem::Load(engine::ComponentReader& reader) {
    reader.ComponentRef<UIText>("titleTxt", titleTxt);
    reader.ComponentRef<engine::Text>("curValueTxt", curValueTxt);
    reader.ComponentRef<engine::Text>("nextValueTxt", nextValueTxt);
    reader.ObjectRefList("nextShowObj", nextShowObj);
    reader.ComponentRef<engine::Image>("fillImg", fillImg);
}

void TowerInfoPop::SetCard(TowerAttr& card, TowerCardItem* from) {
    towerAttr = &card;
    towerCardItem = from;
    if (cardItem) {
        // This cell already sits in the pop-up, so clicking it must not open the pop-up again.
        cardItem->openPopOnClick = false;
        cardItem->InitData(card);
    }
}

void TowerInfoPop::DOInit() {
    if (choiceBtn) choiceBtn->onClick.AddListener([this] { ChoiceClick(); });
    if (upgradeBtn) upgradeBtn->onClick.AddListener([this] { UpgradeClick(); });
    if (closeBtn) closeBtn->onClick.AddListener([this] { Close(); });
    if (fightPowerTitle) fightPowerTitle->SetTransText("Fight_Power");
    if (attributeTitle) attributeTitle->SetTransText("Tower_Attribute");
}

bool TowerInfoPop::IsFirstCard() const {
    const TowerDataManage* cards = TowerDataManage::Instance(world());
    // Compared by address, so towerAttr has to be the manager's own object. Which card counts as
    // first depends on the order of the manager's list.
    return cards && !cards->TowerAttrs().empty() && cards->TowerAttrs().front().get() == towerAttr;
}

void TowerInfoPop::Refresh() {
    const TowerDataManage* cards = TowerDataManage::Instance(world());
    // Opened by name (a look at the page): the first card.
    if (towerAttr == nullptr && cards && !cards->TowerAttrs().empty())
        SetCard(*cards->TowerAttrs().front(), nullptr);
    // Without a card manager, or with an empty list, there is nothing to show.
    if (towerAttr == nullptr) return;
    if (teachObj) teachObj->SetActive(cards && cards->CheckCanTeachTower() && IsFirstCard());
    if (towerNameTitle) towerNameTitle->SetTransText(towerAttr->cfg->name);
    if (heroSmallCard) {
        const std::string type(EnumName(towerAttr->TowerType()));
        // The small picture is named after the tower type plus "S". KnownSprite returns empty for
        // a name that is not listed, and the card's normal icon is used then.
        const std::string small = KnownSprite(world(), type + "S");
        heroSmallCard->sprite = small.empty() ? SpriteOf(world(), towerAttr->cfg->icon) : small;
    }
    // The cell on the page behind; null when the pop-up was opened by name.
    if (towerCardItem) towerCardItem->Refresh();
    if (cardItem) cardItem->Refresh();
    RefreshButtons();
    const int star = towerAttr->saveData.star;
    const auto& power = towerAttr->cfg->fightPowerArr;
    // The star is the index, held inside the list: with five entries, star 7 reads the last one
    // and star 0 the first. An empty list counts as power 0.
    const auto powerAt = [&power](int s) {
        return power.empty() ? 0.0f
                             : power[static_cast<std::size_t>(std::clamp(s, 0, int(power.size()) - 1))];
    };
    if (fightPowerValues) fightPowerValues->SetText(PlainNumberText(powerAt(star)));
    const bool hasNext = towerAttr->IsUnlock() && !towerAttr->IsMaxStar();
    if (fightPowerNext) {
        // Shows the whole power at the next star, not the gain: with powers {10, 15, 22} and star
        // 1, the texts give 15 and 22.
        fightPowerNext->SetText(hasNext ? "\u25B2 " + PlainNumberText(powerAt(star + 1)) : "");
        fightPowerNext->gameObject().SetActive(hasNext);
    }
    RefreshExtras();
    RefreshValues();
}

void TowerInfoPop::RefreshButtons() {
    const bool equipped = towerAttr->saveData.isAttack;
    // A card in use cannot be chosen again, and a locked one cannot be chosen at all.
    if (choiceBtn) choiceBtn->SetInteractable(!equipped && towerAttr->IsUnlock());
    if (choiceBtnTxt) choiceBtnTxt->SetTransText(equipped ? "Equiped" : "Equip");
    // At the highest star there is no further price, so the counts are hidden and the rest is
    // skipped.
    if (towerAttr->IsMaxStar()) {
        if (upgradeBtn) upgradeBtn->SetInteractable(false);
        if (upgradeBtnTxt) upgradeBtnTxt->SetTransText("MAX_LEVEL");
        if (cardNumTxt) cardNumTxt->gameObject().SetActive(false);
        if (coinNumTxt) coinNumTxt->gameObject().SetActive(false);
        return;
    }
    const CurrencyDataManage* currency = CurrencyDataManage::Instance(world());
    const long long parts = currency ? static_cast<long long>(currency->GetCount(CurrencyType::PartCoin)) : 0;
    // A card without a price counts as costing 0 parts, so only the debris and the lock can hold
    // it back.
    const long long price = towerAttr->StarUpPrice().value_or(0);
    const long long debris = towerAttr->saveData.debrisNum;
    const long long need = towerAttr->TargetDebrisNum();
    // Shown again because the card seen before may have been at its highest star.
    if (cardNumTxt) cardNumTxt->gameObject().SetActive(true);
    if (coinNumTxt) coinNumTxt->gameObject().SetActive(true);
    SetCountText(coinNumTxt, parts, price);
    SetCountText(cardNumTxt, debris, need);
    // With 60 parts for a price of 50 but debris 8 of 10, only the debris count is red and the
    // button stays off. A locked card cannot be raised however much is owned.
    const bool enough = parts >= price && debris >= need && towerAttr->IsUnlock();
    if (upgradeBtn) upgradeBtn->SetInteractable(enough);
    if (upgradeBtnTxt) upgradeBtnTxt->SetTransText(enough ? "STAR_UP" : "Mat_Is_Lack");
}

void TowerInfoPop::RefreshExtras() {
    const TowerData& cfg = *towerAttr->cfg;
    // The three widget lists belong together by index but may differ in length. The longest sets
    // the number of rows, and a missing widget is treated as null.
    const std::size_t rows =
        std::max({spAttributeIcons.size(), spAttributeTxts.size(), spAttributelocks.size()});
    for (std::size_t i = 0; i < rows; ++i) {
        engine::Image* icon = i < spAttributeIcons.size() ? spAttributeIcons[i] : nullptr;
        UIText* txt = i < spAttributeTxts.size() ? spAttributeTxts[i] : nullptr;
        engine::GameObject* lock = i < spAttributelocks.size() ? spAttributelocks[i] : nullptr;
        // The row object is the icon's parent; icons beyond the list are hidden.
        engine::GameObject* row =
            icon && icon->transform().parent() ? &icon->transform().parent()->gameObject() : nullptr;
        // An extra is listed only when the three config lists all reach this index and its unlock
        // star is not 0; a 0 marks an unused slot.
        const bool listed = i < cfg.extraUnlockLevel.size() && cfg.extraUnlockLevel[i] != 0 &&
                            i < cfg.extraAttr.size() && i < cfg.extraValue.size();
        if (row) row->SetActive(listed);
        if (!listed) {
            // Hidden on its own as well, for an icon that has no parent row.
            if (icon) icon->gameObject().SetActive(false);
            continue;
        }
        const int extra = cfg.extraAttr[i];
        // The picture is chosen by the extra's number, not by the row. A number outside the list
        // leaves the icon's picture as it is.
        if (icon && extra >= 0 && extra < static_cast<int>(spAttributeSprs.size()))
            icon->sprite = spAttributeSprs[static_cast<std::size_t>(extra)];
        const int unlockStar = cfg.extraUnlockLevel[i];
        // The unlock star itself is enough: with an unlock at 3, star 2 shows the lock and star 3
        // the icon and text.
        const bool open = towerAttr->saveData.star >= unlockStar;
        if (icon) icon->gameObject().SetActive(open);
        if (txt) txt->gameObject().SetActive(open);
        if (lock) lock->SetActive(!open);
        if (!open && lock) {
            // Both labels are found by child name under the lock, and a lock without them is
            // simply left unlabelled.
            if (engine::Transform* level = lock->transform().Find("level"))
                if (auto* t = level->gameObject().GetComponent<engine::Text>())
                    t->SetText(std::to_string(unlockStar));
            if (engine::Transform* lockTxt = lock->transform().Find("lockTxt"))
                if (auto* u = lockTxt->gameObject().GetComponent<UIText>())
                    u->SetFormat("Star_Unlock", std::to_string(unlockStar));
        }
        if (open && txt) {
            // The enum name completes the language key, and the value is given as a percentage,
            // 0.15 as 15%.
            const auto name = extra >= 0 ? EnumName(static_cast<TOWER_EXTRA>(extra)) : std::string_view();
            txt->SetFormat("TOWER_EXTRA_" + std::string(name),
                           PlainNumberText(cfg.extraValue[i] * 100) + "%");
        }
    }
}

void TowerInfoPop::RefreshValues() {
    const TowerDataManage* cards = TowerDataManage::Instance(world());
    // Damage depends on the tower level as well as the star; without the manager, level 1 is
    // assumed.
    const int level = cards ? cards->GetTowerLevel() : 1;
    // A card still at star 0 is shown with the values of star 1.
    const int star = std::max(towerAttr->saveData.star, 1);
    const bool hasNext = towerAttr->IsUnlock() && !towerAttr->IsMaxStar();
    HugeFloat hit, tick, nextHit, nextTick, maxHit, maxTick;
    // The three calls share the config and level and differ only in the star: current, next and
    // highest. The last one serves as the full length of the bars.
    TowerStats::CaculateDamage(*towerAttr->cfg, level, star, hit, tick);
    TowerStats::CaculateDamage(*towerAttr->cfg, level, star + 1, nextHit, nextTick);
    TowerStats::CaculateDamage(*towerAttr->cfg, level, std::max(towerAttr->cfg->maxStar, 1), maxHit, maxTick);
    const auto ratio = [](const HugeFloat& a, const HugeFloat& b) {
        // A maximum of 0 gives a full bar instead of a division by zero.
        if (b.theDecimal <= 0) return 1.0f;
        // Only the difference of the exponents goes through pow, so huge values do not overflow a
        // double: 2.5 with power 6 over 5 with power 7 is 0.5 times 0.1, or 0.05.
        const double v = a.theDecimal / b.theDecimal * std::pow(10.0, a.thePow - b.thePow);
        return static_cast<float>(std::clamp(v, 0.0, 1.0));
    };
    static constexpr const char* kTitles[] = {"Tower_Attribute_Damage", "Tower_Attribute_HoldDamage",
                                              "Tower_Attribute_AttackSpeed",
                                              "Tower_Attribute_AttackDistance"};
    // Bounded by the four titles, so further rows in the template stay untouched.
    for (std::size_t i = 0; i < valueItems.size() && i < 4; ++i) {
        ValueItem* row = valueItems[i];
        if (row == nullptr) continue;
        // The two damage rows use HugeFloat values; attack speed and distance below are plain
        // floats asked for by row index, 2 or 3.
        if (i < 2) {
            const HugeFloat& cur = i == 0 ? hit : tick;
            const HugeFloat& next = i == 0 ? nextHit : nextTick;
            row->Set(kTitles[i], cur.ToString(), hasNext ? "+" + next.ToString() : "",
                     ratio(cur, i == 0 ? maxHit : maxTick));
            continue;
        }
        const int index = static_cast<int>(i);
        const float cur = towerAttr->GetUpStarValue(index, false, false);
        const float next = towerAttr->GetUpStarValue(index, true, false);
        const float top = towerAttr->GetUpStarValue(index, false, true);
        // The bar is the share of the top value: 1.2 of 2 fills 0.6. A top of 0 fills it
        // completely.
        row->Set(kTitles[i], PlainNumberText(cur), hasNext ? "+" + PlainNumberText(next) : "",
                 top > 0 ? std::clamp(cur / top, 0.0f, 1.0f) : 1.0f);
    }
}

void TowerInfoPop::ChoiceClick() {
    // The lock is checked again here, so the rule does not rest on the button's state alone.
    if (towerAttr == nullptr || !towerAttr->IsUnlock()) return;
    towerAttr->SetAttack(true);
    Refresh();
}

void TowerInfoPop::UpgradeClick() {
    // StarUp is the upgrade itself, not a test. When it refuses, the pop-up is only repainted and
    // the lesson does not move.
    if (towerAttr == nullptr || !towerAttr->StarUp()) {
        if (towerAttr) Refresh();
        return;
    }
    DataManager* data = DataManager::Instance(world());
    // The lesson moves on only after a successful star-up of the first card, the one the teaching
    // mark points at.
    if (data && data->CurStep == TeachStep::TowerUp && IsFirstCard()) {
        data->SetTeach(TeachStep::OpenBox);
        if (teachObj) teachObj->SetActive(false);
    }
    // Comes last, so it reads the new star and decides on the teaching mark with the new lesson
    // step.
    Refresh();
}

void TowerInfoPop::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<UIText>("towerNameTitle", towerNameTitle);
    reader.ComponentRef<TowerCardItem>("cardItem", cardItem);
    reader.ComponentRef<engine::Image>("heroSmallCard", heroSmallCard);
    reader.ComponentRef<UIText>("fightPowerTitle", fightPowerTitle);
    reader.ComponentRef<UIText>("attributeTitle", attributeTitle);
    reader.ComponentRef<engine::Text>("fightPowerValues", fightPowerValues);
    reader.ComponentRef<engine::Text>("fightPowerNext", fightPowerNext);
    reader.ComponentRef<engine::Button>("choiceBtn", choiceBtn);
    reader.ComponentRef<UIText>("choiceBtnTxt", choiceBtnTxt);
    reader.ComponentRef<engine::Button>("upgradeBtn", upgradeBtn);
    reader.ComponentRef<UIText>("upgradeBtnTxt", upgradeBtnTxt);
    reader.ComponentRef<engine::Text>("cardNumTxt", cardNumTxt);
    reader.ComponentRef<engine::Text>("coinNumTxt", coinNumTxt);
    // Icons, texts and locks are matched by row, while spAttributeSprs is indexed by the extra's
    // number, so the template must keep the two orders apart.
    reader.ComponentRefList<engine::Image>("spAttributeIcons", spAttributeIcons);
    spAttributeSprs = reader.StringList("spAttributeSprs");
    reader.ComponentRefList<UIText>("spAttributeTxts", spAttributeTxts);
    reader.ObjectRefList("spAttributelocks", spAttributelocks);
    // The order matters: damage, hold damage, attack speed, attack distance.
    reader.ComponentRefList<ValueItem>("valueItems", valueItems);
    reader.ObjectRef("teachObj", teachObj);
    reader.ComponentRef<engine::Button>("closeBtn", closeBtn);
}

}  // namespace game

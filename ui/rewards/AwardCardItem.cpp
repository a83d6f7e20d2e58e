/*
 * Fills one reward card from an item id, a count and a quality. Init sets the parts common to all
 * items, then lets the item type override the background or icon. Technology items continue into
 * ShowTechnology for stars and effect text, while other items have those parts hidden. The small
 * helpers supply fallback pictures and trim numbers for display.
 */
#include "ui/rewards/AwardCardItem.h"

#include <cmath>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/config/ConfigMgr.h"
#include "progression/items/DataManager.h"
#include "progression/items/ItemUtil.h"
#include "ui/store/StoreUi.h"

namespace game {

namespace {

// An index outside the list and an empty entry both give the fallback, so a short picture list
// still yields a sprite name.
std::string Pick(const std::vector<std::string>& list, int index, const std::string& fallback) {
    if (index >= 0 && index < static_cast<int>(list.size()) && !list[static_cast<std::size_t>(index)].empty())
        return list[static_cast<std::size_t>(index)];
    return fallback;
}

// Values within 0.0001 of a whole number print as integers, which hides the float error left by
// multiplying by 100. Others lose their trailing zeros: 12.5 becomes 12.500000 and then 12.5.
std::string NumberText(float v) {
    if (std::fabs(v - std::round(v)) < 1e-4f) return std::to_string(static_cast<int>(std::round(v)));
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

void AwardCardItem::Init(int id, int _count, int quailty) {
    itemId = id;
    count = _count;
    quality = quailty;
    engine::World& w = world();
    const DataManager* items = DataManager::Instance(world());
    const ItemData* record = items ? items->GetCfgItemData(id) : nullptr;
    // An item without a record gets an empty name, which also clears the name of a previous item.
    store_ui::SetText(nameTxt, record ? store_ui::Tr(w, record->name) : std::string());
    store_ui::SetText(countTxt, "X" + std::to_string(_count));
    const std::string frame = store_ui::QualityFrame(quailty);
    const std::string icon = items ? items->GetItemSpName(id) : std::string();
    // Set before the switch as the default; towers and technology items replace it below.
    if (bgImg) bgImg->sprite = bgDefaultSpr.empty() ? store_ui::QualityFrame(0) : bgDefaultSpr;
    switch (ItemUtil::GetItemType(id)) {
        case ItemType::Tower:
            // Towers take the background for their quality from bgSprite, or the shared quality
            // frame when the list has none.
            if (bgImg) bgImg->sprite = Pick(bgSprite, quailty, frame);
            store_ui::SetSprite(curIcon, icon);
            break;
        case ItemType::Currency:
            // PartCoin has its own picture per quality, with the ordinary item icon as fallback.
            if (id == static_cast<int>(CurrencyType::PartCoin) && curIcon)
                curIcon->sprite = Pick(partCoinSpr, quailty, store_ui::Sprite(icon));
            else
                store_ui::SetSprite(curIcon, icon);
            break;
        default:
            store_ui::SetSprite(curIcon, icon);
            break;
    }
    // The icon was already set by the default case above. Returning here keeps the code below from
    // hiding the parts ShowTechnology has just turned on.
    if (ItemUtil::GetItemType(id) == ItemType::TechDebris) {
        if (bgImg) bgImg->sprite = frame;
        ShowTechnology(id);
        return;
    }
    // A card may be filled again with another kind of item, so leftovers from a technology item
    // are hidden.
    store_ui::SetActive(starObj, false);
    if (technologyDes) store_ui::SetActive(&technologyDes->gameObject(), false);
    if (technologyNameTxt) store_ui::SetActive(&technologyNameTxt->gameObject(), false);
}

void AwardCardItem::ShowTechnology(int id) {
    engine::World& w = world();
    const ConfigMgr* cfg = ConfigMgr::Instance(world());
    const TechnologyStaticData* core = cfg ? cfg->FindTechnology(id) : nullptr;
    if (core == nullptr) return;
    if (technologyNameTxt) {
        store_ui::SetActive(&technologyNameTxt->gameObject(), true);
        technologyNameTxt->SetText(store_ui::Tr(w, core->name));
    }
    store_ui::SetActive(starObj, true);
    // The first level stars are lit and the rest switched off: level 3 with five stars lights
    // indexes 0 to 2.
    for (std::size_t i = 0; i < stars.size(); ++i)
        store_ui::SetActive(stars[i], static_cast<int>(i) < core->level);
    if (technologyDes) {
        store_ui::SetActive(&technologyDes->gameObject(), true);
        // With specialValue 1 the number is shown as it is; otherwise it is a fraction shown as a
        // percentage, so 0.15 becomes 15%.
        const std::string value =
            core->specialValue == 1 ? NumberText(core->value) : NumberText(core->value * 100) + "%";
        technologyDes->SetText(store_ui::TrFormat(w, core->desc, value));
    }
}

void AwardCardItem::Load(engine::ComponentReader& reader) {
    bgSprite = reader.StringList("bgSprite");
    // The current value is passed as the default, unlike the lists.
    bgDefaultSpr = reader.String("bgDefaultSpr", bgDefaultSpr);
    reader.ComponentRef<engine::Image>("bgImg", bgImg);
    partCoinSpr = reader.StringList("partCoinSpr");
    reader.ComponentRef<engine::Text>("countTxt", countTxt);
    reader.ComponentRef<engine::Text>("nameTxt", nameTxt);
    reader.ComponentRef<engine::Image>("curIcon", curIcon);
    reader.ObjectRef("starObj", starObj);
    reader.ObjectRefList("stars", stars);
    reader.ComponentRef<engine::Text>("technologyDes", technologyDes);
    reader.ComponentRef<engine::Text>("technologyNameTxt", technologyNameTxt);
}

}  // namespace game

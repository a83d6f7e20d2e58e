/*
 * Shows one core with its stars and upgrade price, and upgrades it on a click. TechCoreDetailPop
 * does the drawing and the upgrade and asks its subclass through Core() which core is meant: the
 * one placed in a slot, or one picked from the bag. Core() is asked anew by Refresh and by
 * UpgradeClick, so the base keeps no core pointer of its own. SetSlot or SetCore has to run before
 * the first Refresh, or Core() falls back on a default choice.
 */
#include "ui/technology/TechnologyInfoPop.h"

#include <algorithm>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Language.h"
#include "platform/Log.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/technology/TechnologyDataManage.h"
#include "ui/cards/StarRow.h"
#include "ui/core/UIManager.h"
#include "ui/technology/TechnologyChangePop.h"
#include "ui/technology/TechnologyPoolPage.h"
#include "ui/technology/TechnologyTexts.h"
#include "ui/technology/TechnologyWidgets.h"

namespace game {

// Wires what both pop-ups share, then calls InitTexts, where the subclass sets its title and any
// button of its own.
void TechCoreDetailPop::DOInit() {
    if (starTitleTxt) starTitleTxt->SetTransText("Star_Level");
    if (upgradeBtn) upgradeBtn->onClick.AddListener([this] { UpgradeClick(); });
    if (closeBtn) closeBtn->onClick.AddListener([this] { Close(); });
    InitTexts();
}

void TechCoreDetailPop::Refresh() {
    TechnologyData* core = Core();
    if (view) view->Show(core, core && !core->IsMax());
    if (core == nullptr) return;
    // A core at its maximum has no next level, so it returns before the price is read and before
    // Level() + 1 stars would be drawn.
    if (core->IsMax()) {
        if (upgradeBtn) upgradeBtn->SetInteractable(false);
        if (upgradeBtnTxt) upgradeBtnTxt->SetTransText("MAX_LEVEL");
        if (priceObj) priceObj->SetActive(false);
        if (nextObj) nextObj->SetActive(false);
        return;
    }
    const CurrencyDataManage* currency = CurrencyDataManage::Instance(world());
    const float owned = currency ? currency->GetCount(CurrencyType::TechDebirs) : 0.0f;
    const int price = core->staticAttr->cfg->upPriceNum;
    // Owning exactly the price is enough: at a price of 20, owning 20 gives white text and a live
    // button, 19 gives red text and a disabled one.
    const bool enough = owned >= static_cast<float>(price);
    // Switched on explicitly, because an earlier Refresh for a maxed core may have hidden it; the
    // same goes for priceObj.
    if (nextObj) nextObj->SetActive(true);
    if (nextStars) nextStars->SetStars(core->Level() + 1, 5);
    if (priceObj) priceObj->SetActive(true);
    if (priceTxt) {
        priceTxt->SetText(CorePriceText(owned, price));
        priceTxt->color = enough ? engine::Color::White() : engine::Color{1.0f, 0.32f, 0.32f, 1};
    }
    if (upgradeBtn) upgradeBtn->SetInteractable(enough);
    if (upgradeBtnTxt) upgradeBtnTxt->SetTransText(enough ? "STAR_UP" : "Mat_Is_Lack");
}

// Refresh runs whether or not the upgrade went through, so stars, price and button are redrawn
// from the data as it now stands.
void TechCoreDetailPop::UpgradeClick() {
    TechnologyData* core = Core();
    TechnologyDataManage* tech = TechnologyDataManage::Instance(world());
    if (core && tech) tech->UpgradeCore(*core);
    Refresh();
}

void TechCoreDetailPop::LoadDetail(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<UIText>("titleTxt", titleTxt);
    reader.ComponentRef<UIText>("starTitleTxt", starTitleTxt);
    reader.ComponentRef<TechCoreView>("view", view);
    reader.ComponentRef<StarRow>("nextStars", nextStars);
    reader.ObjectRef("nextObj", nextObj);
    reader.ComponentRef<engine::Button>("upgradeBtn", upgradeBtn);
    reader.ComponentRef<UIText>("upgradeBtnTxt", upgradeBtnTxt);
    reader.ObjectRef("priceObj", priceObj);
    reader.ComponentRef<engine::Text>("priceTxt", priceTxt);
    reader.ComponentRef<engine::Button>("closeBtn", closeBtn);
}

void TechCoreDetailPop::Load(engine::ComponentReader& reader) {
    LoadDetail(reader);
}

// The search stores its find in slotId, so later calls and ChangeClick stay on the same slot. An
// unknown slot is logged and gives nullptr; a known but empty one gives nullptr without a log.
TechnologyData* TechnologyInfoPop::Core() {
    const TechnologyDataManage* tech = TechnologyDataManage::Instance(world());
    // Opened by name (a look at the page): the first slot holding a core.
    if (slotId == 0 && tech)
        for (const TechnologySlotData* slot : tech->slotConfigs())
            if (slot && tech->GetSlotedTechData(slot->id)) {
                slotId = slot->id;
                break;
            }
    if (tech == nullptr || tech->GetSlotData(slotId) == nullptr) {
        platform::LogError("posConfig is null");
        return nullptr;
    }
    return tech->GetSlotedTechData(slotId);
}

void TechnologyInfoPop::InitTexts() {
    if (titleTxt) titleTxt->SetTransText("Technology_Info_Title");
    if (changeBtnTxt) changeBtnTxt->SetTransText("Change_Core");
    if (changeBtn) changeBtn->onClick.AddListener([this] { ChangeClick(); });
}

// slotId is copied first so that the lambda holds a plain number and does not reach back into this
// pop-up, which is closed by then.
void TechnologyInfoPop::ChangeClick() {
    const int slot = slotId;
    Close();
    if (UIManager* manager = UIManager::Instance(world()))
        manager->ShowPage<TechnologyChangePop>([slot](TechnologyChangePop& pop) { pop.SetSlot(slot); });
}

void TechnologyInfoPop::Load(engine::ComponentReader& reader) {
    LoadDetail(reader);
    reader.ComponentRef<engine::Button>("changeBtn", changeBtn);
    reader.ComponentRef<UIText>("changeBtnTxt", changeBtnTxt);
}

// The stored pointer is compared by address with the owned cores before it is returned, so a core
// that has left the bag is dropped without being read. That call gives nullptr; the next one
// starts from the first owned core again.
TechnologyData* TechnologyPoolUpgradePop::Core() {
    const TechnologyDataManage* tech = TechnologyDataManage::Instance(world());
    // Opened by name (a look at the page): the first owned core.
    if (core == nullptr && tech && !tech->technologyDatas().empty())
        core = tech->technologyDatas().front().get();
    if (tech == nullptr || core == nullptr) return nullptr;
    const auto& all = tech->technologyDatas();
    const bool owned = std::any_of(all.begin(), all.end(), [this](const auto& c) { return c.get() == core; });
    if (!owned) core = nullptr;
    return core;
}

void TechnologyPoolUpgradePop::InitTexts() {
    if (titleTxt) titleTxt->SetTransText("Technology_Info_Title");
}

}  // namespace game

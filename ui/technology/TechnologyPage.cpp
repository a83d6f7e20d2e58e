/*
 * Builds the core slots from the slot configuration and keeps them in step with the placed cores.
 * DOInit makes one TechCoreItem for each configured slot that finds a place, and Refresh lets the
 * items reread their cores before it updates the totals and the teaching object. While the page is
 * enabled, changes in the technology data call Refresh through the callback Listen registers. A
 * click on an open slot leads to TechnologyInfoPop or TechnologyChangePop with the slot's id. Load
 * has to come before DOInit, which uses the template paths, holders and embedded flag it reads.
 */
#include "ui/technology/TechnologyPage.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Language.h"
#include "platform/Log.h"
#include "progression/items/DataManager.h"
#include "progression/levels/CheckPointDataManager.h"
#include "progression/technology/TechnologyDataManage.h"
#include "services/SDKManager.h"
#include "services/VideoADSType.h"
#include "ui/cards/CardTexts.h"
#include "ui/cards/StarRow.h"
#include "ui/cards/TowerPage.h"
#include "ui/core/UIManager.h"
#include "ui/technology/TechnologyChangePop.h"
#include "ui/technology/TechnologyInfoPop.h"

namespace game {

// Turns a class value, one bit per class, into a position in the picture lists and in
// needShowLock. The positions do not follow the order of the bits: 4 gives 3 and 8 gives 2. Other
// values give -1, which callers must test before indexing.
int SlotPictureIndex(int technologyType) {
    switch (technologyType) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 8:
            return 2;
        case 4:
            return 3;
        default:
            return -1;
    }
}

// Without a CheckPointDataManager the level counts as 1, so slots with a higher limit stay locked.
int TechnologyPlayerLevel() {
    const CheckPointDataManager* checkPoint = CheckPointDataManager::Instance();
    return checkPoint ? checkPoint->GetPlayerLevel() : 1;
}

// ----- slot -----

void TechCoreItem::Init(const TechnologySlotData& slot, bool showRequirement) {
    // Only the address is kept, so the slot configuration has to outlive this item. Nothing is
    // drawn until Refresh.
    posConfig = &slot;
    needShowLock = showRequirement;
}

// The limit is inclusive: a slot limited to level 5 opens at level 5. An item without a
// configuration counts as locked.
bool TechCoreItem::IsUnlocked() const {
    return posConfig && TechnologyPlayerLevel() >= posConfig->limitedLevel;
}

void TechCoreItem::Refresh() {
    gameObject().SetActive(posConfig != nullptr);
    if (posConfig == nullptr) return;
    const TechnologyDataManage* tech = TechnologyDataManage::Instance(world());
    // Kept in the field because Click later decides by it which pop-up to open.
    slotedTechData = tech ? tech->GetSlotedTechData(posConfig->id) : nullptr;
    const int pic = posConfig->slotTypeValue ? SlotPictureIndex(ToInt(*posConfig->slotTypeValue)) : -1;
    // A slot without a class, an unknown class or too short a list gives an empty picture name
    // instead of an index out of range.
    const auto picture = [pic](const std::vector<std::string>& list) {
        return pic >= 0 && pic < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(pic)]
                                                               : std::string();
    };
    const bool open = IsUnlocked();
    if (lockObj) lockObj->SetActive(!open);
    if (unlockObj) unlockObj->SetActive(open);
    // A locked slot ends here; the add picture, core and stars below are set only for an open one.
    if (!open) {
        if (bgImg) bgImg->sprite = picture(technologyBgLock);
        if (unlockTxt) {
            // DOInit grants the requirement text to some slots only, so the text object is hidden
            // on the others.
            unlockTxt->gameObject().SetActive(needShowLock);
            if (needShowLock) unlockTxt->SetFormat("LV_LIMITED", std::to_string(posConfig->limitedLevel));
        }
        return;
    }
    if (bgImg) bgImg->sprite = picture(slotedTechData ? technologyBgNormal : technologyBgUnlock);
    if (addImg) addImg->SetActive(slotedTechData == nullptr);
    if (coreImg) {
        coreImg->gameObject().SetActive(slotedTechData != nullptr);
        if (slotedTechData) coreImg->sprite = SpriteOf(world(), slotedTechData->staticAttr->cfg->icon);
    }
    if (starImg) {
        starImg->gameObject().SetActive(slotedTechData != nullptr);
        if (slotedTechData) starImg->SetStars(slotedTechData->Level(), 5);
    }
}

// A filled slot opens its detail, an empty one the choice of cores. Whether it is filled is known
// from the last Refresh, while the level is checked anew.
void TechCoreItem::Click() {
    if (posConfig == nullptr || !IsUnlocked()) return;
    UIManager* manager = UIManager::Instance(world());
    if (manager == nullptr) return;
    const int slotId = posConfig->id;
    if (slotedTechData)
        manager->ShowPage<TechnologyInfoPop>([slotId](TechnologyInfoPop& pop) { pop.SetSlot(slotId); });
    else
        manager->ShowPage<TechnologyChangePop>([slotId](TechnologyChangePop& pop) { pop.SetSlot(slotId); });
}

void TechCoreItem::Awake() {
    if (button) button->onClick.AddListener([this] { Click(); });
}

void TechCoreItem::Load(engine::ComponentReader& reader) {
    reader.ComponentRef<engine::Image>("bgImg", bgImg);
    reader.ComponentRef<engine::Image>("coreImg", coreImg);
    reader.ObjectRef("addImg", addImg);
    reader.ObjectRef("lockObj", lockObj);
    reader.ObjectRef("unlockObj", unlockObj);
    reader.ComponentRef<UIText>("unlockTxt", unlockTxt);
    reader.ComponentRef<StarRow>("starImg", starImg);
    technologyBgNormal = reader.StringList("technologyBgNormal");
    technologyBgLock = reader.StringList("technologyBgLock");
    technologyBgUnlock = reader.StringList("technologyBgUnlock");
    reader.ComponentRef<engine::Button>("button", button);
}

// ----- page -----

TechCoreItem* TechnologyPage::MakeSlot(const std::string& pre, engine::RectTransform* parent) {
    if (parent == nullptr) return nullptr;
    engine::GameObject* go = world().resources().Instantiate(pre, &parent->transform());
    TechCoreItem* item = go ? go->GetComponent<TechCoreItem>() : nullptr;
    // A copy without the component could not be used as a slot, so it is destroyed rather than
    // left in the holder, and the caller gets nullptr.
    if (item == nullptr) {
        platform::LogError("TechnologyPage: the slot template " + pre + " has no TechCoreItem");
        if (go) world().Destroy(*go);
        return nullptr;
    }
    // Drops any offset saved in the template, so the slot sits on its anchor point in the holder.
    if (auto* rt = go->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({0, 0});
    return item;
}

void TechnologyPage::DOInit() {
    if (bagBtnTxt) bagBtnTxt->SetTransText("TechnologyPool");
    if (bagBtn) bagBtn->onClick.AddListener([this] { BagBtnClick(); });
    // One button opens and closes the panel; the panel's own active state decides which, so there
    // is no second flag to keep in step.
    if (allValueBtn)
        allValueBtn->onClick.AddListener([this] {
            if (allValuePanel && allValuePanel->activeSelf())
                AllValueTxtClose();
            else
                AllValueTxtShow();
        });
    if (closeBtn) {
        closeBtn->onClick.AddListener([this] { Close(); });
        closeBtn->gameObject().SetActive(!embedded);
    }
    const TechnologyDataManage* tech = TechnologyDataManage::Instance(world());
    if (tech == nullptr) return;
    std::size_t elite = 0;
    int defend = 0;
    const int level = TechnologyPlayerLevel();
    // The order of slotConfigs matters: it decides which place a slot gets and which slot of a
    // class shows its level requirement.
    for (const TechnologySlotData* slot : tech->slotConfigs()) {
        if (slot == nullptr || !slot->slotTypeValue) continue;
        const int type = ToInt(*slot->slotTypeValue);
        TechCoreItem* item = nullptr;
        if (type == ToInt(TechnologyType::Elite)) {
            // Elite slots take one holder each, and once centerTran is used up further ones get no
            // item. Attack and Assist slots share a single holder per class.
            if (elite < centerTran.size()) item = MakeSlot(centerCorePre, centerTran[elite++]);
        } else if (type == ToInt(TechnologyType::Attack)) {
            if (!coreItemTran.empty()) item = MakeSlot(coreItemPre, coreItemTran[0]);
        } else if (type == ToInt(TechnologyType::Defend)) {
            // The Defend holder's children are the places; a sixth has none.
            engine::RectTransform* holder = coreItemTran.size() > 1 ? coreItemTran[1] : nullptr;
            if (holder && defend < kMaxDefendSlots && defend < holder->transform().childCount()) {
                // The new slot goes under this child and not under the holder itself, so the
                // holder's childCount stays the same while slots are added.
                engine::Transform* place = holder->transform().GetChild(defend++);
                item = MakeSlot(coreItemPre, place->gameObject().GetComponent<engine::RectTransform>());
            }
        } else if (type == ToInt(TechnologyType::Assist)) {
            if (coreItemTran.size() > 2) item = MakeSlot(coreItemPre, coreItemTran[2]);
        }
        // Leaving before the flags are touched keeps a slot without an item from using up the
        // requirement text of its class.
        if (item == nullptr) continue;
        const int pic = SlotPictureIndex(type);
        bool show = false;
        // Within a class, show stays true up to and including the first locked slot. At level 5
        // with limits 3, 6 and 9, the slot for 3 leaves the flag set, the one for 6 shows its
        // level and clears it, and the one for 9 gets false. This counts on the limits rising
        // within a class.
        if (pic >= 0 && needShowLock[static_cast<std::size_t>(pic)]) {
            show = true;
            if (level < slot->limitedLevel) needShowLock[static_cast<std::size_t>(pic)] = false;
        }
        item->gameObject().SetName("Slot_" + std::to_string(slot->id));
        item->Init(*slot, show);
        item->gameObject().SetActive(true);
        coreItems.push_back(item);
    }
}

// listening_ lets repeated calls with the same value pass without effect, so the technology
// callback is added and removed in pairs. Switching off leaves the language callback registered;
// OnTabClosed and OnDestroy remove that one.
void TechnologyPage::Listen(bool on) {
    TechnologyDataManage* tech = TechnologyDataManage::Instance(world());
    const Callback refresh = Callback::Of(this, &TechnologyPage::Refresh);
    if (on && !listening_) {
        if (tech) tech->Regsiter(refresh);
        LanguageManager::Resgiter(world(), refresh);
    } else if (!on && listening_) {
        if (tech) tech->Remove(refresh);
    }
    listening_ = on;
}

void TechnologyPage::OnEnable() {
    // Until the form is initialised there are no slots to redraw, so neither the callbacks nor the
    // refresh are wanted yet.
    if (!isInited) return;
    Listen(true);
    Refresh();
}

void TechnologyPage::OnDisable() {
    Listen(false);
}

void TechnologyPage::OnDestroy() {
    // Objects go before the managers, so one we listen to is still there.
    if (listening_)
        if (TechnologyDataManage* tech = TechnologyDataManage::Instance(world()))
            tech->Remove(Callback::Of(this, &TechnologyPage::Refresh));
    // Not tied to listening_, because OnDisable clears that flag while the language callback stays
    // registered.
    LanguageManager::RemoveAction(world(), Callback::Of(this, &TechnologyPage::Refresh));
}

void TechnologyPage::Show() {
    BaseUIForm::Show();
    LanguageManager::Resgiter(world(), Callback::Of(this, &TechnologyPage::Refresh));
    // The ad request comes after the page is shown, and is skipped when there is no SDKManager.
    if (SDKManager* sdk = SDKManager::Instance(world())) sdk->ShowADS(InterADSType::TeachnologyPage);
}

// The language callback is removed through OnTabClosed, so closing the page itself and closing its
// host share one clean-up.
void TechnologyPage::Close() {
    BaseUIForm::Close();
    OnTabClosed();
    RefreshBoardTowers();
}

void TechnologyPage::OnTabClosed() {
    LanguageManager::RemoveAction(world(), Callback::Of(this, &TechnologyPage::Refresh));
}

// Also serves as the callback for technology and language changes, so it redraws everything from
// the managers. Without a TechnologyDataManage the totals become blank.
void TechnologyPage::Refresh() {
    for (TechCoreItem* item : coreItems)
        if (item) item->Refresh();
    TechnologyDataManage* tech = TechnologyDataManage::Instance(world());
    if (allValueTxt) allValueTxt->SetText(tech ? tech->TotalsText() : std::string());
    const DataManager* data = DataManager::Instance(world());
    // CheckTeach is asked only while the teaching state is Doing; if either manager is missing the
    // object is hidden.
    if (technologyTeachObj)
        technologyTeachObj->SetActive(data && tech && data->technolgyTeach == TeachnolgyTeach::Doing &&
                                      tech->CheckTeach());
}

void TechnologyPage::BagBtnClick() {
    // The name has to equal TechnologyPoolPage::kTypeName, as the page is looked up by text here
    // and not by type.
    if (UIManager* manager = UIManager::Instance(world())) manager->ShowPageByName("TechnologyPoolPage");
}

void TechnologyPage::AllValueTxtShow() {
    if (allValuePanel) allValuePanel->SetActive(true);
}

void TechnologyPage::AllValueTxtClose() {
    if (allValuePanel) allValuePanel->SetActive(false);
}

// The template paths and embedded are passed in as their own defaults, so the values from the
// header hold where the data gives none.
void TechnologyPage::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    centerCorePre = reader.String("centerCorePre", centerCorePre);
    reader.ComponentRefList<engine::RectTransform>("centerTran", centerTran);
    coreItemPre = reader.String("coreItemPre", coreItemPre);
    reader.ComponentRefList<engine::RectTransform>("coreItemTran", coreItemTran);
    reader.ComponentRef<engine::Button>("bagBtn", bagBtn);
    reader.ComponentRef<UIText>("bagBtnTxt", bagBtnTxt);
    reader.ComponentRef<engine::Text>("allValueTxt", allValueTxt);
    reader.ObjectRef("allValuePanel", allValuePanel);
    reader.ComponentRef<engine::Button>("allValueBtn", allValueBtn);
    reader.ObjectRef("technologyTeachObj", technologyTeachObj);
    reader.ComponentRef<engine::Button>("closeBtn", closeBtn);
    embedded = reader.Bool("embedded", embedded);
}

}  // namespace game

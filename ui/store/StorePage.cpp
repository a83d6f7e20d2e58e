/*
 * Decides what each store entry does after a purchase, builds the technology offers, and shows or
 * hides the teaching marks and the balance. Load fills the references that DOInit needs to attach
 * actions and listeners; DOInit also creates the technology views, which Refresh later only
 * redraws. Purchases of the first entry and of the pack end in Refresh, so that entries, marks and
 * balances follow the new state. The teaching marks depend on DataManager's CurStep, the store's
 * CheckTeach and one stored key.
 */
#include "ui/store/StorePage.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Conversion.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/items/DataManager.h"
#include "progression/levels/CheckPointDataManager.h"
#include "progression/store/StoreDataManage.h"
#include "ui/core/UIDefine.h"
#include "ui/core/UIManager.h"
#include "ui/rewards/OpenBoxPage.h"
#include "ui/store/StoreItem.h"
#include "ui/store/StoreUi.h"

namespace game {

namespace {

// A stored value of 0, or none at all, means the score lesson is still open; SupperBoxSuccessTeach
// writes 1.
constexpr std::string_view kTeachScoreKey = "TEACH_SCORE";

void OpenBox(BoxType type) {
    if (UIManager* manager = UIManager::Instance())
        manager->ShowPage<OpenBoxPage>([type](OpenBoxPage& page) { page.SetBox(type); });
}

}  // namespace

// Run this once per page: it adds listeners and technology views without removing earlier ones, so
// a second run would double both.
void StorePage::DOInit() {
    StoreDataManage* store = StoreDataManage::Instance(world());
    if (storeItems[0])
        storeItems[0]->successAction = [this](StoreAttr& attr) {
            StoreDataManage* s = StoreDataManage::Instance();
            std::vector<PaidAward> paid = s ? s->CollectAwards(attr) : std::vector<PaidAward>{};
            Refresh();
            return paid;
        };
    // Slots 1 to 3 take kBoxes[0] to kBoxes[2], so storeItems[1] opens the ADS box and
    // storeItems[3] the Super box. A larger storeItems needs more entries here, or i - 1 runs past
    // the table.
    static constexpr BoxType kBoxes[] = {BoxType::ADS, BoxType::Normal, BoxType::Super};
    for (std::size_t i = 1; i < storeItems.size(); ++i)
        if (storeItems[i])
            storeItems[i]->successAction = [type = kBoxes[i - 1]](StoreAttr&) {
                // This action pays nothing itself, so it returns an empty list after opening the
                // box page.
                OpenBox(type);
                return std::vector<PaidAward>{};
            };
    if (incrediblePack)
        incrediblePack->successAction = [this](StoreAttr& attr) {
            platform::LogInfo("IncrediblePackSuccess");
            StoreDataManage* s = StoreDataManage::Instance();
            if (s == nullptr) return std::vector<PaidAward>{};
            std::vector<PaidAward> paid = s->StoreItemBuySuccess(attr);
            // Books the purchase after the payout; Refresh must follow both to redraw the pack
            // from the updated state.
            s->SetBuyCountAndTimeByStoreId(attr.id);
            Refresh();
            return paid;
        };
    engine::World& w = world();
    store_ui::SetText(debrisTitleTxt, store_ui::Tr(w, "Store_Debris_Title"));
    store_ui::SetText(technologyTitleTxt, store_ui::Tr(w, "Technology"));
    if (store && listTran) {
        for (StoreAttr* offer : store->GetTechnologyData()) {
            engine::GameObject* go = w.resources().Instantiate(std::string(UIPOOL_PATH) + storeTechItemPre,
                                                               &listTran->transform());
            auto* view = go ? go->GetComponent<StoreTechItem>() : nullptr;
            // A template without the component is logged and skipped, so storeTechItems holds no
            // null and Refresh can use its pointers unchecked.
            if (view == nullptr) {
                platform::LogError("StorePage: the offer template " + storeTechItemPre +
                                   " has no StoreTechItem");
                continue;
            }
            go->transform().SetLocalScale(engine::Vec3::One());
            view->SetData(*offer);
            go->SetActive(true);
            storeTechItems.push_back(view);
        }
    }
    store_ui::SetActive(boxTeach, false);
    store_ui::SetActive(scoreTeach, false);
    store_ui::SetText(techMaskTxt,
                      store_ui::TrFormat(w, "Technology_Unlock", std::to_string(kTechnologyUnlockLevel)));
    if (backBtn) backBtn->onClick.AddListener([this] { Close(); });
    // Captured by copy in both listeners, since this local is gone once DOInit returns.
    const auto open = [this](std::string_view page) {
        store_ui::PlayClick(world());
        if (UIManager* manager = UIManager::Instance()) manager->ShowPageByName(page);
    };
    if (freeGemBtn) freeGemBtn->onClick.AddListener([open] { open("FreeDiamondsPop"); });
    if (freeGoldBtn) freeGoldBtn->onClick.AddListener([open] { open("FreeGoldsPop"); });
    if (boxTeach)
        if (auto* button = boxTeach->GetComponent<engine::Button>())
            button->onClick.AddListener([this] {
                // The hand lies over the video box: the tap is the lesson's step and the purchase.
                ADSBoxTeachClick();
                if (storeItems[1]) storeItems[1]->Click();
            });
    if (scoreBtn)
        if (auto* button = scoreBtn->GetComponent<engine::Button>())
            button->onClick.AddListener([this] { SupperBoxSuccessTeach(); });
}

void StorePage::Refresh() {
    for (StoreItem* item : storeItems)
        if (item) item->Refresh();
    if (incrediblePack) incrediblePack->Refresh();
    for (StoreDebrisItem* item : debrisItems)
        if (item) item->Refresh();
    for (StoreTechItem* item : storeTechItems) item->Refresh();
    const CheckPointDataManager* cp = CheckPointDataManager::Instance(world());
    // The mask stays while PassLevel is 50 or less and lifts at 51; without level data it stays
    // too.
    store_ui::SetActive(techItemMask, !cp || cp->PassLevel <= kTechnologyUnlockLevel);
    const DataManager* data = DataManager::Instance(world());
    const StoreDataManage* store = StoreDataManage::Instance(world());
    store_ui::SetActive(boxTeach,
                        data && store && data->CurStep == TeachStep::OpenBox && store->CheckTeach());
    const bool score =
        data && data->CurStep == TeachStep::Score && world().store().GetInt(kTeachScoreKey, 0) == 0;
    store_ui::SetActive(scoreTeach, score);
    store_ui::SetActive(scoreBtn, score);
    RefreshBalance();
}

// Redraws only the balance; entries, mask and teaching marks wait for Refresh.
void StorePage::TimeRefresh() {
    RefreshBalance();
}

void StorePage::RefreshBalance() {
    const CurrencyDataManage* currencies = CurrencyDataManage::Instance(world());
    if (currencies == nullptr) return;
    store_ui::SetText(diamondTxt, Conversion::StringUnit(currencies->GetCount(CurrencyType::Diamond)));
    store_ui::SetText(goldTxt, Conversion::StringUnit(currencies->GetCount(CurrencyType::Coin)));
}

void StorePage::ADSBoxTeachClick() {
    DataManager* data = DataManager::Instance(world());
    // A tap in another step does nothing here, so a late tap can't set the lesson back to
    // LevelCard.
    if (data == nullptr || data->CurStep != TeachStep::OpenBox) return;
    store_ui::SetActive(boxTeach, false);
    // The step changes before Refresh, which would otherwise find CurStep still at OpenBox and
    // could show boxTeach again.
    data->SetTeach(TeachStep::LevelCard);
    Refresh();
}

void StorePage::SupperBoxSuccessTeach() {
    // Once 1 is stored, the next Refresh hides both scoreTeach and scoreBtn.
    world().store().SetInt(kTeachScoreKey, 1);
    OpenBox(BoxType::Super);
}

void StorePage::AdsBoxTeach() {
    OpenBox(BoxType::ADS);
}

void StorePage::StoreBuy(StoreAttr& entry) {
    // Collects the awards directly, without the entry view's successAction, and drops the returned
    // list; Refresh runs even when there is no store.
    if (StoreDataManage* store = StoreDataManage::Instance(world())) (void)store->CollectAwards(entry);
    Refresh();
}

void StorePage::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    // The order of the names fixes the slots: DOInit gives storeItem0 the award payout and the
    // others the ADS, Normal and Super boxes.
    static constexpr const char* kItems[] = {"storeItem0", "storeItem1", "storeItem2", "storeItem3"};
    for (std::size_t i = 0; i < storeItems.size(); ++i)
        reader.ComponentRef<StoreItem>(kItems[i], storeItems[i]);
    reader.ComponentRef<StoreItem>("incrediblePack", incrediblePack);
    reader.ComponentRefList<StoreDebrisItem>("debrisItems", debrisItems);
    reader.ComponentRef<engine::Text>("debrisTitleTxt", debrisTitleTxt);
    reader.ComponentRef<engine::Text>("technologyTitleTxt", technologyTitleTxt);
    storeTechItemPre = reader.String("storeTechItemPre", storeTechItemPre);
    reader.ObjectRef("listTran", listTran);
    reader.ObjectRef("techItemMask", techItemMask);
    reader.ComponentRef<engine::Text>("techMaskTxt", techMaskTxt);
    reader.ObjectRef("boxTeach", boxTeach);
    reader.ObjectRef("scoreTeach", scoreTeach);
    reader.ObjectRef("scoreBtn", scoreBtn);
    reader.ComponentRef<engine::Button>("freeGemBtn", freeGemBtn);
    reader.ComponentRef<engine::Button>("freeGoldBtn", freeGoldBtn);
    reader.ComponentRef<engine::Button>("backBtn", backBtn);
    reader.ComponentRef<engine::Text>("diamondTxt", diamondTxt);
    reader.ComponentRef<engine::Text>("goldTxt", goldTxt);
}

}  // namespace game

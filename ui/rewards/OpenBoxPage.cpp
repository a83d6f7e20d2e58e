/*
 * Runs a box opening as a sequence of states driven by taps. SetBox fetches the lines and must
 * come before Show, which picks the picture from the box type and starts the opening delay. Update
 * then lets taps through, and each tap reveals the next line until one more tap switches to the
 * full list. There a video can append extra lines. isClick gates the taps throughout, and card
 * widgets are pooled in awardCardItems, with used_ telling how many belong to the current box.
 */
#include "ui/rewards/OpenBoxPage.h"

#include <algorithm>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/items/ItemUtil.h"
#include "progression/levels/CheckPointDataManager.h"
#include "services/SDKManager.h"
#include "ui/core/UIDefine.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"
#include "ui/rewards/AwardCardItem.h"
#include "ui/rewards/NewTowerShow.h"
#include "ui/store/StoreUi.h"

namespace game {

namespace {

constexpr int kExtraCardPlacement = static_cast<int>(VideoADSType::BoxPageMore);
constexpr std::string_view kTeachScoreKey = "TEACH_SCORE";
constexpr int kMaxColumns = 4;

}  // namespace

void OpenBoxPage::DOInit() {
    engine::World& w = world();
    store_ui::SetText(titleTxt, store_ui::Tr(w, "Congratulations"));
    store_ui::SetText(adsBtnTxt, store_ui::Tr(w, "Main_ADS_With_Card"));
    store_ui::SetText(confirmTxt, store_ui::Tr(w, "Get_Soon"));
    store_ui::SetText(tapTxt, store_ui::Tr(w, "CLICK_AWAY"));
    if (tapBtn) tapBtn->onClick.AddListener([this] { DoShowCardClick(); });
    if (adsBtn) adsBtn->onClick.AddListener([this] { ADSClick(); });
    if (confirmBtn) confirmBtn->onClick.AddListener([this] { Close(); });
}

// Starts the reveal from the first line. Without a box manager, or with an empty result, the page
// still works: the first tap goes straight to the list view, which has no cards.
void OpenBoxPage::SetBox(BoxType type) {
    boxtype = type;
    curCardIndex = 0;
    BoxDataManager* boxes = BoxDataManager::Instance(world());
    boxPageDatas = boxes ? boxes->OpenBox(type) : std::vector<BoxPageData>{};
    if (boxPageDatas.empty())
        platform::LogError("OpenBoxPage: box " + std::to_string(static_cast<int>(type)) + " opened empty");
}

// Keeps one callback for the next Close; a later call replaces it.
void OpenBoxPage::SetAction(std::function<void()> callback) {
    closeBack_ = std::move(callback);
}

void OpenBoxPage::ShowBox(bool on) {
    if (boxImg) store_ui::SetActive(&boxImg->gameObject(), on);
    if (tapBtn) store_ui::SetActive(&tapBtn->gameObject(), on);
}

void OpenBoxPage::Show() {
    BaseUIForm::Show();
    isAdsing = false;
    isClick = false;
    openLeft_ = kOpenSeconds;
    const auto index = static_cast<std::size_t>(boxtype);
    // A box type beyond the end of the list keeps the picture already set instead of reading out
    // of range.
    if (boxImg && index < boxSprite.size()) boxImg->sprite = boxSprite[index];
    ShowBox(true);
    if (cardShowItem) store_ui::SetActive(&cardShowItem->gameObject(), false);
    // Close leaves the list container active, so a page opened again has to hide it here before
    // the box appears.
    store_ui::SetActive(boxCardContent, false);
    if (modelShow) store_ui::SetActive(&modelShow->gameObject(), false);
    for (AwardCardItem* item : awardCardItems) store_ui::SetActive(&item->gameObject(), false);
    used_ = 0;
    ui_hooks::PlayUiSound(world(), "OpenBox");
    // The box pops open while taps are off.
    if (boxImg) PopIn(boxImg->transform(), 0.4f, kOpenSeconds);
}

// Sets the small starting scale at once, then grows the target to full size. OutBack runs slightly
// past 1 before settling, which gives the pop.
void OpenBoxPage::PopIn(engine::Transform& target, float from, float seconds) {
    target.SetLocalScale(engine::Vec3::One() * from);
    world().tweens().DOScale(target, 1.0f, seconds).SetEase(engine::Ease::OutBack).SetUpdate(true);
}

void OpenBoxPage::Update() {
    // Once the delay has run out this returns early, so isClick is raised once per opening.
    // Otherwise each frame would turn taps back on while a tower is presented or the list is
    // shown.
    if (openLeft_ <= 0) return;
    // Pages stop the battle's clock; the box opens in real time.
    openLeft_ -= world().time().unscaledDeltaTime;
    if (openLeft_ <= 0) isClick = true;
}

// Tells the caller whether the presentation took over. On false nothing was shown, the callback is
// dropped, and the caller goes on with its ordinary card. Without a modelShow the tower isn't
// marked as met, so it can still be presented another time.
bool OpenBoxPage::PresentIfNew(int itemId, std::function<void()> after) {
    if (ItemUtil::GetItemType(itemId) != ItemType::Tower || modelShow == nullptr) return false;
    platform::KeyValueStore& store = world().store();
    const std::string key = std::string(kTowerKey) + std::to_string(itemId);
    if (store.GetInt(key, 0) != 0) return false;
    // Item 12 is stored under "tower12". The mark is written before the presentation, so a second
    // copy in the same box shows as an ordinary card.
    store.SetInt(key, 1);
    platform::LogInfo("有新英雄！");
    modelShow->Init(itemId, std::move(after));
    return true;
}

void OpenBoxPage::DoShowCardClick() {
    if (!isClick) return;
    // With three lines, taps one to three reveal them and the fourth lands here. Taps then stay
    // off until the page is shown again.
    if (curCardIndex >= static_cast<int>(boxPageDatas.size())) {
        isClick = false;
        curCardIndex = 0;
        DoShowAllCard();
        return;
    }
    const BoxPageData line = boxPageDatas[static_cast<std::size_t>(curCardIndex)];
    // Advanced before the line is shown, so the tap that follows a tower's presentation continues
    // with the next line instead of repeating this one.
    ++curCardIndex;
    // Runs when the player confirms the tower: the box comes back and taps count again. The id
    // lookup guards against the page being destroyed in the meantime.
    const bool presented = PresentIfNew(line.itemid, [this, id = gameObject().id(), w = &world()] {
        if (w->Find(id) == nullptr) return;
        ShowBox(true);
        isClick = true;
    });
    if (presented) {
        // Taps stay off while the tower is on screen; the callback above is what turns them on
        // again.
        isClick = false;
        ShowBox(false);
        if (cardShowItem) store_ui::SetActive(&cardShowItem->gameObject(), false);
        return;
    }
    ui_hooks::PlayUiSound(world(), "OpenBoxCard");
    // The card takes the box's place; the tap area stays for the next one.
    if (boxImg) store_ui::SetActive(&boxImg->gameObject(), false);
    if (cardShowItem) {
        store_ui::SetActive(&cardShowItem->gameObject(), true);
        cardShowItem->Init(line.itemid, line.itemCount, line.quailty);
        PopIn(cardShowItem->transform(), 0.3f, kCardSeconds);
    }
}

// Returns the pooled widget at an index, creating as many as are needed to reach it. Widgets are
// kept for later boxes, so callers must fill and activate what they get. Null means the parent or
// a usable template is missing.
AwardCardItem* OpenBoxPage::WidgetAt(std::size_t index) {
    while (awardCardItems.size() <= index) {
        if (awardTran == nullptr) return nullptr;
        engine::GameObject* go =
            world().resources().Instantiate(std::string(UIPOOL_PATH) + awardPre, &awardTran->transform());
        auto* item = go ? go->GetComponent<AwardCardItem>() : nullptr;
        if (item == nullptr) {
            platform::LogError("OpenBoxPage: the card template " + awardPre + " has no AwardCardItem");
            return nullptr;
        }
        awardCardItems.push_back(item);
    }
    return awardCardItems[index];
}

void OpenBoxPage::DoShowAllCard() {
    ShowBox(false);
    if (cardShowItem) store_ui::SetActive(&cardShowItem->gameObject(), false);
    store_ui::SetActive(boxCardContent, true);
    platform::LogInfo("DoShowAllCard===" + std::to_string(boxPageDatas.size()));
    // Two cards give two columns and six give four. The lower bound keeps one column for an empty
    // box.
    if (auto* grid = awardTran ? awardTran->GetComponent<engine::GridLayoutGroup>() : nullptr)
        grid->constraintCount = std::clamp(static_cast<int>(boxPageDatas.size()), 1, kMaxColumns);
    for (std::size_t i = 0; i < boxPageDatas.size(); ++i) {
        AwardCardItem* item = WidgetAt(i);
        if (item == nullptr) break;
        store_ui::SetActive(&item->gameObject(), true);
        item->Init(boxPageDatas[i].itemid, boxPageDatas[i].itemCount, boxPageDatas[i].quailty);
    }
    // Counts lines, not widgets, so it can exceed the pool when a widget could not be made.
    used_ = boxPageDatas.size();
    const SDKManager* services = SDKManager::Instance(world());
    // The offer appears when the service reports at least one video left for this placement.
    if (adsBtn)
        store_ui::SetActive(&adsBtn->gameObject(), services && services->GetADSNum(kExtraCardPlacement) > 0);
}

void OpenBoxPage::ADSClick() {
    if (isAdsing) return;
    SDKManager* services = SDKManager::Instance(world());
    if (services == nullptr) return;
    // Blocks a second press until the video reports back. A failed video clears it, so the player
    // can try again, while a watched one hides the button.
    isAdsing = true;
    services->ShowADS(kExtraCardPlacement, [this, id = gameObject().id(), w = &world()](bool watched) {
        if (w->Find(id) == nullptr) return;
        isAdsing = false;
        if (!watched) {
            if (UIManager* manager = UIManager::Instance()) manager->ShowMessage("WATCH_FAILED");
            return;
        }
        CreatADSItem();
        if (adsBtn) store_ui::SetActive(&adsBtn->gameObject(), false);
    });
}

// Appends the extra lines to the open list without rebuilding it. Each takes the widget right
// after those in use: with three cards shown, the extra one gets index 3.
void OpenBoxPage::CreatADSItem() {
    BoxDataManager* boxes = BoxDataManager::Instance(world());
    if (boxes == nullptr) return;
    for (const BoxPageData& line : boxes->OpenExtraOne(boxtype)) {
        boxPageDatas.push_back(line);
        AwardCardItem* item = WidgetAt(used_);
        if (item == nullptr) return;
        ++used_;
        store_ui::SetActive(&item->gameObject(), true);
        item->Init(line.itemid, line.itemCount, line.quailty);
        // A tower met for the first time covers the list: the container is hidden during the
        // presentation and shown again on confirm, with the new card already in place.
        if (PresentIfNew(line.itemid, [this, id = gameObject().id(), w = &world()] {
                if (w->Find(id) != nullptr) store_ui::SetActive(boxCardContent, true);
            }))
            store_ui::SetActive(boxCardContent, false);
    }
}

std::vector<AwardCardItem*> OpenBoxPage::ShownCards() const {
    std::vector<AwardCardItem*> shown;
    // Bounded by the pool as well, because used_ may be larger than the number of widgets.
    for (std::size_t i = 0; i < used_ && i < awardCardItems.size(); ++i) shown.push_back(awardCardItems[i]);
    return shown;
}

void OpenBoxPage::Close() {
    if (!gameObject().activeSelf()) return;
    BaseUIForm::Close();
    for (AwardCardItem* item : awardCardItems) store_ui::SetActive(&item->gameObject(), false);
    used_ = 0;
    // Moved out before the call, so a callback that opens another box and sets a new action
    // doesn't have it erased here.
    std::function<void()> back = std::move(closeBack_);
    closeBack_ = {};
    if (back) back();
    const CheckPointDataManager* cp = CheckPointDataManager::Instance(world());
    // Checked after the callback, so a level or key it changes counts. The rating form opens when
    // the key is exactly 1, the level is a normal one and the page resource exists.
    if (cp && cp->nowLevelTpye == LEVEL_TYPE::Normal && world().store().GetInt(kTeachScoreKey, 0) == 1)
        if (UIManager* manager = UIManager::Instance(world()))
            if (world().resources().Exists(std::string(UIPageURL) + "ScorePop"))
                manager->ShowPageByName("ScorePop");
}

void OpenBoxPage::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<engine::Text>("titleTxt", titleTxt);
    reader.ComponentRef<engine::Button>("adsBtn", adsBtn);
    reader.ComponentRef<engine::Text>("adsBtnTxt", adsBtnTxt);
    reader.ComponentRef<engine::Button>("confirmBtn", confirmBtn);
    reader.ComponentRef<engine::Text>("confirmTxt", confirmTxt);
    reader.ComponentRef<engine::Button>("tapBtn", tapBtn);
    reader.ComponentRef<engine::Text>("tapTxt", tapTxt);
    boxSprite = reader.StringList("boxSprite");
    reader.ComponentRef<engine::Image>("boxImg", boxImg);
    reader.ObjectRef("awardTran", awardTran);
    awardPre = reader.String("awardPre", awardPre);
    reader.ComponentRef<AwardCardItem>("cardShowItem", cardShowItem);
    reader.ObjectRef("boxCardContent", boxCardContent);
    reader.ComponentRef<NewTowerShow>("modelShow", modelShow);
}

}  // namespace game

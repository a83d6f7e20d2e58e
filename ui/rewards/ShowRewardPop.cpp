/*
 * Lists the store's reward map and, in special mode, settles a coin level. The caller fills the
 * map and sets isSpecial before Show, which turns each entry into a pooled row. From there either
 * Close or a watched video calls GetAward, and paid_ lets the first of them pay. Close empties the
 * map, so the payout has to come before it, and the return to normal levels comes last because the
 * payout depends on the current level.
 */
#include "ui/rewards/ShowRewardPop.h"

#include <algorithm>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/Log.h"
#include "progression/items/DataManager.h"
#include "progression/levels/CheckPointDataManager.h"
#include "progression/store/StoreDataManage.h"
#include "services/SDKManager.h"
#include "ui/core/UIDefine.h"
#include "ui/core/UIDoTweenAnim.h"
#include "ui/core/UIManager.h"
#include "ui/store/StoreUi.h"

namespace game {

namespace {

constexpr int kMaxColumns = 4;

// Gives null when the row has no such child or the child has no text component, so a template may
// lack either part.
engine::Text* ChildText(engine::GameObject& row, std::string_view name) {
    engine::Transform* t = row.transform().Find(name);
    return t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
}

engine::Image* ChildImage(engine::GameObject& row, std::string_view name) {
    engine::Transform* t = row.transform().Find(name);
    return t ? t->gameObject().GetComponent<engine::Image>() : nullptr;
}

}  // namespace

void ShowRewardPop::DOInit() {
    engine::World& w = world();
    store_ui::SetText(titleTxt, store_ui::Tr(w, "Congratulations"));
    store_ui::SetText(determineTxt, store_ui::Tr(w, "Confirm"));
    store_ui::SetText(adBtnTxt, store_ui::Tr(w, "Reward_Double"));
    if (determine) determine->onClick.AddListener([this] { Close(); });
    if (adBtn) adBtn->onClick.AddListener([this] { ADBClick(); });
}

bool ShowRewardPop::IsCoinLevel() const {
    const CheckPointDataManager* cp = CheckPointDataManager::Instance(world());
    return cp && cp->nowLevelTpye == LEVEL_TYPE::Coin;
}

void ShowRewardPop::Show() {
    BaseUIForm::Show();
    paid_ = false;
    adsing_ = false;
    // Rows are reused between showings. Hiding them all first keeps leftovers of a longer earlier
    // list out of a shorter one.
    for (engine::GameObject* row : rows) row->SetActive(false);
    const StoreDataManage* store = StoreDataManage::Instance(world());
    std::size_t i = 0;
    if (store && scrollRect) {
        // As many columns as rewards, up to four, so a short list sits in the middle.
        if (auto* grid = scrollRect->GetComponent<engine::GridLayoutGroup>())
            grid->constraintCount =
                std::clamp(static_cast<int>(store->showRewardDictionary.size()), 1, kMaxColumns);
        for (const auto& [icon, value] : store->showRewardDictionary) {
            // A new row is made when the pool has run out. If that fails, the rows filled so far
            // remain shown.
            if (rows.size() <= i) {
                engine::GameObject* go = world().resources().Instantiate(std::string(UIPOOL_PATH) + showItem,
                                                                         &scrollRect->transform());
                if (go == nullptr) break;
                rows.push_back(go);
            }
            engine::GameObject& row = *rows[i];
            // A value holds the count and, after an underscore, the quality. "5_2" gives count "5"
            // and quality 2; a plain "5" has no underscore, so substr takes the whole text and the
            // quality is 0.
            const std::size_t at = value.find('_');
            const std::string count = value.substr(0, at);
            const int quality = at == std::string::npos ? 0 : std::atoi(value.c_str() + at + 1);
            store_ui::SetSprite(ChildImage(row, "icon"), icon);
            store_ui::SetText(ChildText(row, "count"), "X" + count);
            if (auto* bg = row.GetComponent<engine::Image>()) bg->sprite = store_ui::QualityFrame(quality);
            row.SetActive(true);
            ++i;
        }
    }
    // Only the coin level's own reward doubles: a purchase shown during a coin level does not.
    const CheckPointDataManager* cp = CheckPointDataManager::Instance(world());
    const bool special = isSpecial && cp && cp->nowLevelTpye != LEVEL_TYPE::Normal;
    if (adBtn) store_ui::SetActive(&adBtn->gameObject(), special);
}

// Reads the rows back from their widgets, skipping hidden pool rows. A missing part becomes an
// empty string, so each entry still stands for one visible row.
std::vector<ShowRewardPop::Row> ShowRewardPop::ShownRows() const {
    std::vector<Row> shown;
    for (engine::GameObject* row : rows) {
        if (!row->activeSelf()) continue;
        const engine::Image* icon = ChildImage(*row, "icon");
        const engine::Text* count = ChildText(*row, "count");
        const auto* bg = row->GetComponent<engine::Image>();
        shown.push_back({icon ? icon->sprite : "", count ? count->text() : "", bg ? bg->sprite : ""});
    }
    return shown;
}

// Pays the diamonds of the map's "icon_dim" entry, multiplied by _times. With "30" stored, closing
// pays 30 and the video 60. Outside special mode or a coin level nothing is paid, yet the showing
// still counts as settled.
void ShowRewardPop::GetAward(int _times) {
    // One payout per showing: the video's double and the close's single never both pay.
    if (paid_) return;
    paid_ = true;
    if (isSpecial && IsCoinLevel()) {
        // atoi stops at the underscore, so a value such as "30_4" still counts as 30.
        StoreDataManage* store = StoreDataManage::Instance(world());
        DataManager* items = DataManager::Instance(world());
        if (store && items)
            if (auto it = store->showRewardDictionary.find("icon_dim");
                it != store->showRewardDictionary.end())
                items->CollectData(static_cast<int>(CurrencyType::Diamond),
                                   _times * std::atoi(it->second.c_str()));
    }
}

void ShowRewardPop::BackToNormal() {
    if (UIManager* manager = UIManager::Instance(world())) manager->GoToLevel(LEVEL_TYPE::Normal);
}

void ShowRewardPop::ADBClick() {
    // Refuses a press while a video runs or after the payout, so no video is watched for nothing.
    if (adsing_ || paid_) return;
    SDKManager* services = SDKManager::Instance(world());
    if (services == nullptr) return;
    adsing_ = true;
    services->ShowADS(kCoinLevelPlacement, [this, id = gameObject().id(), w = &world()](bool watched) {
        // The page may be destroyed before the video ends, so it is looked up by id before any
        // member is touched.
        if (w->Find(id) == nullptr) return;
        adsing_ = false;
        if (!watched) {
            if (UIManager* manager = UIManager::Instance()) manager->ShowMessage("WATCH_FAILED");
            return;
        }
        // Remembered because isSpecial is cleared before Close. That makes Close skip its single
        // payout and its own return to normal levels, leaving one level change, made below. If the
        // player closed the pop-up during the video and it wasn't shown again, paid_ and the
        // cleared flag make all of this do nothing.
        const bool wasSpecial = isSpecial;
        GetAward(2);
        isSpecial = false;
        Close();
        if (wasSpecial) BackToNormal();
    });
}

void ShowRewardPop::Close() {
    if (!gameObject().activeSelf()) return;
    const bool special = isSpecial;
    // Must run before the map is cleared and before the level changes, since GetAward reads both.
    // After a video it isn't reached, because isSpecial is already false.
    if (special) GetAward(1);
    BaseUIForm::Close();
    isSpecial = false;
    if (StoreDataManage* store = StoreDataManage::Instance(world())) store->showRewardDictionary.clear();
    // Comes last: the form is closed and its state reset by the time the level changes. The local
    // copy is needed because isSpecial was cleared above.
    if (special) BackToNormal();
}

void ShowRewardPop::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    showItem = reader.String("showItem", showItem);
    reader.ObjectRef("scrollRect", scrollRect);
    reader.ComponentRef<engine::Button>("adBtn", adBtn);
    reader.ComponentRef<engine::Text>("adBtnTxt", adBtnTxt);
    reader.ComponentRef<engine::Button>("determine", determine);
    reader.ComponentRef<engine::Text>("determineTxt", determineTxt);
    reader.ComponentRef<engine::Text>("titleTxt", titleTxt);
}

}  // namespace game

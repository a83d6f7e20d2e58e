/*
 * Shows one timed boost and lets the player extend it by watching a video. SetType chooses the
 * boost and Refresh then fills the widgets, since choosing alone doesn't redraw them; TimeRefresh
 * updates just the remaining time. The boost's data stays with TimeItemManage and is looked up on
 * each call. The damage boost also takes part in a lesson held in DataManager, which this pop-up
 * can end.
 */
#include "ui/rewards/TimeItemPop.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "progression/boosts/TimeItemManage.h"
#include "progression/items/DataManager.h"
#include "ui/core/UIManager.h"
#include "ui/main/MainPage.h"
#include "ui/store/StoreUi.h"

namespace game {

namespace {

// True for the damage boost while the lesson is at its double-attack step; other boosts never show
// the hint.
bool InDoubleAttackLesson(TimeItemType type) {
    const DataManager* data = DataManager::Instance();
    return type == TimeItemType::Damage && data && data->gameFailedTeach == GameFailedTeach::DoubleAttack;
}

// Moves the lesson on from this one step. At any other step it changes nothing, so a repeated call
// can't set progress back.
void EndDoubleAttackLesson() {
    if (DataManager* data = DataManager::Instance();
        data && data->gameFailedTeach == GameFailedTeach::DoubleAttack)
        data->SetGameFailedTeach(GameFailedTeach::MergeIdle);
}

}  // namespace

void TimeItemPop::DOInit() {
    if (watchBtn) watchBtn->onClick.AddListener([this] { WatchClick(); });
    if (closeBtn) closeBtn->onClick.AddListener([this] { Close(); });
}

void TimeItemPop::SetType(TimeItemType _type) {
    type = _type;
    const TimeItemManage* boosts = TimeItemManage::Instance(world());
    const TimeItemAttr* boost = boosts ? boosts->GetData(type) : nullptr;
    // A boost that already has an active segment needs no lesson, so it ends as soon as the pop-up
    // is pointed at it.
    if (InDoubleAttackLesson(type) && boost && boost->saveData.activeNum > 0) EndDoubleAttackLesson();
}

void TimeItemPop::Refresh() {
    engine::World& w = world();
    const TimeItemManage* boosts = TimeItemManage::Instance(world());
    const TimeItemAttr* boost = boosts ? boosts->GetData(type) : nullptr;
    // Without data or a config entry the widgets keep what they showed before.
    if (boost == nullptr || boost->cfg == nullptr) return;
    store_ui::SetText(nameTxt, store_ui::Tr(w, boost->cfg->name));
    store_ui::SetText(descTxt, store_ui::Tr(w, boost->cfg->desc));
    store_ui::SetText(awardTxt, store_ui::Tr(w, "Watch_Five_Get_Award"));
    // Whole minutes by integer division: 1800 gives "+30" and 90 gives "+1".
    store_ui::SetText(watchTxt,
                      "+" + std::to_string(boost->cfg->addOnceTime / 60) + store_ui::Tr(w, "Minute"));
    store_ui::SetSprite(icon, boost->cfg->icon);
    // Lights the first activeNum segments: with 2 active, indexes 0 and 1 are on and the rest off.
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (segments[i])
            segments[i]->sprite = static_cast<int>(i) < boost->saveData.activeNum ? segmentOn : segmentOff;
    store_ui::SetActive(teachObj, InDoubleAttackLesson(type) && boost->saveData.activeNum <= 0);
    TimeRefresh();
}

// Can be called by itself to update the clock without rebuilding texts and pictures; a missing
// boost reads "00:00".
void TimeItemPop::TimeRefresh() {
    const TimeItemManage* boosts = TimeItemManage::Instance(world());
    const TimeItemAttr* boost = boosts ? boosts->GetData(type) : nullptr;
    store_ui::SetText(timeTxt, boost ? boost->GetCoolTimeStr() : std::string("00:00"));
}

void TimeItemPop::WatchClick() {
    if (watching_) return;
    TimeItemManage* boosts = TimeItemManage::Instance(world());
    if (boosts == nullptr) return;
    // The lesson ends on the press itself, so a video that fails doesn't bring the hint back.
    if (InDoubleAttackLesson(type)) {
        EndDoubleAttackLesson();
        store_ui::SetActive(teachObj, false);
    }
    watching_ = true;
    const TimeItemAttr* boost = boosts->GetData(type);
    // Read before the video starts, because the count may have moved on by the time the answer
    // arrives. True when one segment is left to fill: if kSegments is 5, that is an activeNum of
    // 4.
    const bool bonus = boost && boost->saveData.activeNum == TimeItemAttr::kSegments - 1;
    boosts->WatchForPopup(type, [this, bonus, id = gameObject().id(), w = &world()](bool watched) {
        // Looked up by id, as the form may be destroyed while the video plays.
        if (w->Find(id) == nullptr) return;
        watching_ = false;
        if (!watched) {
            if (UIManager* manager = UIManager::Instance()) manager->ShowMessage("WATCH_FAILED");
            return;
        }
        if (bonus) FlyDiamonds();
        Refresh();
    });
}

// Plays the flight of icons from the watch button to the main page's store button. It adds no
// diamonds itself. If the main page is of another type or a button is missing, the effect is
// skipped and the caller still refreshes.
void TimeItemPop::FlyDiamonds() {
    UIManager* manager = UIManager::Instance(world());
    auto* main = manager ? dynamic_cast<MainPage*>(manager->mainPage()) : nullptr;
    if (main == nullptr || main->storeBtn == nullptr || watchBtn == nullptr) return;
    manager->SetMoneyEffect(&transform(), watchBtn->transform().position(),
                            main->storeBtn->transform().position(), store_ui::Sprite("icon_dim"),
                            kBonusIcons);
}

void TimeItemPop::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<engine::Text>("nameTxt", nameTxt);
    reader.ComponentRef<engine::Text>("descTxt", descTxt);
    reader.ComponentRef<engine::Text>("timeTxt", timeTxt);
    reader.ComponentRef<engine::Text>("awardTxt", awardTxt);
    reader.ComponentRef<engine::Text>("watchTxt", watchTxt);
    reader.ComponentRef<engine::Image>("icon", icon);
    reader.ComponentRef<engine::Button>("watchBtn", watchBtn);
    reader.ComponentRef<engine::Button>("closeBtn", closeBtn);
    reader.ComponentRefList<engine::Image>("segments", segments);
    reader.ObjectRef("teachObj", teachObj);
    segmentOn = reader.String("segmentOn", segmentOn);
    segmentOff = reader.String("segmentOff", segmentOff);
}

}  // namespace game

/*
 * Turns the award records held by DailyAwardSystem into cards and lets the player claim from them.
 * DOInit instantiates a card for the days ahead of kLastDay and fills the lastDay card that Load
 * bound, so Refresh has cards to update only once it has run. The cards keep pointers to the
 * system's records, so after SignClick has called Claim, Refresh simply reads the states again for
 * the marks and the sign button.
 */
#include "ui/tasks/DailyAwardPop.h"

#include "battle/effects/ImageManager.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/Language.h"
#include "foundation/config/ConfigRecords.h"
#include "platform/Log.h"
#include "progression/boxes/BoxDataManager.h"
#include "progression/tasks/DailyAwardSystem.h"
#include "ui/core/UiHooks.h"
#include "ui/main/MainPageHooks.h"

namespace game {

void DailyAwardChild::Init(DailyAwardAttr& award) {
    // The card keeps a pointer, not a copy, so the record has to outlive it.
    curdata = &award;
    if (dayTxt) {
        dayTxt->SetTransText("DAILY");
        // lastStr is assigned directly, so the Refresh after it has the text rebuilt with the day
        // number.
        dayTxt->lastStr = std::to_string(award.id);
        dayTxt->Refresh();
    }
    if (award.cfg) {
        if (awardImg)
            if (const ImageManager* images = ImageManager::Instance(world())) {
                const std::string& sprite = images->GetSprite(award.cfg->icon);
                // With an empty sprite name the image keeps the picture it already has.
                if (!sprite.empty()) awardImg->sprite = sprite;
            }
        if (decTxt) decTxt->SetTransText(award.cfg->desc);
    }
    Refresh();
}

// Got and CanGet turn on one mark each; a day in another state, or a card without data, shows
// neither.
void DailyAwardChild::Refresh() {
    const bool got = curdata && curdata->saveData.state == DailyAwardState::Got;
    if (gotObj) gotObj->SetActive(got);
    if (todayObj) todayObj->SetActive(curdata && curdata->saveData.state == DailyAwardState::CanGet);
}

void DailyAwardChild::Load(engine::ComponentReader& reader) {
    reader.ComponentRef<UIText>("dayTxt", dayTxt);
    reader.ComponentRef<engine::Image>("awardImg", awardImg);
    reader.ComponentRef<UIText>("decTxt", decTxt);
    reader.ObjectRef("gotObj", gotObj);
    reader.ObjectRef("todayObj", todayObj);
}

void DailyAwardPop::DOInit() {
    if (titleTxt) titleTxt->SetTransText("DailyAwardPop_Title");
    if (getTxt) getTxt->SetTransText("Sign_Up");
    if (getBtn) getBtn->onClick.AddListener([this] { SignClick(); });
    if (closeBtn) closeBtn->onClick.AddListener([this] { OnBack(); });
    const DailyAwardSystem* system = DailyAwardSystem::Instance(world());
    if (system == nullptr) return;
    for (const auto& award : system->dailyAwardAttrs) {
        // The loop ends here, so day 7 has to follow the other days in the list: with ids 1 to 7
        // in order, six cards are instantiated and the seventh record goes to lastDay.
        if (award->id == kLastDay) {
            if (lastDay) lastDay->Init(*award);
            break;  // later days are not shown
        }
        engine::GameObject* go = world().resources().Instantiate(awardPre, awardListTran);
        DailyAwardChild* child = go ? go->GetComponent<DailyAwardChild>() : nullptr;
        if (child == nullptr) {
            platform::LogError("DailyAwardPop: the template " + awardPre + " has no DailyAwardChild");
            // Without this the object would stay under the list as a card that Refresh never
            // reaches.
            if (go) world().Destroy(*go);
            continue;
        }
        go->SetActive(true);
        child->Init(*award);
        awards.push_back(child);
    }
}

void DailyAwardPop::Show() {
    BaseUIForm::Show();
    // The cards are built once, while the states may change between two showings.
    Refresh();
}

void DailyAwardPop::Refresh() {
    const DailyAwardSystem* system = DailyAwardSystem::Instance(world());
    if (getBtn) getBtn->SetInteractable(system && system->CheckCanGet());
    for (DailyAwardChild* child : awards) child->Refresh();
    if (lastDay) lastDay->Refresh();
}

void DailyAwardPop::SignClick() {
    DailyAwardSystem* system = DailyAwardSystem::Instance(world());
    if (system == nullptr) return;
    const DailyAwardClaim claim = system->Claim();
    // A claim may bring a box. The main page's hook presents it if one is set; otherwise
    // BoxDataManager opens it directly and the result is dropped.
    if (claim.box) {
        engine::World& w = world();
        if (MainPageHooks& h = MainPageHooks::Of(w); h.showBoxPage)
            h.showBoxPage(*claim.box, [] {});
        else if (BoxDataManager* boxes = BoxDataManager::Instance(w))
            (void)boxes->OpenBox(*claim.box);
    }
    Refresh();
}

void DailyAwardPop::OnBack() {
    ui_hooks::PlayUiSound(world(), "Click_2");
    Close();
}

void DailyAwardPop::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<UIText>("titleTxt", titleTxt);
    reader.ComponentRef<UIText>("getTxt", getTxt);
    reader.ComponentRef<engine::Button>("getBtn", getBtn);
    reader.ComponentRef<engine::Button>("closeBtn", closeBtn);
    awardPre = reader.String("awardPre", awardPre);
    reader.TransformRef("awardListTran", awardListTran);
    reader.ComponentRef<DailyAwardChild>("lastDay", lastDay);
}

}  // namespace game

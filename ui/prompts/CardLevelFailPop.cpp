/*
 * Offers one of two ways out of a lost challenge level, chosen by the plays left on its activity.
 * Show looks the activity up again each time it runs and decides which button is visible, and the
 * click handlers then work on the pointer it stored. A restart adds to playCount, while a watched
 * advertisement takes one off and runs Show again. Both closing routes share isReStart, which
 * tells Close whether a level has already been chosen.
 */
#include "ui/prompts/CardLevelFailPop.h"

#include <string>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Language.h"
#include "progression/tasks/ActivityDataManager.h"
#include "services/SDKManager.h"
#include "ui/core/UIDoTweenAnim.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"

namespace game {

// bound_ keeps a repeated call from adding the listeners twice, which would make one click on
// reStart count two plays.
void CardLevelFailPop::Awake() {
    if (bound_) return;
    bound_ = true;
    if (reStart) reStart->onClick.AddListener([this] { ReStartClick(); });
    if (adBtn) adBtn->onClick.AddListener([this] { AdBtnClick(); });
}

void CardLevelFailPop::Show() {
    BaseUIForm::Show();
    isReStart = false;
    ActivityDataManager* activities = ActivityDataManager::Instance(world());
    mActivityAttr = activities ? activities->GetActivityAttrById(kChallengeActivity) : nullptr;
    // A missing activity counts as zero plays, so the advertisement button is the one shown.
    const int remaining = mActivityAttr ? mActivityAttr->RemainingPlays() : 0;
    if (countText) {
        std::string text;
        if (!FormatWithArgument(ui_hooks::Translate(world(), "Activity_Remaining_Times"),
                                std::to_string(remaining), text))
            text = std::to_string(remaining);
        countText->SetText(text);
    }
    if (reStart) reStart->gameObject().SetActive(remaining > 0);
    if (adBtn) adBtn->gameObject().SetActive(remaining <= 0);
}

void CardLevelFailPop::ReStartClick() {
    if (mActivityAttr == nullptr || mActivityAttr->cfg == nullptr) return;
    mActivityAttr->saveData.playCount += 1;
    mActivityAttr->Save();
    LEVEL_TYPE mode = LEVEL_TYPE::CHALLENGE;
    if (mActivityAttr->cfg->activityTypeValue)
        mode = ActivityDataManager::GetLevelTypeByActivityType(*mActivityAttr->cfg->activityTypeValue);
    // Must be set before closing, because Close would otherwise send the player to the normal
    // level on top of the mode chosen here.
    isReStart = true;
    if (UIManager* manager = UIManager::Instance(world())) manager->GoToLevel(mode);
    if (auto* anim = gameObject().GetComponent<UIDoTweenAnim>())
        anim->HideDoTweenAnim();
    else
        Close();
}

void CardLevelFailPop::AdBtnClick() {
    SDKManager* sdk = SDKManager::Instance(world());
    if (sdk == nullptr) return;
    const engine::ObjectId self = gameObject().id();
    engine::World* w = &world();
    // The callback may run after this page is gone, so it captures the object's id and looks the
    // page up again instead of holding this.
    sdk->ShowADS(kAdPlacement, [w, self](bool watched) {
        engine::GameObject* go = w->Find(self);
        auto* pop = go ? go->GetComponent<CardLevelFailPop>() : nullptr;
        if (!watched) {
            if (UIManager* manager = UIManager::Instance(*w)) manager->ShowMessage("WATCH_FAILED");
            return;
        }
        if (pop == nullptr || pop->mActivityAttr == nullptr) return;
        pop->mActivityAttr->saveData.playCount -= 1;
        pop->mActivityAttr->Save();
        // Showing again rereads the remaining plays, which updates the count text and swaps the
        // buttons if a play is now available.
        pop->Show();
    });
}

void CardLevelFailPop::Close() {
    BaseUIForm::Close();
    if (isReStart) return;
    if (UIManager* manager = UIManager::Instance(world())) manager->GoToLevel(LEVEL_TYPE::Normal);
}

void CardLevelFailPop::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<engine::Text>("countText", countText);
    reader.ComponentRef<engine::Button>("adBtn", adBtn);
    reader.ComponentRef<engine::Button>("reStart", reStart);
}

}  // namespace game

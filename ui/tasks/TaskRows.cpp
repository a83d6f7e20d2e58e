/*
 * Draws the parts that task and achievement rows have in common. The derived row sets rewardID and
 * rewardCount and then calls Show, which stores the rank for the page's sorting and updates
 * whichever widgets are bound.
 */
#include "ui/tasks/TaskRows.h"

#include <algorithm>

#include "battle/effects/ImageManager.h"
#include "engine/core/ComponentReader.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/Language.h"
#include "foundation/config/ConfigMgr.h"

namespace game {

std::string RewardIcon(engine::World& world, int itemId) {
    std::string name = std::to_string(itemId);
    // An id without a currency record is looked up by its digits, so item 12 asks for the image
    // "12".
    if (const ConfigMgr* cfg = ConfigMgr::Instance(world))
        if (const CurrencyData* currency = cfg->FindCurrency(itemId)) name = currency->icon;
    const ImageManager* images = ImageManager::Instance(world);
    return images ? images->GetSprite(name) : std::string();
}

void TaskRow::Show(const std::string& descKey, int current, int target, int state) {
    rank_ = state;
    engine::World& w = world();
    if (awardImg) {
        const std::string icon = RewardIcon(w, rewardID);
        if (!icon.empty()) awardImg->sprite = icon;
    }
    if (awardCountTxt) awardCountTxt->SetText("X" + std::to_string(rewardCount));
    if (descTxt) descTxt->SetFormat(descKey, std::to_string(target));
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // Progress 7 of 5 shows as 5/5 with a full bar, 2 of 5 fills 0.4, and a target of 0 gives an
    // empty bar without dividing by zero.
    const int shown = std::clamp(current, 0, std::max(target, 0));
    if (fillTxt) fillTxt->SetText(std::to_string(shown) + "/" + std::to_string(target));
    if (fillImg)
        fillImg->SetValueWithoutNotify(target > 0 ? static_cast<float>(shown) / static_cast<float>(target)
                                                  : 0);
    // If Load bound no group, the one on the row's own object is looked up and kept for later
    // calls.
    if (canvas == nullptr) canvas = gameObject().GetComponent<engine::CanvasGroup>();
    if (canvas) canvas->SetAlpha(state == 0 ? 1.0f : state == 2 ? 0.6f : 0.8f);
    if (getBtn) getBtn->SetInteractable(state == 0);
    // Rows in progress also read "Get"; the disabled button and the lower alpha set them apart
    // from collectable ones.
    if (getBtnTxt) getBtnTxt->SetTransText(state == 2 ? "Task_Claimed" : "Get");
}

void TaskRow::LoadRow(engine::ComponentReader& reader) {
    reader.ComponentRef<engine::Image>("awardImg", awardImg);
    reader.ComponentRef<engine::Text>("awardCountTxt", awardCountTxt);
    reader.ComponentRef<UIText>("descTxt", descTxt);
    reader.ComponentRef<engine::Text>("fillTxt", fillTxt);
    reader.ComponentRef<engine::Slider>("fillImg", fillImg);
    reader.ComponentRef<engine::CanvasGroup>("canvas", canvas);
    reader.ComponentRef<engine::Button>("getBtn", getBtn);
    reader.ComponentRef<UIText>("getBtnTxt", getBtnTxt);
}

}  // namespace game

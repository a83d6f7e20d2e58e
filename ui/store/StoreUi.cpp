/*
 * Gives the store and reward pages shared helpers for texts, pictures, player level and rewards,
 * which skip null widgets and use a fallback or do nothing when a manager is absent.
 */
#include "ui/store/StoreUi.h"

#include <cmath>

#include "battle/effects/ImageManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/Language.h"
#include "progression/items/PlayerDataManage.h"
#include "progression/store/StoreDataManage.h"
#include "ui/core/UiHooks.h"

namespace game::store_ui {

std::string Tr(engine::World& world, std::string_view key) {
    return ui_hooks::Translate(world, key);
}

std::string TrFormat(engine::World& world, std::string_view key, std::string_view argument) {
    const std::string pattern = Tr(world, key);
    std::string out;
    // If the argument can't be put into the pattern, the label shows the bare translated pattern
    // rather than an empty text.
    if (!FormatWithArgument(pattern, argument, out)) return pattern;
    return out;
}

void SetText(engine::Text* label, std::string text) {
    if (label) label->SetText(std::move(text));
}

void SetActive(engine::GameObject* go, bool on) {
    // Skips the call when the object already has the wanted state, so repeated refreshes don't
    // switch it again.
    if (go && go->activeSelf() != on) go->SetActive(on);
}

std::string Sprite(std::string_view name) {
    if (const ImageManager* images = ImageManager::Instance()) return images->GetSprite(name);
    return "Art/icons/package.svg";
}

void SetSprite(engine::Image* image, std::string_view name) {
    if (image) image->sprite = Sprite(name);
}

std::string QualityFrame(int quality) {
    // Values outside 0 to 3 fall back to frame 0: both 4 and -1 give frame_q0.
    if (quality < 0 || quality > 3) quality = 0;
    return "Art/UI/frame_q" + std::to_string(quality) + ".svg";
}

int PlayerLevel() {
    const PlayerDataManage* player = PlayerDataManage::Instance();
    return player ? player->Level() : 1;
}

int GoldMultiplier() {
    // Rounds up, so levels 1 to 5 give 1 and level 6 gives 2.
    return static_cast<int>(std::ceil(static_cast<double>(PlayerLevel()) * 0.2));
}

void ShowPaid(const std::vector<PaidAward>& paid) {
    StoreDataManage* store = StoreDataManage::Instance();
    // An empty list opens no pop-up.
    if (store == nullptr || paid.empty()) return;
    store->AddPaid(paid);
    store->ShowRewardPop();
}

void PlayClick(engine::World& world) {
    ui_hooks::PlayUiSound(world, "Click_1");
}

}  // namespace game::store_ui

/*
 * Reads the live interface to tell the routines which controls exist and where a tap would land.
 * Tappable is the strict test, ending in a raycast; RewardDismiss settles for a visible control.
 */
#include "app/bot/pages/PageSight.h"

#include "app/bot/BotHand.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "ui/main/MainPage.h"

namespace app::pages {

game::MainPage* MainPageOf(engine::World& world) {
    game::UIManager* manager = game::UIManager::Instance(world);
    // The cast also gives null when the current main page is missing or of another type.
    return manager ? dynamic_cast<game::MainPage*>(manager->mainPage()) : nullptr;
}

bool Shown(const engine::GameObject* object) {
    return object != nullptr && object->activeInHierarchy();
}

std::optional<engine::Vec2> Tappable(engine::World& world, const engine::GameObject* control) {
    if (!Shown(control)) return std::nullopt;
    // A control without a Selectable passes; only one that refuses presses is turned down.
    if (const auto* selectable = control->GetComponent<engine::Selectable>();
        selectable && !selectable->IsInteractable())
        return std::nullopt;
    const auto* rect = control->GetComponent<engine::RectTransform>();
    if (rect == nullptr) return std::nullopt;
    const engine::Vec2 at = CentreOf(*rect);
    // IsChildOf counts the object itself.
    const engine::GameObject* hit = engine::RaycastUi(world, at);
    // The hit may be a label or icon inside the control, which still counts. A hit elsewhere means
    // something covers its centre.
    if (hit == nullptr || !hit->transform().IsChildOf(control->transform())) return std::nullopt;
    return at;
}

std::optional<engine::Vec2> Tappable(engine::World& world, const engine::Component* control) {
    return control ? Tappable(world, &control->gameObject()) : std::nullopt;
}

std::optional<engine::Vec2> RewardDismiss(engine::World& world) {
    static constexpr std::string_view kButtons[][2] = {{"OpenBoxPage", "Content/NewTower/ConfirmBtn"},
                                                       {"OpenBoxPage", "Content/AllCards/ConfirmBtn"},
                                                       {"OpenBoxPage", "Content/Tap"},
                                                       {"ShowRewardPop", "Content/OkBtn"}};
    // The first visible entry wins. No raycast is made, so a covered button is returned too;
    // PagePlayer limits how many decisions go into such taps.
    for (const auto& [page, path] : kButtons)
        if (const std::optional<engine::Vec2> at = VisibleControl(world, page, path)) return at;
    return std::nullopt;
}

}  // namespace app::pages

#pragma once
// What the bot sees of the pages: which page is open on top and where a control can be tapped.
// A control counts as tappable only when it is shown, answers presses and is the top-most thing
// under its centre (not covered by a pop-up nor scrolled out of its list).

#include <optional>
#include <string_view>

#include "engine/core/Math.h"
#include "ui/core/BaseUIForm.h"
#include "ui/core/UIManager.h"

namespace game {
class MainPage;
}  // namespace game

namespace engine {
class Component;
class GameObject;
class World;
}  // namespace engine

namespace app::pages {

// The page `Page` when it exists and is shown.
template <class Page>
Page* OpenPage(engine::World& world) {
    game::UIManager* manager = game::UIManager::Instance(world);
    if (manager == nullptr || !manager->PageExistByName(Page::kTypeName)) return nullptr;
    auto* page = dynamic_cast<Page*>(manager->GetPageByName(Page::kTypeName));
    return page && page->IsVisible() ? page : nullptr;
}

// The main page, whether shown or not; null before the interface exists.
[[nodiscard]] game::MainPage* MainPageOf(engine::World& world);
[[nodiscard]] bool Shown(const engine::GameObject* object);
// The centre of `control` when a tap there reaches it; nothing otherwise.
[[nodiscard]] std::optional<engine::Vec2> Tappable(engine::World& world, const engine::Component* control);
[[nodiscard]] std::optional<engine::Vec2> Tappable(engine::World& world, const engine::GameObject* control);

// The button that takes away a box opening or a reward shown over the pages, when one waits.
[[nodiscard]] std::optional<engine::Vec2> RewardDismiss(engine::World& world);

}  // namespace app::pages

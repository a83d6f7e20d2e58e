/*
 * Gestures become a queue of single pointer events, and the free functions find the screen points
 * those gestures aim at. Tap and Drag only append, so gestures queued back to back play in order
 * and nothing reaches the world until SendNext is called, which takes one event off the front.
 */
#include "app/bot/BotHand.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "ui/core/UIManager.h"

namespace app {

void BotHand::Tap(engine::Vec2 at) {
    steps_.push_back({engine::PlatformEventKind::PointerDown, at});
    steps_.push_back({engine::PlatformEventKind::PointerUp, at});
}

void BotHand::Drag(engine::Vec2 from, engine::Vec2 to) {
    steps_.push_back({engine::PlatformEventKind::PointerDown, from});
    // The end point is sent twice, so the last move before the release covers no distance. A drag
    // from y 0 to y 100 moves to 50, 100 and 100, then lets go at 100.
    steps_.push_back({engine::PlatformEventKind::PointerMove, (from + to) * 0.5f});
    steps_.push_back({engine::PlatformEventKind::PointerMove, to});
    steps_.push_back({engine::PlatformEventKind::PointerMove, to});
    steps_.push_back({engine::PlatformEventKind::PointerUp, to});
}

bool BotHand::SendNext(engine::World& world) {
    if (steps_.empty()) return false;
    const Step s = steps_.front();
    steps_.pop_front();
    engine::PlatformEvent ev;
    ev.kind = s.kind;
    ev.position = s.at;
    world.PushEvent(ev);
    return true;
}

engine::Vec2 CentreOf(const engine::Component& control) {
    const auto* rt = control.gameObject().GetComponent<engine::RectTransform>();
    const engine::Rect r = rt ? rt->GetWorldRect() : engine::Rect{};
    return {r.x + r.w / 2, r.y + r.h / 2};
}

engine::Vec2 ScreenPoint(engine::World& world, engine::Vec3 p) {
    const engine::Camera* camera = world.mainCamera();
    // Without a main camera the result is a default point, which a caller cannot tell from a
    // projected one.
    if (camera == nullptr) return {};
    const engine::Vec3 s = camera->WorldToScreenPoint(p);
    return {s.x, s.y};
}

std::optional<engine::Vec2> VisibleControl(engine::World& world, std::string_view page,
                                           std::string_view path) {
    game::UIManager* manager = game::UIManager::Instance(world);
    if (manager == nullptr || !manager->PageExistByName(page)) return std::nullopt;
    game::BaseUIForm* form = manager->GetPageByName(page);
    if (form == nullptr || !form->IsVisible()) return std::nullopt;
    engine::Transform* control = form->transform().Find(path);
    if (control == nullptr || !control->gameObject().activeInHierarchy()) return std::nullopt;
    const auto* rt = control->gameObject().GetComponent<engine::RectTransform>();
    // Checked here because CentreOf would still return a point for a control that has no
    // rectangle.
    if (rt == nullptr) return std::nullopt;
    return CentreOf(*rt);
}

}  // namespace app

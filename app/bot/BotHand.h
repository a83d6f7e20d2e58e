#pragma once
// The bot's hand: pointer events queued as a person would make them, one per frame, and the
// screen points of what it sees (interface controls, board objects under the camera).

#include <deque>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Backend.h"

namespace engine {
class Component;
class World;
}  // namespace engine

namespace app {

class BotHand {
  public:
    struct Step {
        engine::PlatformEventKind kind = engine::PlatformEventKind::PointerMove;
        engine::Vec2 at;
    };

    void Tap(engine::Vec2 at);
    void Drag(engine::Vec2 from, engine::Vec2 to);
    [[nodiscard]] bool Busy() const { return !steps_.empty(); }
    // Sends the next queued event into the world; false when nothing was queued.
    bool SendNext(engine::World& world);

  private:
    std::deque<Step> steps_;
};

// The centre of an interface control on the screen.
engine::Vec2 CentreOf(const engine::Component& control);
// A world point as the main camera shows it.
engine::Vec2 ScreenPoint(engine::World& world, engine::Vec3 p);
// The centre of a visible, active control at `path` under the page `page`, when the page is open.
std::optional<engine::Vec2> VisibleControl(engine::World& world, std::string_view page,
                                           std::string_view path);

}  // namespace app

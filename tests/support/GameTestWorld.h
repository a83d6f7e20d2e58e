#pragma once
// The test world made current while it lives, as the game's managers need. Fixtures register
// the layers they need on `world->registry()` (app::RegisterGameComponents for all of them).

#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Singleton.h"
#include "tests/support/TestWorld.h"

namespace test_support {

struct GameTestWorld : TestWorld {
    explicit GameTestWorld(WorldOptions options = {}) : TestWorld(std::move(options)) { MakeCurrent(); }
    explicit GameTestWorld(std::unique_ptr<platform::KeyValueStore> kept, WorldOptions options = {})
        : TestWorld(std::move(kept), std::move(options)) {
        MakeCurrent();
    }
    explicit GameTestWorld(platform::KeyValueStore* borrowed, WorldOptions options = {})
        : TestWorld(borrowed, std::move(options)) {
        MakeCurrent();
    }
    ~GameTestWorld() { Close(); }
    GameTestWorld(const GameTestWorld&) = delete;
    GameTestWorld& operator=(const GameTestWorld&) = delete;

    // A new world, current while it lives, over the same store and clock; the caller
    // registers its layers on it again.
    void Open() {
        OpenWorld();
        MakeCurrent();
    }
    // The world goes first: its components' shutdown still resolves through it.
    void Close() {
        world.reset();
        scope.reset();
    }

    // Ends the run as a quit does: one more frame so its writes land, then the scope goes
    // before the world, so nothing the world tears down resolves through it.
    void Quit() {
        if (world) world->Step(kFrame);
        scope.reset();
        world.reset();
    }

    // One pointer event at `at` (canvas pixels), then a frame.
    void PushPointer(engine::PlatformEventKind kind, engine::Vec2 at) {
        engine::PlatformEvent ev;
        ev.kind = kind;
        ev.position = at;
        world->PushEvent(ev);
        Step();
    }
    // A press and a release at the centre of the control, a frame each.
    void Tap(const engine::Component& control) {
        const auto* rt = control.gameObject().GetComponent<engine::RectTransform>();
        const engine::Rect r = rt ? rt->GetWorldRect() : engine::Rect{};
        const engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        PushPointer(engine::PlatformEventKind::PointerDown, centre);
        PushPointer(engine::PlatformEventKind::PointerUp, centre);
    }

    std::unique_ptr<game::WorldScope> scope;

  private:
    void MakeCurrent() { scope = std::make_unique<game::WorldScope>(*world); }
};

}  // namespace test_support

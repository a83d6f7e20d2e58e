#pragma once
// The one object per world that answers a lower folder's questions, handed over by a higher
// folder (the app's wiring). An interface derives from WorldInterface<itself> to gain Of and Set.

#include <memory>
#include <utility>

#include "engine/core/World.h"

namespace game {

template <class Interface>
class WorldInterface {
  public:
    // The answerer of `world`; nullptr when none was handed over.
    [[nodiscard]] static Interface* Of(engine::World& world) { return world.Slot<Holder>().value.get(); }
    // Hands `answerer` to `world`, which keeps it until it closes or is given another.
    static void Set(engine::World& world, std::unique_ptr<Interface> answerer) {
        world.Slot<Holder>().value = std::move(answerer);
    }

  private:
    struct Holder {
        std::unique_ptr<Interface> value;
    };
};

}  // namespace game

#pragma once
// Tells the player what became of their save: restored from a backup, rescued, played
// read-only, not being written. Watches the store's status and, once the main page is up,
// shows each new state's message once.

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class World;
}

namespace game {

class StoreNotice : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "StoreNotice";
    // Frames between two looks at the status: it changes rarely and is read under a lock.
    static constexpr int kCheckEvery = 30;

    // An object of its own that survives scene loads.
    static StoreNotice& Attach(engine::World& world);

    void Update() override;

  private:
    int frames_ = 0;
    std::uint64_t shownRevision_ = 0;
};

}  // namespace game

#pragma once
// Command-line choices that act through the game's managers: the language, kept as the
// player's choice as the settings page keeps it, and music off for this run only.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class World;
}
namespace platform {
class KeyValueStore;
}

namespace app {

class LaunchSettings : public engine::Component {
  public:
    // Before the world starts: the language manager reads its choice from the store.
    static void ApplyLanguage(platform::KeyValueStore& store, const std::string& code);
    // Switches the music off once the audio manager is awake, without storing the switch.
    static void AttachNoMusic(engine::World& world);

    void Update() override;
};

}  // namespace app

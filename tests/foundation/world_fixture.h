#pragma once
// A world over an in-memory store and a fixed clock, current while it lives. Tests that
// need components, a template folder or a shared store derive from it or pass options.

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"

namespace foundation_test {

inline const platform::DateTime kNoon{2024, 3, 1, 12, 0, 0};
inline constexpr float kFrame = 0.25f;  // exact in binary, so timed actions land on known frames

struct WorldOptions {
    std::string dataDir = MD_DATA_DIR;
    platform::DateTime now = kNoon;
    platform::KeyValueStore* sharedStore = nullptr;  // null: the world's own `store`
    engine::SystemLanguage language = engine::SystemLanguage::English;
};

struct TestWorld {
    explicit TestWorld(const WorldOptions& options = {})
        : clock(options.now),
          world(engine::WorldConfig{.dataDir = options.dataDir,
                                    .store = options.sharedStore ? options.sharedStore : store.get(),
                                    .clock = &clock,
                                    .systemLanguage = options.language}),
          scope(world) {}

    void Step(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }

    std::unique_ptr<platform::KeyValueStore> store = platform::MakeMemoryStore();
    platform::FixedClock clock;
    engine::World world;
    game::WorldScope scope;
};

}  // namespace foundation_test

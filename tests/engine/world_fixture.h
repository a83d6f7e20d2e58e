#pragma once
// The headless world every engine test builds on: an in-memory store, a fixed clock and a
// fixed 1/60 s step. The folder's other fixtures add their own helpers on top.

#include <memory>
#include <utility>

#include "engine/core/World.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"

namespace engine_test {

inline constexpr float kFrame = 1.0f / 60.0f;

struct HeadlessWorld {
    // `config` gives data folder and back ends; store and clock are the fixture's own.
    explicit HeadlessWorld(engine::WorldConfig config = {})
        : store(platform::MakeMemoryStore()), clock({2024, 5, 1, 12, 0, 0}) {
        config.store = store.get();
        config.clock = &clock;
        world = std::make_unique<engine::World>(std::move(config));
    }
    void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) world->Step(dt);
    }

    std::unique_ptr<platform::KeyValueStore> store;
    platform::FixedClock clock;
    std::unique_ptr<engine::World> world;
};

}  // namespace engine_test

#pragma once
// The one headless world every test builds on: an in-memory store (the world's own, one
// handed on from an earlier world, or one the test keeps), a fixed clock, the null back ends
// unless given others, and Step() at a fixed frame time. Options say what differs: data
// folder, date, frame time, seed, language. Game tests use GameTestWorld, which also makes
// the world current.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/World.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"

namespace test_support {

inline const platform::DateTime kTestNoon{2024, 5, 1, 12, 0, 0};
inline constexpr float kFrame = 1.0f / 60.0f;

struct WorldOptions {
    std::string dataDir = MD_DATA_DIR;
    platform::DateTime now = kTestNoon;
    float frame = kFrame;  // Step()'s frame time
    std::uint64_t seed = 1;
    engine::SystemLanguage language = engine::SystemLanguage::English;
    engine::RenderBackend* renderer = nullptr;
    engine::AudioBackend* audio = nullptr;
};

struct TestWorld {
    // Over a fresh in-memory store.
    explicit TestWorld(WorldOptions options = {})
        : TestWorld(std::unique_ptr<platform::KeyValueStore>(), options) {}
    // Over `kept`, or a fresh in-memory store when it is null.
    explicit TestWorld(std::unique_ptr<platform::KeyValueStore> kept, WorldOptions options = {})
        : store(kept ? std::move(kept) : platform::MakeMemoryStore()),
          storage(store.get()),
          clock(options.now),
          options_(std::move(options)) {
        OpenWorld();
    }
    // Over a store the test keeps, or a fresh in-memory one when it is null.
    explicit TestWorld(platform::KeyValueStore* borrowed, WorldOptions options = {})
        : store(borrowed ? nullptr : platform::MakeMemoryStore()),
          storage(borrowed ? borrowed : store.get()),
          clock(options.now),
          options_(std::move(options)) {
        OpenWorld();
    }
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // `frames` frames of the options' frame time, or of `dt`.
    void Step(int frames = 1) { Step(frames, options_.frame); }
    void Step(int frames, float dt) {
        for (int i = 0; i < frames; ++i) world->Step(dt);
    }
    // About `seconds` of the options' frame time, rounded to whole frames.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / options_.frame + 0.5f)); }
    [[nodiscard]] const WorldOptions& options() const { return options_; }

    std::unique_ptr<platform::KeyValueStore> store;  // null when the store is borrowed
    platform::KeyValueStore* storage;                // the store in use
    platform::FixedClock clock;
    std::unique_ptr<engine::World> world;

  protected:
    // A new world over the same store and clock.
    void OpenWorld() {
        world = std::make_unique<engine::World>(engine::WorldConfig{.dataDir = options_.dataDir,
                                                                    .store = storage,
                                                                    .clock = &clock,
                                                                    .renderer = options_.renderer,
                                                                    .audio = options_.audio,
                                                                    .seed = options_.seed,
                                                                    .systemLanguage = options_.language});
    }

  private:
    WorldOptions options_;
};

}  // namespace test_support

#pragma once
// A headless game world for tests: the shipped data (or another folder), a fixed clock, and a
// store that is the world's own in-memory one, one handed on from an earlier world, or one the
// test keeps. Fixtures register the layers they need on `world->registry()`
// (game::RegisterGameComponents for all of them).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"

namespace test_support {

inline const platform::DateTime kTestNoon{2024, 5, 1, 12, 0, 0};

struct WorldOptions {
    std::string dataDir = MD_DATA_DIR;
    platform::DateTime now = kTestNoon;
    std::uint64_t seed = 1;
};

struct GameTestWorld {
    // Over `kept`, or a fresh in-memory store when it is null.
    explicit GameTestWorld(std::unique_ptr<platform::KeyValueStore> kept = nullptr, WorldOptions options = {})
        : store(kept ? std::move(kept) : platform::MakeMemoryStore()),
          storage(store.get()),
          clock(options.now),
          options_(std::move(options)) {
        Open();
    }
    // Over a store the test keeps, or a fresh in-memory one when it is null.
    explicit GameTestWorld(platform::KeyValueStore* borrowed, WorldOptions options = {})
        : store(borrowed ? nullptr : platform::MakeMemoryStore()),
          storage(borrowed ? borrowed : store.get()),
          clock(options.now),
          options_(std::move(options)) {
        Open();
    }
    // Over a fresh in-memory store.
    explicit GameTestWorld(WorldOptions options)
        : GameTestWorld(std::unique_ptr<platform::KeyValueStore>(), std::move(options)) {}
    ~GameTestWorld() { Close(); }
    GameTestWorld(const GameTestWorld&) = delete;
    GameTestWorld& operator=(const GameTestWorld&) = delete;

    // A new world, current while it lives, over the same store and clock; the caller
    // registers its layers on it again.
    void Open() {
        world = std::make_unique<engine::World>(engine::WorldConfig{
            .dataDir = options_.dataDir, .store = storage, .clock = &clock, .seed = options_.seed});
        scope = std::make_unique<game::WorldScope>(*world);
    }
    // The world goes first: its components' shutdown still resolves through it.
    void Close() {
        world.reset();
        scope.reset();
    }

    std::unique_ptr<platform::KeyValueStore> store;  // null when the store is borrowed
    platform::KeyValueStore* storage;                // the store in use
    platform::FixedClock clock;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<game::WorldScope> scope;

  private:
    WorldOptions options_;
};

}  // namespace test_support

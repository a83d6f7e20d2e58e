#pragma once
// A headless world with a camera above the ground looking down at the origin, for the
// scene component tests.

#include <memory>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"

namespace scene_test {

inline constexpr float kFrame = 1.0f / 60.0f;

struct SceneWorld {
    explicit SceneWorld(engine::RenderBackend* renderer = nullptr, engine::AudioBackend* audio = nullptr)
        : store(platform::MakeMemoryStore()), clock({2024, 5, 1, 12, 0, 0}) {
        engine::WorldConfig cfg;
        cfg.store = store.get();
        cfg.clock = &clock;
        cfg.renderer = renderer;
        cfg.audio = audio;
        world = std::make_unique<engine::World>(cfg);
    }

    // A perspective camera at (0, 10, -10) looking at the origin, tagged main.
    engine::Camera& AddCamera() {
        engine::GameObject& go = world->CreateObject("Camera");
        go.SetTag("MainCamera");
        go.transform().SetPosition({0, 10, -10});
        go.transform().LookAt({0, 0, 0});
        return go.AddComponent<engine::Camera>();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step(kFrame);
    }

    std::unique_ptr<platform::KeyValueStore> store;
    platform::FixedClock clock;
    std::unique_ptr<engine::World> world;
};

}  // namespace scene_test

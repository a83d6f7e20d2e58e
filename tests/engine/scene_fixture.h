#pragma once
// A headless world with a camera above the ground looking down at the origin, for the
// scene component tests.

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

namespace scene_test {

using test_support::kFrame;

struct SceneWorld : test_support::TestWorld {
    explicit SceneWorld(engine::RenderBackend* renderer = nullptr, engine::AudioBackend* audio = nullptr)
        : TestWorld({.dataDir = "", .renderer = renderer, .audio = audio}) {}

    // A perspective camera at (0, 10, -10) looking at the origin, tagged main.
    engine::Camera& AddCamera() {
        engine::GameObject& go = world->CreateObject("Camera");
        go.SetTag("MainCamera");
        go.transform().SetPosition({0, 10, -10});
        go.transform().LookAt({0, 0, 0});
        return go.AddComponent<engine::Camera>();
    }
};

}  // namespace scene_test

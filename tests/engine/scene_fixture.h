#pragma once
// A headless world with a camera above the ground looking down at the origin, for the
// scene component tests.

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "world_fixture.h"

namespace scene_test {

using engine_test::kFrame;

struct SceneWorld : engine_test::HeadlessWorld {
    explicit SceneWorld(engine::RenderBackend* renderer = nullptr, engine::AudioBackend* audio = nullptr)
        : HeadlessWorld(engine::WorldConfig{.renderer = renderer, .audio = audio}) {}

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

/*
 * Loads a small battle scene from JSON text and checks that component fields arrive with the right
 * values and that bad ones are reported and replaced by defaults. The text is parsed into a
 * source, which Instantiate turns into a tree of objects under one root. The checks then look up
 * children by name and read their components. At the end a camera ray, the physics world and the
 * draw list are used together on the loaded objects.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectSource.h"
#include "engine/scene/Resources.h"
#include "platform/Log.h"
#include "tests/engine/scene_fixture.h"

namespace {

// Three values are wrong on purpose: the sprite mode "Sideways", the animator clip "nope" and the
// particle lifetime "long". The bursts mix the two accepted forms, an object with named fields and
// a bare pair of time and count.
constexpr const char* kBattle = R"({
  "name": "Battle",
  "children": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -10], "rotation": [45, 0, 0],
     "components": [{"type": "Camera", "fieldOfView": 50, "orthographic": false, "backgroundColor": "#336699"}]},
    {"name": "Platform", "layer": 9, "position": [2, 0, 0],
     "components": [{"type": "BoxCollider", "size": [1, 0.2, 1], "center": [0, 0.1, 0]},
                    {"type": "ShapeRenderer", "shape": "Ring", "radius": 0.6, "color": "#ffffff80"}]},
    {"name": "Tower",
     "components": [{"type": "SphereCollider", "radius": 0.4, "isTrigger": true},
                    {"type": "SpriteRenderer", "sprite": "Art/Towers/GuangFa.svg", "size": [1, 2], "pivot": [0.5, 0],
                     "mode": "Sideways", "followYaw": true, "sortingOrder": 2},
                    {"type": "Animation", "clip": "born", "clips": [{"name": "born", "length": 0.3}]},
                    {"type": "Animator", "states": [{"name": "idle", "clip": "nope"}]},
                    {"type": "AudioSource", "clip": "Sounds/born.wav", "volume": 0.5, "loop": true, "playOnAwake": false}]},
    {"name": "Fire",
     "components": [{"type": "ParticleSystem", "startDelay": 0.2, "startSpeed": [1, 2], "startLifetime": "long",
                     "bursts": [{"time": 0, "count": 4}, [0.5, 2]], "shape": "Sphere", "simulationSpace": "World",
                     "colorOverLifetimeEnd": [1, 1, 1, 0]}]},
    {"name": "Beam",
     "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 5]], "textureScale": [5, 1],
                     "startColor": [1, 0, 0, 1], "startWidth": 0.3}]}
  ]})";

TEST(SceneLoad, ComponentsReadTheirFieldsAndReportBadOnes) {
    scene_test::SceneWorld w;
    std::string error;
    auto source = engine::ParseObjectSource(kBattle, "Scenes/Test.json", error);
    ASSERT_TRUE(source) << error;
    // Started before Instantiate, because that is where components read their fields and report
    // the bad ones.
    platform::LogCapture log;
    engine::GameObject* root = w.world->resources().Instantiate(source);
    ASSERT_TRUE(root);
    // Follows the result of Find without a check, so it may be called only with names that are in
    // the scene text.
    auto find = [&](const char* name) -> engine::GameObject& {
        return root->transform().Find(name)->gameObject();
    };

    // Found through the tag in the data; nothing in the test registers the camera.
    engine::Camera* cam = w.world->mainCamera();
    ASSERT_TRUE(cam);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50);
    EXPECT_EQ(cam->backgroundColor, engine::Color::FromHex("#336699"));

    auto* box = find("Platform").GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->size, (engine::Vec3{1, 0.2f, 1}));
    EXPECT_EQ(find("Platform").GetComponent<engine::ShapeRenderer>()->shape, engine::ShapeKind::Ring);

    engine::GameObject& tower = find("Tower");
    EXPECT_TRUE(tower.GetComponent<engine::SphereCollider>()->isTrigger);
    auto* sprite = tower.GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sprite->mode, engine::SpriteMode::Billboard);  // unknown mode: reported, default kept
    EXPECT_TRUE(log.Contains("unknown value \"Sideways\", keeping Billboard"));
    EXPECT_EQ(sprite->pivot, (engine::Vec2{0.5f, 0}));
    EXPECT_TRUE(sprite->followYaw);
    // The clip is defined inline in the component's own list, and its name is the key for the
    // lookup.
    EXPECT_FLOAT_EQ(tower.GetComponent<engine::Animation>()->GetClipLength("born"), 0.3f);
    // The state refers to a clip that is not defined anywhere in its component. This is logged,
    // and the rest of the scene still loads.
    EXPECT_TRUE(log.Contains("nope"));
    auto* audio = tower.GetComponent<engine::AudioSource>();
    EXPECT_TRUE(audio->loop);
    EXPECT_FLOAT_EQ(audio->volume, 0.5f);
    EXPECT_FALSE(audio->isPlaying());  // no audio back end: silent, and says so

    auto* fire = find("Fire").GetComponent<engine::ParticleSystem>();
    // A two-element array is read as a range from min to max.
    EXPECT_FLOAT_EQ(fire->startSpeed.min, 1);
    EXPECT_FLOAT_EQ(fire->startSpeed.max, 2);
    // The unreadable value leaves the default range in place, so the lower end is still 5.
    EXPECT_FLOAT_EQ(fire->startLifetime.min, 5);  // "long" is no number
    EXPECT_TRUE(log.Contains("startLifetime"));
    // Both ways of writing a burst must be accepted; the second entry comes from the pair [0.5,
    // 2], so its count is 2.
    ASSERT_EQ(fire->bursts.size(), 2u);
    EXPECT_EQ(fire->bursts[1].count, 2);
    EXPECT_EQ(fire->simulationSpace, engine::SimulationSpace::World);
    EXPECT_EQ(fire->shape, engine::ParticleShape::Sphere);

    auto* beam = find("Beam").GetComponent<engine::LineRenderer>();
    EXPECT_EQ(beam->positionCount(), 2);
    // The length is measured along the positions, here one segment from z = 0 to z = 5.
    EXPECT_FLOAT_EQ(beam->Length(), 5);
    EXPECT_EQ(beam->textureScale, (engine::Vec2{5, 1}));

    // The loaded scene works as a whole: the camera ray finds the platform on its layer.
    const engine::Vec3 s = cam->WorldToScreenPoint({2, 0.1f, 0});
    // The target point is the centre of the box: the object at x = 2 plus the collider's own
    // offset of 0.1 in y. The mask limits the ray to layer 9, which only the platform is given, so
    // another collider cannot satisfy the check.
    engine::RaycastHit hit;
    ASSERT_TRUE(
        w.world->physics().Raycast(cam->ScreenPointToRay({s.x, s.y}), hit, 100, engine::LayerMask(9)));
    EXPECT_EQ(hit.gameObject()->name(), "Platform");
    // The draw list is read after a frame has run, which also shows that the loaded components can
    // update and draw without a renderer or audio back end.
    w.Step();
    EXPECT_FALSE(w.world->lastDrawList().Commands().empty());
}

}  // namespace

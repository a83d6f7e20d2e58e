#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ParticleSystem.h"
#include "engine/SpriteRenderer.h"
#include "tests/engine/scene_fixture.h"

namespace {

using engine::ParticleSystem;

class Particles : public ::testing::Test {
protected:
    // Bursts only, so counts are exact.
    ParticleSystem& Make(engine::GameObject& go) {
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.rateOverTime = 0;
        ps.startLifetime = 0.5f;
        ps.duration = 1;
        ps.bursts = {{0, 3}, {0.5f, 2}};
        return ps;
    }
    void Seconds(float s) { w.Step(static_cast<int>(std::lround(s / scene_test::kFrame))); }

    scene_test::SceneWorld w;
};

TEST_F(Particles, StartDelayHoldsEmissionIncludingLaterAdditions) {
    engine::GameObject& effect = w.world->CreateObject("effect");
    engine::GameObject& child = w.world->CreateObject("spark", &effect.transform());
    ParticleSystem& ps = Make(child);
    ps.startDelay = 0.5f;
    // What a delay component does on first activation, after the system already started.
    for (ParticleSystem* p : effect.GetComponentsInChildren<ParticleSystem>()) p->startDelay += 0.25f;
    EXPECT_TRUE(ps.isPlaying());

    Seconds(0.7f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isPlaying());
    Seconds(0.1f);
    EXPECT_EQ(ps.particleCount(), 3);
}

TEST_F(Particles, OneShotBurstsThenStops) {
    engine::GameObject& go = w.world->CreateObject("hit");
    ParticleSystem& ps = Make(go);
    ps.loop = false;
    w.Step();
    EXPECT_EQ(ps.particleCount(), 3);
    Seconds(0.55f);  // the first three have died, the second burst lives
    EXPECT_EQ(ps.particleCount(), 2);
    Seconds(0.6f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isStopped());
}

TEST_F(Particles, RateLoopsAndControls) {
    engine::GameObject& go = w.world->CreateObject("smoke");
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.rateOverTime = 10;
    ps.startLifetime = 10;
    ps.duration = 0.5f;
    ps.maxParticles = 15;
    Seconds(1.0f);
    EXPECT_NEAR(ps.particleCount(), 10, 1);  // two loops of half a second
    Seconds(1.0f);
    EXPECT_EQ(ps.particleCount(), 15);  // capped

    const engine::Vec3 before = ps.particles().front().position;
    ps.Pause();
    Seconds(0.5f);
    EXPECT_EQ(ps.particles().front().position, before);
    ps.Play();
    w.Step();
    EXPECT_NE(ps.particles().front().position, before);

    ps.Clear();
    ps.Stop();
    Seconds(1.0f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isStopped());
}

TEST_F(Particles, SameSeedSameParticlesAndTheyDraw) {
    auto run = [](scene_test::SceneWorld& world) {
        world.AddCamera();
        auto& ps = world.world->CreateObject("fire").AddComponent<ParticleSystem>();
        ps.shape = engine::ParticleShape::Sphere;
        ps.startSpeed = {1, 3};
        ps.rateOverTime = 30;
        ps.startLifetime = 2;
        world.Step(30);
        return &ps;
    };
    scene_test::SceneWorld other;
    const ParticleSystem* a = run(w);
    const ParticleSystem* b = run(other);
    ASSERT_GT(a->particleCount(), 5);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (int i = 0; i < a->particleCount(); ++i)
        EXPECT_EQ(a->particles()[static_cast<size_t>(i)].position, b->particles()[static_cast<size_t>(i)].position);

    int circles = 0;
    for (const auto& cmd : w.world->lastDrawList().Commands())
        if (cmd.kind == engine::DrawKind::Circle && cmd.group == 0 && cmd.rect.w > 0) ++circles;
    EXPECT_EQ(circles, a->particleCount());
}

TEST_F(Particles, MixedLifetimesDieOnTimeAndSurvivorsKeepTheirOwnState) {
    // Dead particles leave from the middle of the list: every survivor must still be advanced
    // exactly once per step and keep its own velocity.
    auto& ps = w.world->CreateObject("sparks").AddComponent<ParticleSystem>();
    ps.Stop();
    ps.shape = engine::ParticleShape::Point;
    ps.startSpeed = {0.5f, 2};
    ps.startLifetime = {0.05f, 0.6f};
    ps.Emit(64);
    std::vector<float> lifetimes;
    for (const engine::Particle& p : ps.particles()) lifetimes.push_back(p.lifetime);

    const float dt = 0.02f;
    for (int step = 1; step <= 35; ++step) {
        ps.Simulate(dt);
        float age = 0;
        for (int i = 0; i < step; ++i) age += dt;  // the same sum the particles make
        const auto alive = std::count_if(lifetimes.begin(), lifetimes.end(), [age](float l) { return age < l; });
        ASSERT_EQ(ps.particleCount(), alive) << "step " << step;
        for (const engine::Particle& p : ps.particles()) {
            ASSERT_EQ(p.age, age) << "step " << step;
            ASSERT_LT(p.age, p.lifetime);
            // From the origin at constant velocity.
            EXPECT_NEAR((p.position - p.velocity * p.age).Length(), 0, 1e-5f);
        }
    }
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(Particles, ShapesSpreadUniformly) {
    // Mean of (r / radius)^k over the volume (ball) or the disc (cone base): 1/2 for a uniform
    // spread; a plain random radius would give 1/4 and 1/3.
    struct Case {
        engine::ParticleShape shape;
        float radius;
    };
    for (const Case c : {Case{engine::ParticleShape::Point, 0}, Case{engine::ParticleShape::Sphere, 2},
                         Case{engine::ParticleShape::Cone, 1.5f}}) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        auto& ps = w.world->CreateObject("shape").AddComponent<ParticleSystem>();
        ps.Stop();
        ps.shape = c.shape;
        ps.shapeRadius = c.radius;
        ps.shapeAngle = 30;
        ps.startSpeed = 2;
        ps.maxParticles = 4000;
        ps.Emit(4000);
        ASSERT_EQ(ps.particleCount(), 4000);
        const float lean = std::tan(30 * engine::kDeg2Rad);
        engine::Vec3 meanDir;
        float spread = 0;
        for (const engine::Particle& p : ps.particles()) {
            ASSERT_NEAR(p.velocity.Length(), 2, 1e-4f);
            const engine::Vec3 dir = p.velocity * 0.5f;
            meanDir += dir;
            switch (c.shape) {
                case engine::ParticleShape::Point:
                    ASSERT_EQ(p.position, engine::Vec3{});
                    break;
                case engine::ParticleShape::Sphere: {
                    const float r = p.position.Length() / c.radius;
                    ASSERT_LE(r, 1 + 1e-5f);
                    if (r > 1e-3f) {
                        ASSERT_NEAR((p.position.Normalized() - dir).Length(), 0, 1e-4f);  // outwards
                    }
                    spread += r * r * r;
                    break;
                }
                case engine::ParticleShape::Cone: {
                    ASSERT_EQ(p.position.z, 0);
                    const float r2 = (p.position.x * p.position.x + p.position.y * p.position.y) / (c.radius * c.radius);
                    ASSERT_LE(r2, 1 + 1e-5f);
                    spread += r2;
                    // Leans out with the distance from the axis, up to the cone's angle at the rim.
                    ASSERT_GT(dir.z, 0);
                    EXPECT_NEAR(dir.x / dir.z, p.position.x / c.radius * lean, 1e-4f);
                    EXPECT_NEAR(dir.y / dir.z, p.position.y / c.radius * lean, 1e-4f);
                    break;
                }
            }
        }
        meanDir = meanDir * (1.0f / 4000);
        if (c.shape == engine::ParticleShape::Cone) {
            EXPECT_NEAR(meanDir.x, 0, 0.03f);
            EXPECT_NEAR(meanDir.y, 0, 0.03f);
        } else {
            EXPECT_LT(meanDir.Length(), 0.05f);  // all round, not one octant
        }
        if (c.shape != engine::ParticleShape::Point) {
            EXPECT_NEAR(spread / 4000, 0.5f, 0.03f);
        }
    }
}

TEST_F(Particles, DrawsWhereTheTransformPutsThemSizedAndTintedByAge) {
    engine::Camera& cam = w.AddCamera();
    engine::GameObject& holder = w.world->CreateObject("holder");
    holder.transform().SetPosition({1, 0, 2});
    holder.transform().SetEulerAngles({0, 40, 10});
    holder.transform().SetLocalScale({2, 2, 2});
    engine::GameObject& localGo = w.world->CreateObject("local", &holder.transform());
    localGo.transform().SetLocalPosition({0.5f, 0.25f, 0});
    engine::GameObject& worldGo = w.world->CreateObject("world", &holder.transform());
    auto setUp = [](ParticleSystem& ps, engine::SimulationSpace space, int sorting) {
        ps.Stop();
        ps.simulationSpace = space;
        ps.shape = engine::ParticleShape::Sphere;
        ps.shapeRadius = 0.5f;
        ps.startSpeed = {0.5f, 1};
        ps.startLifetime = {0.2f, 1};
        ps.startSize = {0.1f, 0.4f};
        ps.startColor = {1, 0.5f, 0.25f, 1};
        ps.colorOverLifetimeStart = {1, 1, 1, 1};
        ps.colorOverLifetimeEnd = {0.5f, 1, 0, 0};
        ps.sizeOverLifetimeStart = 1;
        ps.sizeOverLifetimeEnd = 0.25f;
        ps.gravityModifier = 0.5f;
        ps.sortingOrder = sorting;
        ps.Emit(12);
    };
    auto& local = localGo.AddComponent<ParticleSystem>();
    auto& inWorld = worldGo.AddComponent<ParticleSystem>();
    setUp(local, engine::SimulationSpace::Local, 3);
    setUp(inWorld, engine::SimulationSpace::World, -2);
    // One behind the camera: never drawn.
    auto& behind = w.world->CreateObject("behind").AddComponent<ParticleSystem>();
    behind.transform().SetPosition({0, 12, -12});
    setUp(behind, engine::SimulationSpace::World, 0);

    // World particles start in the emitter's frame, its scale included.
    float farthest = 0;
    for (const engine::Particle& p : inWorld.particles()) {
        const engine::Vec3 local = worldGo.transform().InverseTransformPoint(p.position);
        ASSERT_LE(local.Length(), 0.5f + 1e-4f);
        farthest = std::max(farthest, local.Length());
        const engine::Vec3 dir = worldGo.transform().rotation().Inverse() * p.velocity.Normalized();
        if (local.Length() > 1e-3f) {
            EXPECT_NEAR((local.Normalized() - dir).Length(), 0, 1e-3f);
        }
    }
    EXPECT_GT(farthest, 0.3f);

    // The holder moves after emission: local particles follow it, world ones stay put.
    holder.transform().SetPosition({-1, 0.5f, 1});
    w.Step(6);

    // The list comes sorted by depth: find each particle's command by its place on screen.
    const auto& commands = w.world->lastDrawList().Commands();
    std::vector<bool> used(commands.size());
    int expected = 0;
    for (const ParticleSystem* ps : {&local, &inWorld}) {
        const engine::Transform& t = ps->transform();
        for (const engine::Particle& p : ps->particles()) {
            ++expected;
            const engine::Vec3 at =
                ps->simulationSpace == engine::SimulationSpace::World ? p.position : t.TransformPoint(p.position);
            const engine::Vec3 sp = cam.WorldToScreenPoint(at);
            const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            const float size = p.size * engine::Lerp(1.0f, 0.25f, life) * 2 * cam.PixelsPerUnitAt(sp.z);
            const engine::Color tint = p.color * engine::Lerp(ps->colorOverLifetimeStart, ps->colorOverLifetimeEnd, life);
            auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(b)); };
            bool found = false;
            for (std::size_t i = 0; i < commands.size() && !found; ++i) {
                const engine::DrawCommand& cmd = commands[i];
                found = !used[i] && cmd.kind == engine::DrawKind::Circle && cmd.group == 0 &&
                        near(cmd.order, engine::WorldDrawOrder(sp.z, ps->sortingOrder)) &&
                        near(cmd.rect.x + cmd.rect.w * 0.5f, sp.x) && near(cmd.rect.y + cmd.rect.h * 0.5f, sp.y) &&
                        near(cmd.rect.w, size) && near(cmd.rect.h, size) && near(cmd.color.r, tint.r) &&
                        near(cmd.color.g, tint.g) && near(cmd.color.b, tint.b) && near(cmd.color.a, tint.a);
                if (found) used[i] = true;
            }
            EXPECT_TRUE(found) << ps->gameObject().name() << " particle at " << at.x << ", " << at.y << ", " << at.z;
        }
    }
    EXPECT_EQ(expected, 24);
    EXPECT_EQ(commands.size(), 24u);  // nothing from the system behind the camera
    EXPECT_EQ(behind.particleCount(), 12);
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ParticleSystem.h"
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

}  // namespace

/*
 * Drives the particle system through a small test world and compares its emission, ageing, motion,
 * randomness and drawing with numbers worked out by hand. A test adds the system to an object,
 * sets its fields and then moves time, either by stepping the whole world, which also builds the
 * draw list, or by calling Simulate on the system alone. Results are read from the particle list,
 * the state queries and the last frame's draw commands, for which a camera is added first. Tests
 * that need a fixed population call Stop and then Emit, so that neither rate nor bursts add to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/Random.h"
#include "tests/engine/scene_fixture.h"

namespace {

using engine::ParticleSystem;

// Fractions of samples below 1/4, 1/2 and 3/4 of a value that should be uniform in [0, 1]:
// a mean alone passes many wrong spreads.
void ExpectUniform(const std::vector<float>& values, float tolerance) {
    // Guards the division by the sample count. A failed ASSERT leaves only this helper, not the
    // test that called it.
    ASSERT_FALSE(values.empty());
    for (const float q : {0.25f, 0.5f, 0.75f}) {
        // With 4000 samples the fraction has a standard error of at most sqrt(0.25 / 4000), about
        // 0.008, so a tolerance of 0.03 leaves room for chance but not for a wrong spread.
        const auto below = std::count_if(values.begin(), values.end(), [q](float v) { return v < q; });
        const float fraction = static_cast<float>(below) / static_cast<float>(values.size());
        EXPECT_NEAR(fraction, q, tolerance) << "quartile " << q;
    }
}

// Every test gets a new fixture and so a new world; systems made in a loop inside one test share
// that world.
class Particles : public ::testing::Test {
  protected:
    // Bursts only, so counts are exact.
    ParticleSystem& Make(engine::GameObject& go) {
        // The system is already playing when it is added, so its fields must be set before the
        // first step.
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.rateOverTime = 0;
        ps.startLifetime = 0.5f;
        ps.duration = 1;
        // Pairs of time and count: three particles at 0 s and two at 0.5 s, when the first three
        // reach the end of their lifetime.
        ps.bursts = {{0, 3}, {0.5f, 2}};
        return ps;
    }
    // Rounds to the nearest frame, because a quotient just under a whole number would lose a frame
    // if it were truncated.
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
    // A system waiting out its delay counts as playing, although it has emitted nothing.
    EXPECT_TRUE(ps.isPlaying());

    // The delays add up to 0.75 s, so 0.7 s falls short and 0.8 s is past it. The burst set for
    // time 0 then fires, so burst times count from the end of the delay.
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
    // A little over 1.15 s in total: past the duration of 1 s and past 0.5 + 0.5 s, when the
    // second burst dies.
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
    // Without the cap there would be about 20, since a lifetime of 10 s lets none die.
    Seconds(1.0f);
    EXPECT_EQ(ps.particleCount(), 15);  // capped

    // Copied by value, so that it stays fixed while the particle moves.
    const engine::Vec3 before = ps.particles().front().position;
    ps.Pause();
    Seconds(0.5f);
    EXPECT_EQ(ps.particles().front().position, before);
    ps.Play();
    w.Step();
    EXPECT_NE(ps.particles().front().position, before);

    ps.Clear();
    // Clear alone would not do: at 10 births per second a system still playing would refill the
    // list.
    ps.Stop();
    Seconds(1.0f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isStopped());
}

TEST_F(Particles, BetweenEventsASystemSleepsYetReadersAndControlsSeeItsTrueClock) {
    // Nothing is due between the burst and the deaths, so the loop leaves the system alone;
    // every look at it must still find it as if it had been stepped each frame.
    w.AddCamera();
    ParticleSystem& ps = Make(w.world->CreateObject("hit"));
    ps.loop = false;
    ps.startLifetime = 2;
    ps.bursts = {{0, 3}};
    // Sorts both sides, so the order of the particles does not matter. Expected ages are given in
    // frames at normal speed.
    const auto expectAges = [&ps](std::vector<int> frames) {
        std::vector<float> ages;
        for (const engine::Particle& p : ps.particles()) ages.push_back(p.age);
        std::sort(ages.begin(), ages.end());
        std::sort(frames.begin(), frames.end());
        ASSERT_EQ(ages.size(), frames.size());
        for (std::size_t i = 0; i < ages.size(); ++i)
            EXPECT_NEAR(ages[i], static_cast<float>(frames[i]) * scene_test::kFrame, 1e-4f) << i;
    };
    const auto drawn = [this] {
        return std::count_if(w.world->lastDrawList().Commands().begin(),
                             w.world->lastDrawList().Commands().end(),
                             [](const engine::DrawCommand& c) { return c.kind == engine::DrawKind::Circle; });
    };

    // One step more than the age: the burst is born in the first frame with age 0 and grows older
    // from the next.
    w.Step(31);
    expectAges({30, 30, 30});
    EXPECT_EQ(drawn(), 3);
    ps.Emit(1);  // born now, beside the sleeping three
    // A particle emitted between frames is aged by the very next step, so 15 steps make it 15
    // while the burst goes from 30 to 45.
    w.Step(15);
    expectAges({45, 45, 45, 15});
    w.world->SetTimeScale(0.5f);
    // Thirty frames at half speed add 15 frames of age: 45 becomes 60 and 15 becomes 30.
    w.Step(30);
    w.world->SetTimeScale(1);
    expectAges({60, 60, 60, 30});
    ps.Pause();
    // Paused frames must not be made up later, even by a system that works out its ages only when
    // looked at.
    w.Step(60);
    expectAges({60, 60, 60, 30});
    ps.Play();

    // The burst dies 60 frames on, the late one 90: the one-shot stops with the last.
    w.Step(55);
    // A lifetime of 2 s is 120 frames. The burst is at 60 + 55 = 115 here and at 125 after the
    // next ten steps, when the late particle is at 95.
    EXPECT_EQ(ps.particleCount(), 4);
    w.Step(10);
    EXPECT_EQ(ps.particleCount(), 1);
    w.Step(20);
    // The late particle is at 115 frames and alone keeps the system playing, as no burst is left.
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(drawn(), 1);
    w.Step(10);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isStopped());
    EXPECT_EQ(drawn(), 0);
}

TEST_F(Particles, SameSeedSameParticlesAndTheyDraw) {
    // Returns a pointer into the world it was given, so both worlds must outlive the comparison
    // below.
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
    // Keeps the comparison from passing on nearly empty lists; a rate of 30 gives about 15
    // particles in half a second.
    ASSERT_GT(a->particleCount(), 5);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (int i = 0; i < a->particleCount(); ++i)
        EXPECT_EQ(a->particles()[static_cast<size_t>(i)].position,
                  b->particles()[static_cast<size_t>(i)].position);

    int circles = 0;
    for (const auto& cmd : w.world->lastDrawList().Commands())
        if (cmd.kind == engine::DrawKind::Circle && cmd.group == 0 && cmd.rect.w > 0) ++circles;
    EXPECT_EQ(circles, a->particleCount());
}

TEST_F(Particles, MixedLifetimesDieOnTimeAndSurvivorsKeepTheirOwnState) {
    // Dead particles leave from the middle of the list: every survivor must still be advanced
    // exactly once per step and keep its own velocity.
    auto& ps = w.world->CreateObject("sparks").AddComponent<ParticleSystem>();
    // Stopped first so that only Emit adds particles, which still works on a stopped system. From
    // then on the count can only fall.
    ps.Stop();
    ps.shape = engine::ParticleShape::Point;
    ps.startSpeed = {0.5f, 2};
    ps.startLifetime = {0.05f, 0.6f};
    ps.Emit(64);
    // Copied at birth, because the dead leave the particle list and their lifetimes with them.
    std::vector<float> lifetimes;
    for (const engine::Particle& p : ps.particles()) lifetimes.push_back(p.lifetime);

    const float dt = 0.02f;
    // Reaches 0.7 s, past the longest lifetime of 0.6 s. A particle with the shortest, 0.05 s,
    // lives at step 2 (0.04 s) and is gone at step 3 (0.06 s).
    for (int step = 1; step <= 35; ++step) {
        ps.Simulate(dt);
        float age = 0;
        // Repeated addition and step * dt can differ in their last bits, and the ages below are
        // compared exactly.
        for (int i = 0; i < step; ++i) age += dt;  // the same sum the particles make
        const auto alive =
            std::count_if(lifetimes.begin(), lifetimes.end(), [age](float l) { return age < l; });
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

TEST_F(Particles, AnEffectLoopingForAnHourKeepsItsParticlesYoungAndInPlace) {
    // Ages are measured from the system's clock, which must not lose them over a long run.
    auto& ps = w.world->CreateObject("aura").AddComponent<ParticleSystem>();
    ps.shape = engine::ParticleShape::Point;
    ps.rateOverTime = 10;
    ps.duration = 1;
    ps.startLifetime = {0.4f, 0.8f};
    ps.startSpeed = {1, 2};
    // Near 3600 s neighbouring float values lie about 0.00024 s apart. Ages taken from a plain
    // float clock could put particles moving at speed 1 to 2 further off than the 1e-4 allowed
    // below.
    for (int i = 0; i < 36000; ++i) ps.Simulate(0.1f);  // an hour
    // Ten births a second with lifetimes of 0.4 to 0.8 s leave roughly 4 to 8 alive.
    ASSERT_GT(ps.particleCount(), 2);
    ASSERT_LT(ps.particleCount(), 10);
    for (const engine::Particle& p : ps.particles()) {
        EXPECT_GE(p.age, 0);
        EXPECT_LT(p.age, p.lifetime);
        EXPECT_NEAR((p.position - p.velocity * p.age).Length(), 0, 1e-4f);
    }
}

TEST_F(Particles, TheDeadFreeTheirRoomAndAreNotDrawn) {
    // Short lives against a low cap: each birth needs the room of one that just died.
    w.AddCamera();
    auto& ps = w.world->CreateObject("sparkle").AddComponent<ParticleSystem>();
    ps.rateOverTime = 120;
    // At 120 births a second and a mean lifetime of 0.055 s about 6.6 would live at once, so the
    // cap keeps being reached.
    ps.maxParticles = 5;
    ps.startLifetime = {0.03f, 0.08f};
    ps.startSpeed = 0.1f;
    // Ten frames are about twice the longest lifetime, so the first particles are gone before
    // checking starts.
    w.Step(10);
    for (int frame = 0; frame < 30; ++frame) {
        w.Step();
        int circles = 0;
        for (const auto& cmd : w.world->lastDrawList().Commands())
            if (cmd.kind == engine::DrawKind::Circle) ++circles;
        const int live = ps.particleCount();
        ASSERT_EQ(circles, live) << "frame " << frame;
        // If the dead still counted against the cap, births would stall and the number alive would
        // drop.
        ASSERT_GE(live, 3) << "frame " << frame;
        for (const engine::Particle& p : ps.particles()) ASSERT_LT(p.age, p.lifetime);
    }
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
        ps.startLifetime = {0.5f, 1.5f};
        ps.startSize = {0.1f, 0.3f};
        // Raised before Emit so that all 4000 fit; the means below divide by that fixed number.
        ps.maxParticles = 4000;
        ps.Emit(4000);
        ASSERT_EQ(ps.particleCount(), 4000);
        // About 0.577, the sideways part of the direction per unit of height at the rim. Halfway
        // out the ratio is 0.289.
        const float lean = std::tan(30 * engine::kDeg2Rad);
        engine::Vec3 meanDir;
        float spread = 0;
        std::vector<float> radii, heights, lifetimes, sizes;
        for (const engine::Particle& p : ps.particles()) {
            ASSERT_NEAR(p.velocity.Length(), 2, 1e-4f);
            ASSERT_GE(p.lifetime, 0.5f);
            ASSERT_LE(p.lifetime, 1.5f);
            ASSERT_GE(p.size, 0.1f);
            ASSERT_LE(p.size, 0.3f);
            // The lifetime range is 1 s wide, so taking off its start maps it to [0, 1]; the size
            // must also be divided by its width of 0.2.
            lifetimes.push_back(p.lifetime - 0.5f);
            sizes.push_back((p.size - 0.1f) / 0.2f);
            // The speed is 2, so half the velocity is a unit vector.
            const engine::Vec3 dir = p.velocity * 0.5f;
            meanDir += dir;
            heights.push_back((dir.z + 1) * 0.5f);  // uniform for a uniform direction (Archimedes)
            switch (c.shape) {
                case engine::ParticleShape::Point:
                    ASSERT_EQ(p.position, engine::Vec3{});
                    break;
                case engine::ParticleShape::Sphere: {
                    const float r = p.position.Length() / c.radius;
                    ASSERT_LE(r, 1 + 1e-5f);
                    // Close to the centre rounding dominates the direction of the position, so it
                    // is not compared there.
                    if (r > 1e-3f) {
                        ASSERT_NEAR((p.position.Normalized() - dir).Length(), 0, 1e-4f);  // outwards
                    }
                    // Volume grows with the cube of the radius, so the cube is what should be
                    // uniform: half the points lie within 0.794 of the radius.
                    spread += r * r * r;
                    radii.push_back(r * r * r);
                    break;
                }
                case engine::ParticleShape::Cone: {
                    ASSERT_EQ(p.position.z, 0);
                    const float r2 =
                        (p.position.x * p.position.x + p.position.y * p.position.y) / (c.radius * c.radius);
                    ASSERT_LE(r2, 1 + 1e-5f);
                    // Area grows with the square, so on the disc half the points lie within 0.707
                    // of the radius.
                    spread += r2;
                    radii.push_back(r2);
                    // Leans out with the distance from the axis, up to the cone's angle at the rim.
                    ASSERT_GT(dir.z, 0);
                    EXPECT_NEAR(dir.x / dir.z, p.position.x / c.radius * lean, 1e-4f);
                    EXPECT_NEAR(dir.y / dir.z, p.position.y / c.radius * lean, 1e-4f);
                    break;
                }
            }
        }
        meanDir = meanDir * (1.0f / 4000);
        // Cone directions share a positive z, so only their sideways parts average out.
        if (c.shape == engine::ParticleShape::Cone) {
            EXPECT_NEAR(meanDir.x, 0, 0.03f);
            EXPECT_NEAR(meanDir.y, 0, 0.03f);
        } else {
            // Directions from a single octant would average about (0.5, 0.5, 0.5), a length of
            // 0.87.
            EXPECT_LT(meanDir.Length(), 0.05f);  // all round, not one octant
        }
        if (c.shape != engine::ParticleShape::Point) {
            EXPECT_NEAR(spread / 4000, 0.5f, 0.03f);
            ExpectUniform(radii, 0.03f);
        }
        // With z above 0 throughout, the heights of a cone cannot fill [0, 1].
        if (c.shape != engine::ParticleShape::Cone) ExpectUniform(heights, 0.03f);
        ExpectUniform(lifetimes, 0.03f);
        ExpectUniform(sizes, 0.03f);
    }
}

TEST_F(Particles, EverySystemHasItsOwnStreamAndTheWorldSeedReplaysIt) {
    auto run = [](std::uint64_t seed) {
        scene_test::SceneWorld world;
        // Seeded before the systems are created, so that anything they take from the world's
        // generator follows from the seed.
        world.world->random().Seed(seed);
        std::vector<const ParticleSystem*> systems;
        for (const char* name : {"a", "b"}) {
            auto& ps = world.world->CreateObject(name).AddComponent<ParticleSystem>();
            ps.shape = engine::ParticleShape::Sphere;
            ps.startSpeed = {1, 3};
            ps.rateOverTime = 30;
            ps.startLifetime = 2;
            systems.push_back(&ps);
        }
        world.Step(20);
        // Positions are copied out because the world and its systems are destroyed when the lambda
        // returns.
        std::vector<std::vector<engine::Vec3>> positions;
        for (const ParticleSystem* ps : systems) {
            positions.emplace_back();
            for (const engine::Particle& p : ps->particles()) positions.back().push_back(p.position);
        }
        return positions;
    };
    const auto first = run(7);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_GT(first[0].size(), 5u);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(first[0], first[1]);  // two systems started together do not move as one
    EXPECT_NE(run(8)[0], first[0]);
}

TEST_F(Particles, PlayingAgainDrawsAFreshStream) {
    auto& ps = w.world->CreateObject("hit").AddComponent<ParticleSystem>();
    ps.rateOverTime = 0;
    ps.bursts = {{0, 6}};
    ps.loop = false;
    ps.duration = 0.1f;
    ps.startLifetime = 0.05f;
    w.Step();
    ASSERT_EQ(ps.particleCount(), 6);
    // A copy, since the second run refills the list this is compared with.
    const std::vector<engine::Particle> once(ps.particles().begin(), ps.particles().end());
    Seconds(0.2f);
    ASSERT_TRUE(ps.isStopped());
    // Play starts again from time 0, so the burst fires in the next frame.
    ps.Play();
    w.Step();
    ASSERT_EQ(ps.particleCount(), 6);
    // Particles in their first frame have age 0, so a different position comes from a new draw and
    // not from motion.
    EXPECT_NE(ps.particles().front().position, once.front().position);
}

TEST_F(Particles, NonsenseRatesAndStepsStaySafe) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float rate;
        float speed;  // simulationSpeed
        float dt;     // one Simulate call of this length after a normal frame
        // Upper limit on the final count: 1 allows only the particle from Emit, 50 is the cap.
        int atMost;
    };
    // At a rate of 10 one frame is worth about a sixth of a particle, so a normal frame adds none.
    // A rate of 1e30 asks for more births per frame than a 64-bit integer can count.
    for (const Case c : {Case{"huge rate fills to the cap", 1e30f, 1, 0, 50}, Case{"rate NaN", nan, 1, 0, 1},
                         Case{"simulation speed NaN", 10, nan, 0, 1}, Case{"negative speed", 10, -2, 0, 1},
                         Case{"step NaN", 10, 1, nan, 1}, Case{"step infinite", 10, 1, inf, 50},
                         Case{"negative step", 10, 1, -1, 1}}) {
        SCOPED_TRACE(c.name);
        auto& ps = w.world->CreateObject("odd").AddComponent<ParticleSystem>();
        ps.rateOverTime = c.rate;
        ps.simulationSpeed = c.speed;
        ps.startLifetime = 10;
        ps.maxParticles = 50;
        ps.Emit(1);
        w.Step();
        // NaN compares unequal to 0, so the NaN step does run; 0 means no extra call.
        if (c.dt != 0) ps.Simulate(c.dt);
        EXPECT_LE(ps.particleCount(), c.atMost);
        // NaN fails this comparison, so only the huge rate must fill the cap.
        if (c.rate > 1e29f) {
            EXPECT_EQ(ps.particleCount(), 50);
        }
        for (const engine::Particle& p : ps.particles()) {
            EXPECT_TRUE(std::isfinite(p.position.Length()));
            EXPECT_TRUE(std::isfinite(p.age));
        }
        w.world->Destroy(ps.gameObject());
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
        // Even the shortest lifetime outlasts the six frames stepped below, so all twelve
        // particles survive to be matched.
        ps.startLifetime = {0.2f, 1};
        ps.startSize = {0.1f, 0.4f};
        ps.startColor = {1, 0.5f, 0.25f, 1};
        ps.colorOverLifetimeStart = {1, 1, 1, 1};
        ps.colorOverLifetimeEnd = {0.5f, 1, 0, 0};
        ps.sizeOverLifetimeStart = 1;
        ps.sizeOverLifetimeEnd = 0.25f;
        // Gravity bends the paths, but the expected place is read from each particle's position,
        // so no motion formula is needed here.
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
        // In this loop local is a position in the emitter's frame and hides the system of that
        // name. The scale of 2 makes the radius 1 in the world, and the inverse brings it back to
        // 0.5.
        const engine::Vec3 local = worldGo.transform().InverseTransformPoint(p.position);
        ASSERT_LE(local.Length(), 0.5f + 1e-4f);
        farthest = std::max(farthest, local.Length());
        const engine::Vec3 dir = worldGo.transform().rotation().Inverse() * p.velocity.Normalized();
        if (local.Length() > 1e-3f) {
            EXPECT_NEAR((local.Normalized() - dir).Length(), 0, 1e-3f);
        }
    }
    // Had the scale been left out at birth, world offsets of up to 0.5 would come back as at most
    // 0.25.
    EXPECT_GT(farthest, 0.3f);

    // The holder moves after emission: local particles follow it, world ones stay put.
    holder.transform().SetPosition({-1, 0.5f, 1});
    w.Step(6);

    // The list comes sorted by depth: find each particle's command by its place on screen.
    const auto& commands = w.world->lastDrawList().Commands();
    // A command can be claimed once only. With 24 particles matched and 24 commands in the list,
    // nothing is drawn twice or left over.
    std::vector<bool> used(commands.size());
    int expected = 0;
    for (const ParticleSystem* ps : {&local, &inWorld}) {
        const engine::Transform& t = ps->transform();
        for (const engine::Particle& p : ps->particles()) {
            ++expected;
            const engine::Vec3 at = ps->simulationSpace == engine::SimulationSpace::World
                                        ? p.position
                                        : t.TransformPoint(p.position);
            const engine::Vec3 sp = cam.WorldToScreenPoint(at);
            // Share of the lifetime used up, which drives size and colour. At 0.5 the size factor
            // is 0.625 and the tint factor (0.75, 1, 0.5, 0.5).
            const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            const float size = p.size * engine::Lerp(1.0f, 0.25f, life) * 2 * cam.PixelsPerUnitAt(sp.z);
            const engine::Color tint =
                p.color * engine::Lerp(ps->colorOverLifetimeStart, ps->colorOverLifetimeEnd, life);
            // Relative for large values and absolute below 1: 0.08 at 800 pixels, 1e-4 for a
            // colour channel.
            auto near = [](float a, float b) {
                return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(b));
            };
            bool found = false;
            for (std::size_t i = 0; i < commands.size() && !found; ++i) {
                const engine::DrawCommand& cmd = commands[i];
                found = !used[i] && cmd.kind == engine::DrawKind::Circle && cmd.group == 0 &&
                        near(cmd.order, engine::WorldDrawOrder(sp.z, ps->sortingOrder)) &&
                        near(cmd.rect.x + cmd.rect.w * 0.5f, sp.x) &&
                        near(cmd.rect.y + cmd.rect.h * 0.5f, sp.y) && near(cmd.rect.w, size) &&
                        near(cmd.rect.h, size) && near(cmd.color.r, tint.r) && near(cmd.color.g, tint.g) &&
                        near(cmd.color.b, tint.b) && near(cmd.color.a, tint.a);
                if (found) used[i] = true;
            }
            EXPECT_TRUE(found) << ps->gameObject().name() << " particle at " << at.x << ", " << at.y << ", "
                               << at.z;
        }
    }
    EXPECT_EQ(expected, 24);
    EXPECT_EQ(commands.size(), 24u);  // nothing from the system behind the camera
    // The hidden system keeps its particles; only drawing leaves them out.
    EXPECT_EQ(behind.particleCount(), 12);
}

}  // namespace

/*
 * Checks how AutoDestroy switches its object off after a set time and how Delay adds to particle
 * start delays. Each test builds its own ComponentWorld, prepares the object while it is switched
 * off, then switches it on and looks at the result. Four frames make 1 s, so a frame is 0.25 s,
 * which the step counts rely on.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/AutoDestroy.h"
#include "foundation/Delay.h"
#include "foundation/Singleton.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "tests/foundation/foundation_options.h"

namespace {

using namespace game;

struct ComponentWorld : foundation_test::GameTestWorld {
    ComponentWorld() : GameTestWorld({.now = foundation_test::kNoon, .frame = foundation_test::kFrame}) {}
};

TEST(AutoDestroy, GameTimeSwitchesOffAfterTAndEachSwitchOnCountsAfresh) {
    ComponentWorld t;
    engine::GameObject& hit = t.world->CreateObject("Hit");
    hit.SetActive(false);
    // t is set while the object is off, so the switch-on below starts a count of 1 s: 3 frames
    // give 0.75 s, the paused frames add nothing, and 1 more reaches 1 s.
    hit.AddComponent<AutoDestroy>().t = 1;
    hit.SetActive(true);
    t.Step(3);
    EXPECT_TRUE(hit.activeSelf());
    t.world->SetTimeScale(0);
    t.Step(10);
    EXPECT_TRUE(hit.activeSelf());  // game time holds
    t.world->SetTimeScale(1);
    t.Step(1);
    EXPECT_FALSE(hit.activeSelf());

    hit.SetActive(true);
    t.Step(3);
    EXPECT_TRUE(hit.activeSelf());
    hit.SetActive(false);  // early switch-off: the pending one is cancelled
    hit.SetActive(true);
    // A count left over from the switch-on before would end on the first of these frames, its
    // fourth.
    t.Step(3);
    EXPECT_TRUE(hit.activeSelf());
    t.Step(1);
    EXPECT_FALSE(hit.activeSelf());
}

TEST(AutoDestroy, UnscaledCountsRealTimeWhilePaused) {
    ComponentWorld t;
    engine::GameObject& label = t.world->CreateObject("Label");
    label.SetActive(false);
    auto& auto_ = label.AddComponent<AutoDestroy>();
    auto_.t = 1;
    auto_.unTimescale = true;
    t.world->SetTimeScale(0);
    label.SetActive(true);
    EXPECT_DOUBLE_EQ(auto_.realBeginTime, t.world->time().unscaledTime);
    t.Step(4);  // exactly 1 s: not more than t yet
    EXPECT_TRUE(label.activeSelf());
    t.Step(1);
    EXPECT_FALSE(label.activeSelf());
}

TEST(Delay, AddsItsDelayToEveryParticleSystemBelowOnce) {
    ComponentWorld t;
    engine::GameObject& effect = t.world->CreateObject("Effect");
    effect.SetActive(false);
    auto& own = effect.AddComponent<engine::ParticleSystem>();
    own.startDelay = 0.2f;
    engine::GameObject& child = t.world->CreateObject("Smoke", &effect.transform());
    child.SetActive(false);  // inactive children count too
    auto& below = child.AddComponent<engine::ParticleSystem>();
    effect.AddComponent<Delay>().delayTime = 0.5f;

    effect.SetActive(true);
    EXPECT_FLOAT_EQ(own.startDelay, 0.7f);
    EXPECT_FLOAT_EQ(below.startDelay, 0.5f);
    effect.SetActive(false);
    effect.SetActive(true);
    // Still 0.2 + 0.5: a second addition would give 1.2 here and 1.0 for the child.
    EXPECT_FLOAT_EQ(own.startDelay, 0.7f);
    EXPECT_FLOAT_EQ(below.startDelay, 0.5f);
}

}  // namespace

// Tweens and sequences: easing, loops, direction, unscaled time and objects that die.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Tween.h"
#include "tests/engine/core_fixture.h"

namespace {

using core_test::CoreWorld;
using engine::Ease;
using engine::GameObject;
using engine::Tween;
using engine::TweenHandle;
using engine::Vec3;

struct EaseCase {
    // The expected value is the eased fraction for the progress t, where 0 is the start and 1 the
    // end.
    Ease ease;
    float t;
    float expected;
};

class Easing : public ::testing::TestWithParam<EaseCase> {};

TEST_P(Easing, CurvesPassThroughKnownPoints) {
    EXPECT_NEAR(engine::Evaluate(GetParam().ease, GetParam().t), GetParam().expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Points, Easing,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                      EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::InOutCubic, 0.25f, 0.0625f},
                      EaseCase{Ease::InOutCubic, 0.5f, 0.5f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                      EaseCase{Ease::InOutSine, 0.5f, 0.5f}, EaseCase{Ease::OutBack, 1.0f, 1.0f},
                      EaseCase{Ease::OutBack, 0.7f, 1.0802f},  // overshoots
                      EaseCase{Ease::OutBounce, 0.5f, 0.765625f}, EaseCase{Ease::OutBounce, 1.0f, 1.0f}));

TEST(EaseCurve, KeyframesInterpolateAndClamp) {
    // Each key is a time and a value. Outside the keys the curve holds its end values: 0 before
    // the first and 1 after the last.
    const engine::EaseCurve curve({{0, 0}, {0.5f, 1}, {1, 1}});
    EXPECT_FLOAT_EQ(curve.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1);
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.5f, 1e-4f);  // flat tangents: symmetric halfway
    EXPECT_FLOAT_EQ(curve.Evaluate(2), 1);
}

struct TweenTest : ::testing::Test {
    CoreWorld w;
    GameObject& door = w.world->CreateObject("Door");
    engine::TweenManager& tweens = w.world->tweens();
};

TEST_F(TweenTest, PlaysForwardThenBackwardOnUnscaledTimeWhileTimeScaleIsZero) {
    int completes = 0;
    int rewinds = 0;
    // SetUpdate(true) makes the tween follow real time, which is why it moves at time scale 0.
    // SetAutoKill(false) keeps it after completion, so the same handle can play it again in both
    // directions.
    TweenHandle h = tweens.DOLocalMove(door.transform(), {-360, 0, 0}, 0.5f)
                        .SetEase(Ease::Linear)
                        .SetUpdate(true)
                        .SetAutoKill(false)
                        .OnComplete([&] { ++completes; })
                        .OnRewind([&] { ++rewinds; });
    w.world->SetTimeScale(0);
    // 15 frames are 0.25 s, half of the duration, so x is half of -360.
    w.Step(15);
    EXPECT_NEAR(door.transform().localPosition().x, -180, 1e-2f);
    // This runs 5 frames past the end. The value has to stop exactly on the target, with one
    // completion.
    w.Step(20);
    EXPECT_FLOAT_EQ(door.transform().localPosition().x, -360);
    EXPECT_EQ(completes, 1);
    ASSERT_TRUE(h.IsActive()) << "autoKill off keeps it for replaying";
    EXPECT_FALSE(h.IsPlaying());

    h.PlayBackwards();
    // Playing back starts from the end itself: if the 5 surplus frames had been kept, x would not
    // be at -180 after 15 frames.
    w.Step(15);
    EXPECT_NEAR(door.transform().localPosition().x, -180, 1e-2f);
    w.Step(20);
    EXPECT_FLOAT_EQ(door.transform().localPosition().x, 0);
    EXPECT_EQ(completes, 1) << "reaching the start backwards is a rewind, not a completion";
    EXPECT_EQ(rewinds, 1);

    h.PlayForward();
    w.Step(30);
    EXPECT_FLOAT_EQ(door.transform().localPosition().x, -360);
    // The callback belongs to each forward pass, not to the tween's first end only.
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, ScaledTweenHoldsAtTimeScaleZero) {
    tweens.DOScale(door.transform(), 2.0f, 0.5f);
    w.world->SetTimeScale(0);
    // A full second is twice the duration, yet the scale has not left 1.
    w.Step(60);
    EXPECT_FLOAT_EQ(door.transform().localScale().x, 1);
}

TEST_F(TweenTest, DelayLoopsYoyoAndCallbacks) {
    float value = 0;
    int steps = 0;
    int completes = 0;
    // The delay is waited out once, not before every loop. In frames: 15 of delay, then loops of
    // 30 that end at 45, 75 and 105. Yoyo runs every second loop backwards, so the value goes 0 to
    // 10, back to 0, and to 10 again.
    Tween& t = tweens.To([&] { return value; }, [&](float v) { value = v; }, 10, 0.5f)
                   .SetEase(Ease::Linear)
                   .SetDelay(0.25f)
                   .SetLoops(3, engine::LoopType::Yoyo)
                   .OnStepComplete([&] { ++steps; })
                   .OnComplete([&] { ++completes; });
    // The handle can still be asked about the tween after it has completed and been killed, as the
    // last check does.
    const TweenHandle h(t);
    w.Step(15);  // the delay
    EXPECT_FLOAT_EQ(value, 0);
    w.Step(15);  // half of loop 1
    EXPECT_NEAR(value, 5, 1e-3f);
    w.Step(30);  // through the end of loop 1 to the middle of loop 2, which runs back
    EXPECT_EQ(steps, 1);
    EXPECT_NEAR(value, 5, 1e-3f);
    // Frame 75 is the turning point between loops 2 and 3. The step count is left unchecked here,
    // as rounding could put that callback one frame later.
    w.Step(15);
    EXPECT_NEAR(value, 0, 1e-3f);
    w.Step(60);
    EXPECT_FLOAT_EQ(value, 10);  // three loops end at the far side
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(h.IsActive()) << "auto-killed on completion";
}

TEST_F(TweenTest, EndlessLoopsKeepGoingUntilKilled) {
    float value = 0;
    TweenHandle h = tweens.To([&] { return value; }, [&](float v) { value = v; }, 1, 0.1f).SetLoops(-1);
    w.Step(600);
    ASSERT_TRUE(h.IsPlaying());
    // A loop of 0.1 s takes 6 frames, so 600 frames hold 100 loops.
    EXPECT_EQ(h.Get()->CompletedLoops(), 100);
    h.Kill();
    // The step gives the manager a chance to drop the killed tween before its count is checked.
    w.Step();
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, SequenceHandsLeftoverTimeOnSoChainsDoNotDrift) {
    std::vector<std::string> events;
    engine::Sequence& seq = tweens.CreateSequence();
    // Append places a step after the previous one; Join starts together with the step last
    // appended. The joined scale therefore adds no length: 0.3 + 0.3 + 0.2 = 0.8.
    seq.Append(tweens.DOLocalMove(door.transform(), {1, 0, 0}, 0.3f).SetEase(Ease::Linear))
        .AppendCallback([&] { events.push_back("at 0.3"); })
        .Append(tweens.DOLocalMove(door.transform(), {1, 2, 0}, 0.3f).SetEase(Ease::Linear))
        .Join(tweens.DOScale(door.transform(), 3.0f, 0.3f).SetEase(Ease::Linear))
        .AppendInterval(0.2f)
        .OnComplete([&] { events.push_back("done"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 0.8f);
    // 0.07 s steps never land on a boundary.
    for (int i = 0; i < 6; ++i) w.world->Step(0.07f);  // 0.42 s
    EXPECT_EQ(events, (std::vector<std::string>{"at 0.3"}));
    const Vec3 p = door.transform().localPosition();
    EXPECT_FLOAT_EQ(p.x, 1);
    // The fifth step ends at 0.35 and hands 0.05 s on to the second move. After the sixth, 0.12 s
    // of 0.3 have passed and y is 0.8. With the leftover dropped, only 0.07 s would count and y
    // would be about 0.47.
    EXPECT_NEAR(p.y, 2 * (0.12f / 0.3f), 1e-3f) << "the second step started exactly at 0.3";
    EXPECT_NEAR(door.transform().localScale().x, 1 + 2 * (0.12f / 0.3f), 1e-3f);
    for (int i = 0; i < 5; ++i) w.world->Step(0.07f);  // 0.77 s: in the interval
    EXPECT_FLOAT_EQ(door.transform().localPosition().y, 2);
    EXPECT_TRUE(events.size() == 1);
    // This reaches 0.84 s, past the full length of 0.8.
    w.world->Step(0.07f);
    EXPECT_EQ(events.back(), "done");
}

TEST_F(TweenTest, ATweenEndsSilentlyWithItsObject) {
    int completes = 0;
    tweens.DOMove(door.transform(), {5, 0, 0}, 1).OnComplete([&] { ++completes; });
    engine::Sequence& seq = tweens.CreateSequence();
    // The sequence is tied to the door by its id, so it goes away with the door as well.
    seq.Append(tweens.DOScale(door.transform(), 2.0f, 1)).SetTarget(door.id());
    w.Step(10);
    w.world->Destroy(door);
    // Two seconds are twice the length of either tween, so a completion that was merely late would
    // show up.
    w.Step(120);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, RotationTakesTheShortWayUnlessAskedToSpin) {
    door.transform().SetLocalEulerAngles({0, 350, 0});
    tweens.DOLocalRotate(door.transform(), {0, 10, 0}, 1).SetEase(Ease::Linear);
    // The short way from 350 to 10 passes 0 at the halfway point; the long way would be at 180.
    w.Step(30);
    EXPECT_NEAR(door.transform().localEulerAngles().y, 0, 0.05f);

    GameObject& wheel = w.world->CreateObject("Wheel");
    // The last argument makes the tween run through the full angle: after a quarter of the second,
    // 720 has come to 180.
    tweens.DOLocalRotate(wheel.transform(), {0, 0, 720}, 1, true).SetEase(Ease::Linear);
    w.Step(15);  // the short way from 0 to 720 would not move at all
    EXPECT_NEAR(wheel.transform().localEulerAngles().z, 180, 0.05f);
}

}  // namespace

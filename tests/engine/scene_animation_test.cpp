/*
 * Plays small clips built from JSON on one object and checks pose, clock, state and event count
 * after a set number of fixed frames. The first tests drive Animation directly, by clip name and
 * through its per-clip state; the lid and loaded-data tests drive Animator, where parameters
 * choose the speed or the next state. Time moves only when the world is stepped, so each expected
 * value follows from elapsed seconds times speed. The last test feeds in faulty clip data and
 * checks what is reported and what survives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/ComponentReader.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "tests/engine/scene_fixture.h"

namespace {

using engine::Animation;
using engine::AnimationClip;
using engine::Animator;
using engine::WrapMode;

// Moves localPosition.x from 0 to 10 over one second; "Hit" at 0.5 s.
std::shared_ptr<AnimationClip> Slide(WrapMode mode) {
    // Each call parses a new clip, so setting the wrap mode here cannot leak into a clip made for
    // another case. With two keys, x is ten times the clip time: 0.25 s gives 2.5.
    auto json = platform::ParseJson(R"({
        "name": "slide", "length": 1,
        "curves": [{"property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]}],
        "events": [{"time": 0.5, "function": "Hit"}]
    })");
    auto clip = AnimationClip::FromJson(*json, "test");
    clip->wrapMode = mode;
    return clip;
}

// Sits on the same object as the Animation under test and counts the clip's event; messages with
// another name are left unhandled.
struct HitCounter : engine::Component {
    int hits = 0;
    bool OnMessage(std::string_view name, std::string_view) override {
        if (name != "Hit") return false;
        ++hits;
        return true;
    }
};

// Angles as the nearest equivalent in -180..180.
float Signed(float degrees) {
    // remainder rounds the quotient to the nearest whole number, so 320 becomes 320 - 360 = -40.
    // fmod would leave it at 320.
    return std::remainder(degrees, 360.0f);
}

class Animated : public ::testing::Test {
  protected:
    // Rounds to whole frames, because the float division can land just under an integer and a
    // plain cast would then lose a frame. At 60 frames a second, 0.25 s is 15 steps.
    void Seconds(float s) { w.Step(static_cast<int>(std::lround(s / scene_test::kFrame))); }
    float X() const { return go->transform().localPosition().x; }

    // Must stay declared before go: members are initialised in declaration order, and go's
    // initialiser creates its object in this world.
    scene_test::SceneWorld w;
    engine::GameObject* go = &w.world->CreateObject("lid");
};

TEST_F(Animated, ClipForwardThenBackwardToItsStart) {
    auto& anim = go->AddComponent<Animation>();
    auto& hits = go->AddComponent<HitCounter>();
    anim.AddClip(Slide(WrapMode::Once));
    ASSERT_TRUE(anim.Play("slide"));
    Seconds(0.25f);
    EXPECT_NEAR(X(), 2.5f, 1e-3f);
    EXPECT_NEAR(anim.GetState("slide")->normalizedTime(), 0.25f, 1e-3f);
    // The total is now 1.25 s, past the end of the one-second clip.
    Seconds(1);
    // A Once clip holds its end pose, stops and rewinds.
    EXPECT_NEAR(X(), 10, 1e-4f);
    EXPECT_FALSE(anim.IsPlaying("slide"));
    EXPECT_EQ(anim.GetState("slide")->time, 0);
    EXPECT_EQ(hits.hits, 1);

    engine::AnimationState* state = anim.GetState("slide");
    // The finished clip has rewound to 0, where a negative speed has nothing left to play. Moving
    // the clock to the end first gives it the full length, and Play has to keep that time: 0.25 s
    // later x is 10 - 2.5 = 7.5.
    state->speed = -1;
    state->SetNormalizedTime(1);
    ASSERT_TRUE(anim.Play("slide"));
    Seconds(0.25f);
    EXPECT_NEAR(X(), 7.5f, 1e-3f);
    EXPECT_NEAR(state->normalizedTime(), 0.75f, 1e-3f);
    Seconds(1);
    EXPECT_NEAR(X(), 0, 1e-4f);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(hits.hits, 2);  // passed backwards too

    EXPECT_FALSE(anim.Play("missing"));
}

TEST_F(Animated, WrapModesAfterOneAndAHalfLengths) {
    struct Case {
        WrapMode mode;
        float x;
        bool playing;
        int hits;
    };
    // After 1.5 s Loop has wrapped to 0.5, while PingPong is on its way back from 10, so both
    // stand near 5. Once and ClampForever share the end pose and differ only in whether they still
    // count as playing.
    const Case cases[] = {
        {WrapMode::Once, 10, false, 1},
        {WrapMode::Loop, 5, true, 2},  // 0.5 s into the second round: the event fires on arrival
        {WrapMode::PingPong, 5, true, 2},
        {WrapMode::ClampForever, 10, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // A new object for each case starts the hit count and the clip clock from zero.
        engine::GameObject& obj = w.world->CreateObject("obj");
        auto& anim = obj.AddComponent<Animation>();
        auto& hits = obj.AddComponent<HitCounter>();
        anim.AddClip(Slide(c.mode));
        anim.Play("slide");
        // Just past 1.5 s so the event at 0.5 of the second round is behind us.
        Seconds(1.5f);
        w.Step();
        // The extra frame moves x by 10 / 60, about 0.17, up for Loop and down for PingPong; the
        // tolerance covers both.
        EXPECT_NEAR(obj.transform().localPosition().x, c.x, 0.2f);
        EXPECT_EQ(anim.IsPlaying("slide"), c.playing);
        EXPECT_EQ(hits.hits, c.hits);
        w.world->Destroy(obj);
    }
}

TEST_F(Animated, SpeedAndUnscaledTime) {
    auto& anim = go->AddComponent<Animation>();
    anim.AddClip(Slide(WrapMode::Once));
    anim.GetState("slide")->speed = 2;
    anim.Play("slide");
    w.world->SetTimeScale(0);
    Seconds(0.25f);
    EXPECT_EQ(X(), 0);  // game time stands still
    // The clip now advances although the time scale is still 0. Only these 0.25 s count, and at
    // speed 2 they make 0.5 s of clip time, hence x = 5.
    anim.unscaledTime = true;
    Seconds(0.25f);
    EXPECT_NEAR(X(), 5, 1e-3f);
}

// The trash lid: one clip "open", its speed multiplied by "PlaySpeed"; opening and closing
// restart it from the current normalised time, clamped to 0..1.
class TrashLid : public Animated {
  protected:
    void SetUp() override {
        animator = &go->AddComponent<Animator>();
        animator->AddParameter("PlaySpeed", engine::AnimatorParameterType::Float, 1);
        auto json = platform::ParseJson(R"({"name": "open", "length": 0.5,
            "curves": [{"property": "localEulerAngles", "keys": [
                {"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [-80, 0, 0]}]}]})");
        // The state refers to the parameter by name, so a later SetFloat changes the speed of the
        // state without touching the clip.
        animator->AddState({"open", AnimationClip::FromJson(*json, "test"), 1, "PlaySpeed"});
        animator->SetDefaultState("open");
    }
    void Restart(float playSpeed) {
        animator->SetFloat("PlaySpeed", playSpeed);
        // The animator's clock runs on past both ends while the pose holds. Without the clamp, a
        // lid that had been closed for a while would restart from a negative time and stay shut
        // until the clock got back to 0.
        animator->Play("open", -1, std::clamp(animator->GetCurrentStateInfo(0).normalizedTime, 0.0f, 1.0f));
    }
    float Angle() const { return Signed(go->transform().localEulerAngles().x); }

    Animator* animator = nullptr;
};

TEST_F(TrashLid, PlaySpeedReversesFromTheCurrentTime) {
    Restart(1);
    // Half of the 0.5 s clip, so half of the -80 degrees.
    Seconds(0.25f);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.5f, 1e-3f);
    EXPECT_NEAR(Angle(), -40, 0.1f);

    Restart(-1);  // close while half open: back from 0.5, not from the end
    // Six frames are 0.1 s, or 0.2 of the clip: 0.5 - 0.2 = 0.3, and 0.3 * -80 = -24 degrees.
    w.Step(6);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.3f, 1e-3f);
    EXPECT_NEAR(Angle(), -24, 0.1f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().speedMultiplier, -1);

    Seconds(1);  // runs past the start; the pose holds at the closed end
    EXPECT_LT(animator->GetCurrentStateInfo().normalizedTime, 0);
    EXPECT_NEAR(Angle(), 0, 0.1f);

    Restart(1);  // reopening starts from 0 again
    // The clock had reached 0.3 - 2 = -1.7. From the clamped 0, 0.6 s brings it to 1.2 and the lid
    // is fully open; from -1.7 it would only be at -0.5.
    Seconds(0.6f);
    EXPECT_NEAR(Angle(), -80, 0.1f);
    EXPECT_GE(animator->GetCurrentStateInfo().normalizedTime, 1);
}

TEST_F(Animated, AnimatorLoadedFromDataFollowsTriggersAndExitTimes) {
    // The idle and shoot states name no clip and take the one that shares their name, while dead
    // carries its clip inline. The way back from shoot has no condition, only an exit time in clip
    // lengths.
    auto fields = platform::ParseJson(R"({
        "clips": [
            {"name": "idle", "length": 1, "wrapMode": "Loop"},
            {"name": "shoot", "length": 0.5,
             "curves": [{"property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [2, 2, 2]}]}]}
        ],
        "parameters": [{"name": "Shoot", "type": "Trigger"}, {"name": "Dead", "type": "Bool"}],
        "states": [{"name": "idle"}, {"name": "shoot"}, {"name": "dead", "clip": {"name": "dead", "length": 1}}],
        "transitions": [
            {"from": "idle", "to": "shoot", "conditions": [{"parameter": "Shoot"}]},
            {"from": "shoot", "to": "idle", "exitTime": 1},
            {"from": "Any", "to": "dead", "conditions": [{"parameter": "Dead", "mode": "If"}]}
        ],
        "defaultState": "idle"
    })");
    ASSERT_TRUE(fields);
    // Kept inactive while the component is added and filled, so that the object becomes active
    // with its states, transitions and default state already in place.
    go->SetActive(false);
    auto& animator = go->AddComponent<Animator>();
    engine::ComponentReader reader(*fields, *go, "tower.json", "Animator");
    animator.Load(reader);
    go->SetActive(true);

    EXPECT_EQ(animator.GetCurrentStateInfo().name, "idle");
    EXPECT_TRUE(animator.GetCurrentStateInfo().loop);
    animator.SetTrigger("Shoot");
    w.Step();
    EXPECT_EQ(animator.GetCurrentStateInfo().name, "shoot");
    EXPECT_FALSE(animator.GetBool("Shoot"));  // used up
    Seconds(0.25f);
    // Halfway through the clip the scale is 1.5. One frame changes it by about 0.033, so the
    // tolerance allows for the frame in which the transition happened.
    EXPECT_NEAR(go->transform().localScale().x, 1.5f, 0.05f);
    // Together 0.55 s, beyond the 0.5 s clip, so the exit time has been reached.
    Seconds(0.3f);
    EXPECT_EQ(animator.GetCurrentStateInfo().name, "idle");

    // Unlike the trigger, a bool stays set, so the any-state condition still holds on the
    // following frame.
    animator.SetBool("Dead", true);
    w.Step();
    EXPECT_EQ(animator.GetCurrentStateInfo().name, "dead");
    w.Step();
    EXPECT_EQ(animator.GetCurrentStateInfo().name, "dead");  // any-state does not re-enter itself
    EXPECT_GT(animator.GetCurrentStateInfo().normalizedTime, 0);
}

TEST_F(Animated, BadClipDataIsReportedAndSkipped) {
    // Has to exist before the clip is parsed, and stays for the whole test because the missing
    // child is checked after playing.
    platform::LogCapture capture;
    auto json = platform::ParseJson(R"({"name": "broken", "wrapMode": "Sideways", "curves": [
        {"property": "wobble", "keys": [{"time": 0, "value": 1}]},
        {"property": "localPosition.y", "keys": [{"time": "soon", "value": 1}, {"time": 2, "value": 4}]},
        {"path": "NoSuchChild", "property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]}]}]})");
    auto clip = AnimationClip::FromJson(*json, "enemy.json");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(capture.Contains("wobble"));
    EXPECT_TRUE(capture.Contains("Sideways"));
    EXPECT_EQ(clip->wrapMode, WrapMode::Once);
    EXPECT_FLOAT_EQ(clip->length, 2);  // from the last good key
    // The unknown property is dropped. The curve for the missing child stays, since a path can
    // only be resolved against an object.
    ASSERT_EQ(clip->curves.size(), 2u);

    auto& anim = go->AddComponent<Animation>();
    anim.AddClip(clip);
    anim.Play("broken");
    Seconds(3);
    // Only the key at 2 s survived in this curve, and a Once clip holds its value after the end.
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 4);
    EXPECT_TRUE(capture.Contains("NoSuchChild"));
    EXPECT_EQ(AnimationClip::FromJson(platform::Json::array(), "x"), nullptr);
}

}  // namespace

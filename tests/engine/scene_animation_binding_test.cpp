// The players keep what a clip's paths lead to between frames and wrap loop time without
// fmod; these check that the result stays what a fresh lookup and fmod would give.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "tests/engine/scene_fixture.h"

namespace {

using engine::Animation;
using engine::AnimationClip;
using engine::GameObject;
using engine::Transform;
using engine::WrapMode;

// Turns clip text into a clip through the same FromJson loader for the tests below. The parse
// result is dereferenced unchecked, so the text must be well-formed JSON.
std::shared_ptr<AnimationClip> Clip(const char* text) {
    auto json = platform::ParseJson(text);
    return AnimationClip::FromJson(*json, "test");
}

// What the wrap modes mean, written with fmod.
float Reference(float time, float length, WrapMode mode) {
    // fmod keeps the sign of its first argument, so a negative remainder is lifted by one period:
    // v = -0.25 with m = 1 gives -0.25, then 0.75. A negative exact multiple gives -0, which is
    // not below zero and still compares equal to 0.
    const auto wrap = [](float v, float m) {
        const float r = std::fmod(v, m);
        return r < 0 ? r + m : r;
    };
    switch (mode) {
        case WrapMode::Loop:
            return wrap(time, length);
        case WrapMode::PingPong: {
            // One period is the way out and the way back, hence 2 * length. With length 0.8 and
            // time 1.0, m is 1.0, past the turn, and the result is 1.6 - 1.0 = 0.6. At exactly m
            // == length the value stays length.
            const float m = wrap(time, 2 * length);
            return m > length ? 2 * length - m : m;
        }
        default:
            // Modes other than Loop and PingPong hold the ends: a time below 0 reads 0 and one
            // past the clip reads length.
            return std::fmin(std::fmax(time, 0.0f), length);
    }
}

// Runs one binding per case through steady frames, then random jumps, then edge times, and wants
// exactly the Reference value each time. The binding is kept through all three stages, so whatever
// it remembers from one call is put to the test by the next.
TEST(AnimationTime, WrapEqualsFmodOverLongRunsBothWaysAndJumps) {
    struct Case {
        WrapMode mode;
        float length;
        float speed;
    };
    // Speeds of both signs take the time above and below zero. Lengths such as 0.6 and 1/3 have no
    // exact float, so a shortcut that adds or subtracts rounds would show its rounding error here.
    const Case cases[] = {
        {WrapMode::Loop, 0.6f, 1},     {WrapMode::Loop, 1.0f / 3.0f, -1.5f},
        {WrapMode::PingPong, 0.8f, 1}, {WrapMode::PingPong, 0.3f, -2},
        {WrapMode::Loop, 2.5f, 7},     {WrapMode::ClampForever, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.mode) << " length " << c.length << " speed " << c.speed);
        AnimationClip clip;
        clip.length = c.length;
        engine::ClipBinding binding;
        // Ten minutes of frames, the time summed in float as the players do.
        float t = 0;
        for (int frame = 0; frame < 36000; ++frame) {
            t += test_support::kFrame * c.speed;
            const float expected = Reference(t, c.length, c.mode);
            // Both routes are compared without a tolerance: the binding, which carries state
            // between calls, and the clip, which is asked afresh. The loop stops at the first
            // mismatch, as one early slip could otherwise log thousands of failures.
            if (binding.LocalTime(clip, t, c.mode) != expected || clip.LocalTime(t, c.mode) != expected) {
                ADD_FAILURE() << "frame " << frame << " t = " << t;
                break;
            }
        }
        // Jumps far from the remembered round, exact multiples and huge times.
        platform::Random random(7);
        // Each jump starts from the round the previous jump left behind, in either direction. With
        // length 0.3 a time near 1e5 lies hundreds of thousands of rounds away. The fixed seed
        // makes a failing value come up again on the next run.
        for (int i = 0; i < 2000; ++i) {
            const float jump = random.RandomFloat(-1e5f, 1e5f);
            EXPECT_EQ(binding.LocalTime(clip, jump, c.mode), Reference(jump, c.length, c.mode)) << jump;
        }
        // A time equal to length separates the modes: Loop gives 0 there, PingPong gives length.
        // Near 1e9 neighbouring floats are 64 apart, far more than any length in the table, so the
        // remainder has to come from the exact float value.
        for (const float edge : {c.length, 2 * c.length, -c.length, 1000 * c.length, 1e9f, -1e9f})
            EXPECT_EQ(binding.LocalTime(clip, edge, c.mode), Reference(edge, c.length, c.mode)) << edge;
    }
}

// Evaluates each curve at the same times with and without a carried hint; the hint may save
// searching but must not change the result. The first curve has two keys at 0.5 with values 1 and
// 9, so the choice between equal times must also agree.
TEST(AnimationTime, KeySearchFromTheLastKeysEqualsAFreshSearch) {
    auto clip = Clip(R"({"name": "k", "length": 2, "curves": [
        {"property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 0.25, "value": 4},
            {"time": 0.5, "value": 1}, {"time": 0.5, "value": 9}, {"time": 1.25, "value": -3}, {"time": 2, "value": 5}]},
        {"property": "localPosition.y", "step": true, "keys": [{"time": 0.1, "value": 1}, {"time": 0.7, "value": 2},
            {"time": 1.9, "value": 3}]}]})");
    ASSERT_EQ(clip->curves.size(), 2u);
    std::vector<float> times;
    // From -10/60 to 130/60 the times run from before the first key to past the last one at 2, so
    // both ends of each curve are covered on the way up and on the way down.
    for (int i = -10; i <= 130; ++i) times.push_back(static_cast<float>(i) / 60.0f);  // forward
    for (int i = 130; i >= -10; --i) times.push_back(static_cast<float>(i) / 60.0f);  // backward
    platform::Random random(3);
    for (int i = 0; i < 200; ++i) times.push_back(random.RandomFloat(-0.5f, 2.5f));  // anywhere
    // These land on key times and jump between them, with 0.5 reached once from before and once
    // from after. NaN comes last: it compares false with every key time, so a search has no order
    // to lean on, yet the hint must stay in range.
    times.insert(times.end(), {0.5f, 0.25f, 1.25f, 0.5f, 2.0f, 0.0f, 0.7f, std::nanf("")});
    for (const engine::ClipCurve& curve : clip->curves) {
        // One hint per curve, starting at the first key and updated by every warm call, so each
        // lookup begins where the previous time ended.
        size_t hint = 0;
        for (const float t : times) {
            const auto cold = curve.Evaluate(t);
            const auto warm = curve.Evaluate(t, hint);
            EXPECT_EQ(warm, cold) << "t = " << t;
            // The hint must leave room for a following key: with six keys it may be at most 4,
            // with three keys at most 1. A larger value would make a read of the next key run past
            // the end.
            EXPECT_LT(hint + 1, curve.keys.size());
        }
    }
    size_t wild = 1000;  // a hint left over from a longer curve
    EXPECT_EQ(clip->curves[1].Evaluate(1.0f, wild), clip->curves[1].Evaluate(1.0f));
}

// Small clips on the object and its children are sampled from a copy in the binding, larger
// ones from the clip; both must pose exactly as a fresh AnimationClip::Sample does.
TEST(AnimationPose, EqualsAFreshSampleForEveryKindOfClip) {
    // The curves field holds only the inside of the JSON array; the loop wraps it in a clip named
    // "c" of length 0.6. The wrap mode and speed are set on the animation state, not in the text.
    struct Case {
        const char* what;
        const char* curves;
        WrapMode mode;
        float speed;
    };
    // The first four cases stay with one or two curves of at most four keys, on the object or its
    // direct children. The last three each go further in one respect: three curves, six keys, or a
    // target two levels down.
    const Case cases[] = {
        {"position of a child",
         R"({"path": "Body", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]},
            {"time": 0.3, "value": [0, 0.05, 0]}, {"time": 0.6, "value": [0, 0, 0]}]})",
         WrapMode::Loop, 1},
        {"x of the object itself, backwards",
         R"({"property": "localPosition.x", "keys": [{"time": 0.1, "value": 2},
            {"time": 0.5, "value": -1}]})",
         WrapMode::PingPong, -1.5f},
        {"held scale keys through ./",
         R"({"path": "./Body", "property": "localScale.y", "step": true, "keys": [
            {"time": 0, "value": 1}, {"time": 0.2, "value": 2}, {"time": 0.2, "value": 3}, {"time": 0.5, "value": 4}]})",
         WrapMode::Loop, 2},
        {"whole and partial turns on two children",
         R"({"path": "Body", "property": "localEulerAngles", "keys": [
            {"time": 0, "value": [0, 0, 0]}, {"time": 0.6, "value": [10, 20, 90]}]},
            {"path": "Shadow", "property": "localEulerAngles.z", "keys": [{"time": 0, "value": 0}, {"time": 0.6, "value": 45}]})",
         WrapMode::ClampForever, 0.5f},
        {"three curves",
         R"({"path": "Body", "property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 0.6, "value": 1}]},
            {"path": "Body", "property": "localPosition.y", "keys": [{"time": 0, "value": 0}, {"time": 0.6, "value": 2}]},
            {"path": "Shadow", "property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.6, "value": [2, 2, 2]}]})",
         WrapMode::Loop, 1},
        {"many keys",
         R"({"path": "Body", "property": "localPosition.z", "keys": [{"time": 0, "value": 0}, {"time": 0.1, "value": 3},
            {"time": 0.2, "value": 1}, {"time": 0.3, "value": 4}, {"time": 0.4, "value": 1}, {"time": 0.6, "value": 5}]})",
         WrapMode::PingPong, 1},
        {"a grandchild",
         R"({"path": "Body/Hat", "property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 0.6, "value": 1}]})",
         WrapMode::Loop, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene_test::SceneWorld w;
        auto clip =
            Clip((std::string(R"({"name": "c", "length": 0.6, "curves": [)") + c.curves + "]}").c_str());
        ASSERT_TRUE(clip);
        // Builds the same small tree twice, so the Animation component can drive one while plain
        // Sample calls drive the other, and neither can hide a mistake by writing to the other's
        // transforms.
        const auto enemy = [&](const char* name) {
            GameObject& root = w.world->CreateObject(name);
            w.world->CreateObject("Shadow", &root.transform());
            GameObject& body = w.world->CreateObject("Body", &root.transform());
            w.world->CreateObject("Hat", &body.transform());
            return &root;
        };
        GameObject* played = enemy("played");
        GameObject* posed = enemy("posed");
        auto& anim = played->AddComponent<Animation>();
        anim.AddClip(clip);
        engine::AnimationState* state = anim.GetState("c");
        state->wrapMode = c.mode;
        state->speed = c.speed;
        // 600.123 lies 1000 lengths of 0.6 in, or 500 there-and-back periods of 1.2, and wraps to
        // about 0.123 either way. The clamped case starts at 0.05 and at half speed covers 1.25 s
        // in 150 frames, so it passes the end at 0.6 and then holds.
        state->time = c.mode == WrapMode::ClampForever ? 0.05f : 600.123f;  // looping: many rounds in
        anim.Play("c");
        // Flattens position, scale and rotation of the root and its three descendants into one
        // list, so a single exact compare also catches a write to a transform the clip should have
        // left alone. All the paths must exist, as the results of Find are dereferenced directly.
        const auto pose = [](const GameObject& root) {
            std::vector<float> out;
            const engine::Transform& at = root.transform();
            for (const Transform* t : std::initializer_list<const Transform*>{
                     &at, at.Find("Shadow"), at.Find("Body"), at.Find("Body/Hat")}) {
                const engine::Vec3 p = t->localPosition();
                const engine::Vec3 s = t->localScale();
                const engine::Quat r = t->localRotation();
                out.insert(out.end(), {p.x, p.y, p.z, s.x, s.y, s.z, r.x, r.y, r.z, r.w});
            }
            return out;
        };
        for (int frame = 0; frame < 150; ++frame) {
            w.Step();
            // The state's time is read after the step, when it already includes this frame, and is
            // wrapped by the clip itself. Sampling before the step would compare poses one frame
            // apart.
            clip->Sample(*posed, clip->LocalTime(state->time, c.mode));
            if (pose(*played) != pose(*posed)) {
                ADD_FAILURE() << "frame " << frame << " time " << state->time;
                break;
            }
        }
    }
}

// The clip pointer is the same in both calls, so only the object tells them apart. A binding that
// kept a's transform would overwrite a with 2.5 and leave b at 0.
TEST(AnimationPose, OneBindingPosesWhicheverObjectItIsGiven) {
    scene_test::SceneWorld w;
    auto clip = Clip(R"({"name": "c", "length": 1, "curves": [{"property": "localPosition.x", "keys": [
        {"time": 0, "value": 0}, {"time": 1, "value": 10}]}]})");
    std::shared_ptr<const AnimationClip> shared = clip;
    GameObject& a = w.world->CreateObject("a");
    GameObject& b = w.world->CreateObject("b");
    engine::ClipBinding binding;
    binding.Sample(shared, a, 0.5f);
    binding.Sample(shared, b, 0.25f);
    EXPECT_FLOAT_EQ(a.transform().localPosition().x, 5);
    EXPECT_FLOAT_EQ(b.transform().localPosition().x, 2.5f);
}

// An enemy-like object: root with "Shadow", "Body" and "HpBar/Fill"; the clip moves Body and
// Fill along x at 1 unit per second.
class Bound : public ::testing::Test {
  public:  // the table's changes below reach in
    // Builds the tree, adds the clip and starts it, so every test begins with a playing animation.
    // Both curves go from 0 at 0 to 100 at 100, so x equals the state's time, and the tests stay
    // far enough below 100 that no wrapping is needed.
    void SetUp() override {
        root = &w.world->CreateObject("Enemy");
        Child("Shadow", *root);
        body = &Child("Body", *root);
        fill = &Child("Fill", Child("HpBar", *root));
        anim = &root->AddComponent<Animation>();
        anim->AddClip(Clip(R"({"name": "run", "length": 100, "wrapMode": "Loop", "curves": [
            {"path": "Body", "property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 100, "value": 100}]},
            {"path": "HpBar/./Fill", "property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 100, "value": 100}]}
        ]})"));
        anim->Play("run");
        // One frame runs before the test body, so the paths have been resolved once and later tree
        // changes meet bindings already in use.
        w.Step();
    }
    GameObject& Child(const char* name, GameObject& parent) {
        return w.world->CreateObject(name, &parent.transform());
    }
    // Looks the state up by name each time, so it still reads the right one after a test replaces
    // the "run" clip.
    float Time() const { return anim->GetState("run")->time; }
    static float X(const GameObject& go) { return go.transform().localPosition().x; }
    // A fresh walk from the root, giving the object the path leads to now, or null when there is
    // none. The tests take this as the truth the player's kept targets must agree with.
    GameObject* Found(const char* path) const {
        engine::Transform* t = root->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }

    scene_test::SceneWorld w;
    // The world owns these objects. After a tree change body and fill need not be what the paths
    // lead to, for example once a new Fill sits before the old one, so the table tests ask Found
    // instead.
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    GameObject* fill = nullptr;
    Animation* anim = nullptr;
};

struct TreeChange {
    const char* what;
    std::function<void(Bound&)> change;
};

// The changes build on each other and must run in this order on one fixture: moving the first Body
// last only switches the target because the step before left a second Body in the tree.
std::vector<TreeChange> TreeChanges() {
    return {
        {"body destroyed, a new one made",
         [](Bound& b) {
             b.w.world->Destroy(*b.body);
             // Destruction takes effect with the frame, so this step lets the old Body leave
             // before its successor is made, and the path leads nowhere in between.
             b.w.Step();
             b.body = &b.Child("Body", *b.root);
         }},
        {"a second Body put first",
         [](Bound& b) {
             GameObject& front = b.Child("Body", *b.root);
             front.transform().SetAsFirstSibling();
             b.body = &front;
         }},
        {"the first Body moved last", [](Bound& b) { b.Found("Body")->transform().SetAsLastSibling(); }},
        {"Fill moved under a new HpBar put first",
         [](Bound& b) {
             // The change is in the middle of the path: the new bar comes first and takes Fill
             // along, while the old HpBar stays in the tree without a Fill.
             GameObject& bar = b.Child("HpBar", *b.root);
             bar.transform().SetAsFirstSibling();
             b.fill->transform().SetParent(&bar.transform());
         }},
        {"Shadow destroyed", [](Bound& b) { b.w.world->Destroy(*b.Found("Shadow")); }},
        {"a new Fill put before the old",
         [](Bound& b) {
             GameObject& fresh = b.Child("Fill", *b.Found("HpBar"));
             fresh.transform().SetSiblingIndex(0);
         }},
        {"Body moved away under HpBar",
         [](Bound& b) {
             b.Found("Body")->transform().SetParent(&b.Found("HpBar")->transform());
             b.body = &b.Child("Body", *b.root);
         }},
    };
}

// Applies each change, runs three frames and checks both directions: what the paths lead to now
// moves with the clip, and what they led to before stands still.
TEST_F(Bound, PathsFollowChildrenAddedRemovedMovedAndDestroyed) {
    for (const TreeChange& c : TreeChanges()) {
        SCOPED_TRACE(c.what);
        // Objects the change takes off the paths must keep their pose from then on.
        std::vector<std::pair<engine::ObjectId, float>> before;
        // Ids are kept instead of pointers because a change may destroy the object; looking the id
        // up later then gives null, and the check is skipped.
        for (GameObject* go : {Found("Body"), Found("HpBar/Fill")}) before.emplace_back(go->id(), X(*go));
        c.change(*this);
        w.Step(3);
        for (const char* path : {"Body", "HpBar/Fill"}) {
            GameObject* target = Found(path);
            ASSERT_NE(target, nullptr) << path;
            EXPECT_FLOAT_EQ(X(*target), Time()) << path;
        }
        for (auto [id, x] : before) {
            GameObject* go = w.world->Find(id);
            // An object still on a path goes on moving and is left out. For the others the compare
            // is exact, since even one more sample would have written a newer time into x.
            if (go && go != Found("Body") && go != Found("HpBar/Fill")) {
                EXPECT_EQ(X(*go), x) << go->name();
            }
        }
    }
}

// The same changes under a clip on the object itself and a direct child, which is checked
// with one compare per target instead of the walk.
TEST_F(Bound, DirectChildrenAndTheObjectItselfFollowTheSameChanges) {
    // Adding a clip under the name "run" replaces the one from SetUp. The second curve has no path
    // and so drives the root itself, whose scale x then equals the time just as Body's x does.
    anim->AddClip(Clip(R"({"name": "run", "length": 100, "wrapMode": "Loop", "curves": [
        {"path": "Body", "property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 100, "value": 100}]},
        {"property": "localScale.x", "keys": [{"time": 0, "value": 0}, {"time": 100, "value": 100}]}]})"));
    anim->Play("run");
    w.Step();
    for (const TreeChange& c : TreeChanges()) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<engine::ObjectId, float>> before;
        // Every direct child is recorded, not just the target, so a write that lands on a
        // neighbour after the siblings are reordered is caught too.
        for (const Transform* t : root->transform().children())
            before.emplace_back(t->gameObject().id(), X(t->gameObject()));
        c.change(*this);
        w.Step(3);
        ASSERT_NE(Found("Body"), nullptr);
        EXPECT_FLOAT_EQ(X(*Found("Body")), Time());
        EXPECT_FLOAT_EQ(root->transform().localScale().x, Time());
        for (auto [id, x] : before) {
            GameObject* go = w.world->Find(id);
            if (go && go != Found("Body")) {
                EXPECT_EQ(X(*go), x) << go->name();
            }
        }
    }
    // Gone altogether: reported, and posed again once it is back.
    platform::LogCapture capture;
    // Several children are named Body after the table has run, and all must go: with one left, the
    // path would lead to it and nothing would be reported. They stay in the child list until the
    // frame runs, so the loop can go on over it.
    for (const Transform* t : root->transform().children())
        if (t->gameObject().name() == "Body") w.world->Destroy(t->gameObject());
    w.Step(2);
    EXPECT_TRUE(capture.Contains("\"Body\""));
    GameObject& late = Child("Body", *root);
    w.Step();
    EXPECT_FLOAT_EQ(X(late), Time());
}

// Two frames without the target must give one log line, counted by the path as the clip spells it,
// "./" included. The last checks show that the missing target is still looked for and that Body
// kept moving meanwhile.
TEST_F(Bound, AMissingChildIsReportedOnceAndAnimatedWhenItAppears) {
    platform::LogCapture capture;
    w.world->Destroy(*fill);
    w.Step(3);  // still there in the first frame, missing in the next two
    const std::vector<std::string> lines = capture.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("HpBar/./Fill") != std::string::npos; }),
              1);
    GameObject& late = Child("Fill", *Found("HpBar"));
    w.Step();
    EXPECT_FLOAT_EQ(X(late), Time());
    EXPECT_FLOAT_EQ(X(*body), Time());
}

// The replacement drives only HpBar, reached through "..", so a binding left from the old clip
// would show as a further move of Body. Both keys hold 2, which makes the expected scale
// independent of the time.
TEST_F(Bound, ReplacingAClipOrPlayingAnotherRebinds) {
    anim->AddClip(Clip(R"({"name": "run", "length": 1, "curves": [
        {"path": "Body/../HpBar", "property": "localScale.y", "keys": [{"time": 0, "value": 2}, {"time": 1, "value": 2}]}]})"));
    const float bodyX = X(*body);
    anim->Play("run");
    w.Step();
    EXPECT_FLOAT_EQ(Found("HpBar")->transform().localScale().y, 2);
    EXPECT_EQ(X(*body), bodyX);
}

// Alpha falls from 1 to 0 over one second, so it reads 1 minus the time at each check, and the
// sprite changes from a.png to b.png at 0.5 s. Renderers come and go between checks, so targets
// found earlier must not be kept blindly.
TEST(AnimationComponents, TintsAndSpritesFollowComponentsAddedAndRemoved) {
    scene_test::SceneWorld w;
    GameObject& root = w.world->CreateObject("Enemy");
    GameObject& body = w.world->CreateObject("Body", &root.transform());
    auto& anim = root.AddComponent<Animation>();
    anim.AddClip(Clip(R"({"name": "dead", "length": 1, "wrapMode": "ClampForever", "curves": [
        {"path": "Body", "property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}],
        "sprites": [{"path": "Body", "keys": [{"time": 0, "sprite": "a.png"}, {"time": 0.5, "sprite": "b.png"}]}]})"));
    platform::LogCapture capture;
    anim.Play("dead");
    // The child exists but has nothing to tint or to show a sprite on, and that too must be
    // reported under its path.
    w.Step(6);  // 0.1 s; no renderer yet
    EXPECT_TRUE(capture.Contains("\"Body\""));

    auto& first = body.AddComponent<engine::SpriteRenderer>();
    w.Step(6);  // 0.2 s
    EXPECT_NEAR(first.color.a, 0.8f, 1e-4f);
    EXPECT_EQ(first.sprite, "a.png");

    auto& second = body.AddComponent<engine::SpriteRenderer>();
    w.Step(24);  // 0.6 s: both tinted, the first one shows the sprite
    EXPECT_NEAR(first.color.a, 0.4f, 1e-4f);
    EXPECT_NEAR(second.color.a, 0.4f, 1e-4f);
    EXPECT_EQ(first.sprite, "b.png");
    EXPECT_EQ(second.sprite, "");

    // The first renderer must not be read after the next step, as it is gone by the end of that
    // frame. The second then becomes the first on the object and takes over the sprite, which it
    // did not get while both were there.
    body.RemoveComponent(first);
    w.Step(6);  // removed at the end of that frame: now the second renderer alone
    w.Step(6);  // 0.8 s
    EXPECT_NEAR(second.color.a, 0.2f, 1e-4f);
    EXPECT_EQ(second.sprite, "b.png");
}

// Each clip moves its own child at its own speed; all play at once, more clips than the
// component keeps inline, and an event handler adds clips while the frame walks them.
TEST(AnimationStates, ManyPlayingAtOnceEachKeepTheirOwnPoseAndTime) {
    scene_test::SceneWorld w;
    GameObject& root = w.world->CreateObject("Enemy");
    auto& anim = root.AddComponent<Animation>();
    const char* const names[] = {"A", "B", "C", "D"};
    for (const char* name : names) {
        w.world->CreateObject(name, &root.transform());
        anim.AddClip(Clip(
            (std::string(R"({"name": ")") + name +
             R"(", "length": 10, "wrapMode": "Loop", "curves": [{"path": ")" + name +
             R"(", "property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 10, "value": 10}]}]})")
                .c_str()));
    }
    ASSERT_EQ(anim.stateCount(), 4u);
    // The flag is set on each state directly so that all four run together. Speeds 1 to 4 make the
    // times after half a second 0.5, 1, 1.5 and 2, so a mix-up between states shows as a wrong
    // number.
    for (size_t i = 0; i < 4; ++i) {
        engine::AnimationState* s = anim.GetState(names[i]);
        s->playing = true;
        s->speed = static_cast<float>(i + 1);
    }
    w.Step(30);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        const float expected = 0.5f * static_cast<float>(i + 1);
        EXPECT_NEAR(anim.GetState(names[i])->time, expected, 1e-4f);
        EXPECT_NEAR(root.transform().Find(names[i])->localPosition().x, expected, 1e-4f);
    }
    anim.Stop("A");
    anim.Stop("C");
    // Only B and D go on, reaching 2 and 4 after one second in all. A must keep the 0.5 it had
    // when stopped.
    w.Step(30);
    EXPECT_NEAR(root.transform().Find("B")->localPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(root.transform().Find("D")->localPosition().x, 4.0f, 1e-4f);
    EXPECT_NEAR(root.transform().Find("A")->localPosition().x, 0.5f, 1e-4f);
}

// Joins each message's name and argument, so the event "B" with argument "1" is noted as "B1" and
// events of equal name and time can be told apart.
struct Recorder : engine::Component {
    std::vector<std::string> calls;
    bool OnMessage(std::string_view name, std::string_view arg) override {
        calls.push_back(std::string(name) + std::string(arg));
        return true;
    }
};

// A handler adding clips (the state list grows under the frame) and playing one of them.
struct Adder : engine::Component {
    engine::Animation* anim = nullptr;
    int calls = 0;
    bool OnMessage(std::string_view name, std::string_view) override {
        if (name != "Grow") return false;
        ++calls;
        // The count was raised just before, so the first call adds extra8 to extra15 and a second
        // would start at extra16. Names never repeat between calls, and each call really adds
        // eight states instead of replacing some.
        for (int i = 0; i < 8; ++i)
            anim->AddClip(Clip(R"({"name": "x", "length": 1, "curves": [{"property": "localScale.y", "keys": [
                {"time": 0, "value": 3}, {"time": 1, "value": 3}]}]})"),
                          "extra" + std::to_string(calls * 8 + i));
        anim->Play("extra" + std::to_string(calls * 8));
        return true;
    }
};

// The event at 0.25 s fires about halfway through the 30 frames, leaving extra8 roughly a quarter
// of its one second. It must therefore still be playing at the end, with its constant scale of 3
// applied, and the states are grow plus the eight added.
TEST(AnimationEvents, AHandlerAddingAndPlayingClipsMidFrame) {
    scene_test::SceneWorld w;
    GameObject& go = w.world->CreateObject("go");
    auto& anim = go.AddComponent<Animation>();
    go.AddComponent<Adder>().anim = &anim;
    anim.AddClip(Clip(R"({"name": "grow", "length": 0.5, "curves": [{"property": "localScale.x", "keys": [
        {"time": 0, "value": 1}, {"time": 0.5, "value": 2}]}], "events": [{"time": 0.25, "function": "Grow"}]})"));
    anim.Play("grow");
    w.Step(30);
    EXPECT_EQ(go.GetComponent<Adder>()->calls, 1);
    EXPECT_EQ(anim.stateCount(), 9u);
    EXPECT_FALSE(anim.IsPlaying("grow"));
    EXPECT_TRUE(anim.IsPlaying("extra8"));
    EXPECT_FLOAT_EQ(go.transform().localScale().y, 3);
}

TEST(AnimationEvents, OrderOverRoundsForwardAndBackward) {
    // Events at 0.2 (A), 0.5 (B, twice) and at the ends; one frame runs over (nearly) two
    // lengths, from 0 or back from 2 (a Once clip: over 1.5 lengths, from 0 or back from 1).
    struct Case {
        WrapMode mode;
        float speed;
        std::vector<std::string> calls;
    };
    // Loop forward passes 1 once, giving E and then S of the next round, and stops just short of
    // 2. The two B events keep their order while time runs forward, even on PingPong's way back,
    // and swap only when the speed is negative.
    const Case cases[] = {
        {WrapMode::Loop, 1, {"S", "A", "B1", "B2", "E", "S", "A", "B1", "B2"}},
        {WrapMode::PingPong, 1, {"S", "A", "B1", "B2", "E", "B1", "B2", "A"}},
        {WrapMode::Loop, -1, {"S", "E", "B2", "B1", "A", "S", "E", "B2", "B1", "A"}},
        {WrapMode::PingPong, -1, {"S", "A", "B2", "B1", "E", "B2", "B1", "A"}},
        {WrapMode::Once, 1, {"S", "A", "B1", "B2", "E"}},
        {WrapMode::Once, -1, {"E", "B2", "B1", "A", "S"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.mode) << " speed " << c.speed);
        scene_test::SceneWorld w;
        GameObject& go = w.world->CreateObject("go");
        auto& recorder = go.AddComponent<Recorder>();
        // The events are listed out of time order on purpose of the check: the expected calls need
        // them sorted by time, with the two at 0.5 kept in the order written.
        auto clip = Clip(R"({"name": "e", "length": 1, "events": [
            {"time": 1, "function": "E"}, {"time": 0.5, "function": "B", "arg": "1"}, {"time": 0.2, "function": "A"},
            {"time": 0, "function": "S"}, {"time": 0.5, "function": "B", "arg": "2"}]})");
        clip->wrapMode = c.mode;
        auto& anim = go.AddComponent<Animation>();
        anim.AddClip(clip);
        engine::AnimationState* state = anim.GetState("e");
        state->speed = c.speed;
        // Backward cases start at the far end, and an event lying exactly on the start time
        // counts: Loop from 2 begins with S and E, Once from 1 begins with E.
        if (c.speed < 0) state->time = c.mode == WrapMode::Once ? 1.0f : 2.0f;
        anim.Play("e");
        // A single long frame has to deliver all the events it crosses. Stopping 1e-3 short of two
        // lengths keeps the events at the far end out of the lists, while 1.5 carries a Once clip
        // past its end, where each event may come only once.
        w.Step(1, c.mode == WrapMode::Once ? 1.5f : 2.0f - 1e-3f);
        EXPECT_EQ(recorder.calls, c.calls);
    }
}

}  // namespace

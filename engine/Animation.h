#pragma once
// Keyframe clips and the two players that run them: Animation (clips played by name, each
// with its own time and speed) and Animator (states, parameters and transitions). Both
// advance in Update, on game time unless `unscaledTime`.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "platform/Json.h"

namespace engine {

class SpriteRenderer;
class TintTarget;
class Transform;

enum class WrapMode { Once, Loop, PingPong, ClampForever };

enum class ClipProperty { LocalPosition, LocalScale, LocalEulerAngles, Color, Alpha };

struct ClipKey {
    float time = 0;
    std::array<float, 4> value{};
};

// One property of one object below the animated object, keyed over time.
struct ClipCurve {
    std::string path;  // child path below the animated object; empty: the object itself
    ClipProperty property = ClipProperty::LocalPosition;
    int component = -1;         // -1: the whole value; 0..3: only x/y/z/w (r/g/b/a)
    bool step = false;          // hold each key until the next instead of blending
    std::vector<ClipKey> keys;  // ascending time
    mutable bool reportedMissing = false;
    [[nodiscard]] std::array<float, 4> Evaluate(float time) const;
    // The same, starting the key search at `hint` (the pair of keys used last time) and
    // leaving the pair used now in it: a playing clip mostly stays there or moves one on.
    [[nodiscard]] std::array<float, 4> Evaluate(float time, size_t& hint) const;
};

struct SpriteKey {
    float time = 0;
    std::string sprite;
};

// Sprite swaps of the SpriteRenderer at `path`.
struct SpriteTrack {
    std::string path;
    std::vector<SpriteKey> keys;  // ascending time
    mutable bool reportedMissing = false;
};

// At `time` the animated object gets SendMessage(function, arg).
struct ClipEvent {
    float time = 0;
    std::string function;
    std::string arg;
};

struct AnimationClip {
    std::string name;
    float length = 1;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<ClipCurve> curves;
    std::vector<SpriteTrack> sprites;
    std::vector<ClipEvent> events;

    // From a clip description; malformed parts are logged (naming `owner`) and skipped.
    // nullptr when the description is not an object.
    static std::shared_ptr<AnimationClip> FromJson(const platform::Json& json, std::string_view owner);

    [[nodiscard]] bool loops() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }
    // Clip time for a running (unwrapped) time under a wrap mode.
    [[nodiscard]] float LocalTime(float time, WrapMode mode) const;
    [[nodiscard]] float LocalTime(float time) const { return LocalTime(time, wrapMode); }
    // Poses the animated object at clip time `localTime`.
    void Sample(GameObject& root, float localTime) const;
    // Fires the events passed while the running time went from `from` to `to` (either way):
    // forward [from, to), backward (to, from]; a clip end reached counts as passed.
    void FireEvents(GameObject& root, float from, float to, WrapMode mode) const;
};

// What one clip's curves and sprite tracks lead to below one animated object, kept by the
// players between frames so that sampling does no path lookups. Each frame a short walk
// checks, by pointer, that every path still runs through the same children at the same
// places; any change there (a child added, removed, moved, destroyed or reparented) and a
// target that was missing are looked up again. Renaming a child in place is not seen
// until then. The clip is read as it was bound (its length, events, curves and keys):
// change a clip before playing it.
class ClipBinding {
  public:
    // Binds to `clip` unless bound to it already; length() and the rest then answer for it.
    void Use(const std::shared_ptr<const AnimationClip>& clip) {
        if (clip.get() != clip_.get()) Bind(clip);
    }
    [[nodiscard]] float length() const { return length_; }
    [[nodiscard]] WrapMode wrapMode() const { return wrapMode_; }
    [[nodiscard]] bool hasEvents() const { return hasEvents_; }
    // Poses `root` at clip time `localTime`, as AnimationClip::Sample does.
    void Sample(const std::shared_ptr<const AnimationClip>& clip, GameObject& root, float localTime);
    // AnimationClip::LocalTime, remembering the loop round so that no division is needed.
    [[nodiscard]] float LocalTime(const AnimationClip& clip, float time, WrapMode mode) {
        return Wrap(clip.length, time, mode);
    }
    // Poses `root` at the running time `time`: Sample at LocalTime(time, mode).
    void SampleAt(const std::shared_ptr<const AnimationClip>& clip, GameObject& root, float time,
                  WrapMode mode);
    void Clear();

  private:
    // Small clips of transform curves on the object or its direct children (every clip the
    // battle plays but fades) are sampled from a copy kept here, next to their targets, so a
    // frame reads no clip memory and checks each target with one compare.
    static constexpr std::size_t kQuickCurves = 2;
    static constexpr std::size_t kQuickKeys = 4;
    static constexpr std::uint32_t kSelf = 0xffffffff;  // the curve animates the object itself
    struct QuickCurve {
        Transform* target = nullptr;
        std::uint32_t index = kSelf;  // among the root's children
        std::uint32_t hint = 0;       // key search hint
        ClipProperty property = ClipProperty::LocalPosition;
        std::int8_t component = -1;
        bool step = false;
        std::uint8_t keyCount = 0;
        std::array<ClipKey, kQuickKeys> keys{};
    };
    struct Step {
        const Transform* to = nullptr;
        int index = -1;  // among the children of the step before; -1: up to the parent
    };
    struct Target {
        GameObject* object = nullptr;  // null: missing
        std::uint64_t id = 0;          // tells a new object at the same address apart
        std::uint32_t firstStep = 0;   // in steps_
        std::uint32_t stepCount = 0;
        bool usesComponents = false;               // tints or a sprite renderer are needed
        const std::string* path = nullptr;         // in the clip
        std::vector<const Component*> components;  // the object's list when tints/renderer were taken
        std::vector<TintTarget*> tints;
        SpriteRenderer* renderer = nullptr;
    };
    struct Slot {
        std::uint32_t target = 0;
        std::uint32_t key = 0;  // key search hint (curves only)
    };

    void Bind(const std::shared_ptr<const AnimationClip>& clip);
    [[nodiscard]] float Wrap(float length, float time, WrapMode mode);
    void Pose(const std::shared_ptr<const AnimationClip>& clip, GameObject& root, float localTime);
    [[nodiscard]] bool SampleQuick(GameObject& root, float localTime);
    void SampleAll(GameObject& root, float localTime);
    [[nodiscard]] bool Holds(const GameObject& root) const;
    void Resolve(GameObject& root);
    void TakeQuickTargets();
    static void TakeComponents(Target& t);

    // Hot data first: a quick frame reads only these.
    std::shared_ptr<const AnimationClip> clip_;
    double cycle_ = 0;  // loop round of the last LocalTime
    float length_ = 0;
    WrapMode wrapMode_ = WrapMode::Once;
    bool hasEvents_ = false;
    bool quickable_ = false;  // the clip fits the quick copy
    bool quick_ = false;      // and its targets were found where the quick check looks
    std::uint8_t quickCount_ = 0;
    std::uint64_t quickChildren_ = 0;  // the root's children version the targets were found in
    std::array<QuickCurve, kQuickCurves> quickCurves_{};
    std::vector<Target> targets_;
    std::vector<Slot> slots_;  // the clip's curves, then its sprite tracks
    std::vector<Step> steps_;
};

// Parses a WrapMode name ("Once", "Loop", "PingPong", "ClampForever").
bool ParseWrapMode(std::string_view text, WrapMode& out);

// A clip held by an Animation, with its own time, speed and wrap mode.
struct AnimationState {
    // What a frame reads comes first, the name after it.
    std::shared_ptr<const AnimationClip> clip;
    float time = 0;   // seconds; grows past the length while a looping clip runs
    float speed = 1;  // negative plays backwards
    WrapMode wrapMode = WrapMode::Once;
    bool playing = false;
    std::string name;

    [[nodiscard]] float length() const { return clip ? clip->length : 0; }
    [[nodiscard]] float normalizedTime() const { return length() > 0 ? time / length() : 0; }
    void SetNormalizedTime(float t) { time = t * length(); }
};

// Plays clips by name. Play keeps the state's time (set `time` or normalizedTime first to
// start elsewhere, e.g. at the end for a backward play); a Once clip stops at its end and
// rewinds to 0, holding the end pose.
class Animation final : public Component {
  public:
    bool playAutomatically = true;  // play the default clip when enabled
    bool unscaledTime = false;

    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    // Plays the clip, stopping the others; false (logged) when there is no such clip.
    bool Play(std::string_view name);
    bool Play();  // the default clip
    void Stop();
    void Stop(std::string_view name);
    void Rewind(std::string_view name);
    [[nodiscard]] bool IsPlaying(std::string_view name) const;
    [[nodiscard]] bool isPlaying() const;
    // nullptr when the clip is unknown.
    [[nodiscard]] AnimationState* GetState(std::string_view name);
    [[nodiscard]] const AnimationState* GetState(std::string_view name) const;
    [[nodiscard]] float GetClipLength(std::string_view name) const;
    // The clips in the order they were added.
    [[nodiscard]] size_t stateCount() const { return stateCount_; }
    [[nodiscard]] const AnimationState& state(size_t index) const {
        return index < kInlineStates ? inlineStates_[index] : moreStates_[index - kInlineStates];
    }

    void OnEnable() override;
    void Update() override;
    void Load(ComponentReader& reader) override;

  private:
    // An object mostly has a clip or two (walk and die): those and their bindings live in the
    // component, so a frame finds them with the rest of it instead of in lists of their own.
    static constexpr size_t kInlineStates = 2;

    [[nodiscard]] AnimationState& StateAt(size_t index) {
        return index < kInlineStates ? inlineStates_[index] : moreStates_[index - kInlineStates];
    }
    [[nodiscard]] ClipBinding& BindingAt(size_t index);
    void Advance(AnimationState& s, ClipBinding& binding, float dt);

    // What a frame reads is laid out first, in the order it reads it.
    std::uint32_t stateCount_ = 0;
    // Inline states that may be playing: the frame skips the others unread. Set whenever a
    // state is handed out for change, cleared by Update once it finds one stopped.
    std::uint32_t mayPlay_ = 0;
    std::array<AnimationState, kInlineStates> inlineStates_;
    std::array<ClipBinding, kInlineStates> inlineBindings_;  // one per state

  public:
    std::string defaultClip;  // first clip when empty

  private:
    std::vector<AnimationState> moreStates_;
    std::vector<ClipBinding> moreBindings_;  // grown when one of those states first plays
    std::set<std::string, std::less<>> warned_;
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    AnimatorParameterType type = AnimatorParameterType::Float;
    float value = 0;  // ints and bools are kept as floats (0 / 1)
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of `from` before the transition may fire
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be null: a state that only waits
    float speed = 1;
    std::string speedParameter;  // float parameter multiplying the speed; empty: none
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // unbounded like the running time: > 1 after the end of a clip
    float length = 0;
    float speed = 1;            // the state's own speed
    float speedMultiplier = 1;  // value of its speed parameter
    bool loop = false;
    [[nodiscard]] bool IsName(std::string_view n) const { return name == n; }
};

// A one-layer state machine over clips. Transitions are immediate (CrossFade plays at once).
class Animator final : public Component {
  public:
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    float speed = 1;
    bool unscaledTime = false;

    void AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
    void AddState(AnimatorState state);
    void AddTransition(AnimatorTransition transition);
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    [[nodiscard]] float GetFloat(std::string_view name) const;
    [[nodiscard]] int GetInteger(std::string_view name) const;
    [[nodiscard]] bool GetBool(std::string_view name) const;
    [[nodiscard]] bool HasParameter(std::string_view name) const;
    [[nodiscard]] bool HasState(std::string_view name) const;

    // Enters the state at `normalizedTime`; with kKeepTime a state already current keeps
    // its time and another starts at 0. The layer is ignored (one layer).
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void CrossFade(std::string_view stateName, float /*duration*/, int layer = -1,
                   float normalizedTime = kKeepTime) {
        Play(stateName, layer, normalizedTime);
    }
    [[nodiscard]] AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;

    void OnEnable() override;
    void Update() override;
    void Load(ComponentReader& reader) override;

  private:
    [[nodiscard]] const AnimatorState* FindState(std::string_view name) const;
    [[nodiscard]] const AnimatorParameter* Param(std::string_view name) const;
    AnimatorParameter* Param(std::string_view name);
    [[nodiscard]] float SpeedMultiplier(const AnimatorState& s) const;
    [[nodiscard]] bool Passes(const AnimatorTransition& t) const;
    void TakeTransition();
    void Warn(std::string_view what) const;

    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::map<std::string, AnimatorParameter, std::less<>> parameters_;
    std::string defaultState_;
    int current_ = -1;
    float time_ = 0;  // seconds in the current state, unwrapped
    ClipBinding binding_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine

#pragma once
// Keyframe clips: curves over transform and tint properties, sprite swaps and events, read
// from a clip description and sampled onto an object and its children by path.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "platform/Json.h"

namespace engine {

class GameObject;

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

// Parses a WrapMode name ("Once", "Loop", "PingPong", "ClampForever").
bool ParseWrapMode(std::string_view text, WrapMode& out);

// The clips of a "clips" list; malformed entries are logged (naming `owner`) and skipped.
[[nodiscard]] std::vector<std::shared_ptr<AnimationClip>> ParseClipLibrary(const platform::Json& list,
                                                                           std::string_view owner);
// A clip description, or the name of a clip in `library`; nullptr when neither.
[[nodiscard]] std::shared_ptr<const AnimationClip> ClipFrom(
    const platform::Json& value, const std::vector<std::shared_ptr<AnimationClip>>& library,
    std::string_view owner);

}  // namespace engine

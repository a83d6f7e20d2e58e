#pragma once
// A clip bound to the objects it animates, so that sampling each frame does no path lookups.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Math.h"

namespace engine {

class Component;
class GameObject;
class SpriteRenderer;
class TintTarget;
class Transform;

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

}  // namespace engine

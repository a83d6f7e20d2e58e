#pragma once
// Animation: clips played by name, each with its own time and speed, advanced in Update on
// game time unless `unscaledTime`.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipBinding.h"
#include "engine/core/Component.h"

namespace engine {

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

}  // namespace engine

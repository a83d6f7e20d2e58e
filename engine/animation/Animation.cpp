/*
 * Keeps each clip's state in two fixed slots or an overflow list and moves the playing ones
 * forward once a frame. Update picks the states to run; Advance works out the new time, samples
 * the pose through the binding at the same index, then fires the events passed. States are
 * replaced but not removed, so an index stays with its name. The bits of mayPlay_ let Update pass
 * over idle slots, so a state given out for change must come from the non-const GetState.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/Log.h"

namespace engine {

// A null clip is ignored. A state with the same name is replaced whole, so its time and playing
// flag start over, while its index stays.
void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) return;
    if (name.empty()) name = clip->name;
    AnimationState state;
    state.name = name;
    state.wrapMode = clip->wrapMode;
    state.clip = std::move(clip);
    if (AnimationState* same = GetState(name)) {
        *same = std::move(state);
        return;
    }
    if (stateCount_ < kInlineStates) {
        inlineStates_[stateCount_] = std::move(state);
        mayPlay_ |= 1u << stateCount_;
    } else {
        // Growing this list can move its states, so a pointer to one of them from GetState holds
        // only until more clips are added.
        moreStates_.push_back(std::move(state));
    }
    ++stateCount_;
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = GetState(name);
    if (!target) {
        if (warned_.insert(std::string(name)).second)
            platform::LogWarning("Animation on " + gameObject().name() + ": no clip \"" + std::string(name) +
                                 "\"");
        return false;
    }
    // The others go back to 0, while the target keeps its time, so playing a clip that already
    // runs does not restart it.
    for (size_t i = 0; i < stateCount_; ++i) {
        AnimationState& s = StateAt(i);
        if (&s == target || !s.playing) continue;
        s.playing = false;
        s.time = 0;
    }
    target->playing = true;
    return true;
}

bool Animation::Play() {
    if (!defaultClip.empty()) return Play(defaultClip);
    if (stateCount_ == 0) return false;
    return Play(StateAt(0).name);
}

void Animation::Stop() {
    for (size_t i = 0; i < stateCount_; ++i) {
        AnimationState& s = StateAt(i);
        s.playing = false;
        s.time = 0;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) {
        s->playing = false;
        s->time = 0;
    }
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = GetState(name)) s->time = 0;
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s && s->playing;
}

bool Animation::isPlaying() const {
    for (size_t i = 0; i < stateCount_; ++i)
        if (state(i).playing) return true;
    return false;
}

AnimationState* Animation::GetState(std::string_view name) {
    auto* s = const_cast<AnimationState*>(static_cast<const Animation*>(this)->GetState(name));
    // The caller may set it playing.
    for (size_t i = 0; i < kInlineStates; ++i)
        if (s == &inlineStates_[i]) mayPlay_ |= 1u << i;
    return s;
}

const AnimationState* Animation::GetState(std::string_view name) const {
    for (size_t i = 0; i < stateCount_; ++i)
        if (state(i).name == name) return &state(i);
    return nullptr;
}

float Animation::GetClipLength(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s ? s->length() : 0;
}

// The count check keeps a component with a default name but no clips from logging a warning.
void Animation::OnEnable() {
    if (playAutomatically && stateCount_ > 0) Play();
}

// Only Once ends by itself: with length 1, time 0.9 and a step of 0.2, `to` is cut from 1.1 to 1,
// the pose and events use 1, and the stored time is 0. ClampForever stays playing at the edge,
// where `from` equals `to` and no event fires again.
[[gnu::always_inline]] inline void Animation::Advance(AnimationState& s, ClipBinding& binding, float dt) {
    binding.Use(s.clip);
    const WrapMode mode = s.wrapMode;
    const float length = binding.length();
    const float from = s.time;
    float to = from + dt * s.speed;
    bool ended = false;
    if (mode == WrapMode::Once && (s.speed >= 0 ? to >= length : to <= 0)) {
        to = s.speed >= 0 ? length : 0;
        ended = true;
    } else if (mode == WrapMode::ClampForever) {
        to = std::clamp(to, 0.0f, length);
    }
    s.time = to;
    if (ended) {
        // This comes before the events, so a handler that plays the clip again is not undone.
        s.playing = false;
        s.time = 0;
    }
    // The binding holds the clip from here on, so it outlives an event handler replacing
    // this state; nothing of `s` is used after the handlers start.
    const AnimationClip* clip = s.clip.get();
    binding.SampleAt(s.clip, gameObject(), to, mode);
    if (binding.hasEvents()) clip->FireEvents(gameObject(), from, to, mode);
}

void Animation::Update() {
    const Time& time = world().time();
    const float dt = unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    static_assert(kInlineStates <= 32);
    // By index: an event handler may add clips or play others.
    for (size_t i = 0; i < kInlineStates; ++i) {
        if (!(mayPlay_ & (1u << i))) continue;
        AnimationState& s = inlineStates_[i];
        if (s.playing && s.clip)
            Advance(s, inlineBindings_[i], dt);
        else
            mayPlay_ &= ~(1u << i);
    }
    for (size_t i = kInlineStates; i < stateCount_; ++i) {
        AnimationState& s = StateAt(i);
        if (s.playing && s.clip) Advance(s, BindingAt(i), dt);
    }
}

ClipBinding& Animation::BindingAt(size_t index) {
    if (index < kInlineStates) return inlineBindings_[index];
    const size_t more = index - kInlineStates;
    // Makes room for all overflow states at once: with 5 states, index 3 asks for entry 1 and the
    // list grows to 3. The index must be below stateCount_.
    if (moreBindings_.size() <= more) moreBindings_.resize(stateCount_ - kInlineStates);
    return moreBindings_[more];
}

void Animation::Load(ComponentReader& reader) {
    const std::string owner = reader.file() + ": Animation on " + gameObject().name();
    for (auto& clip : ParseClipLibrary(reader.Json("clips"), owner)) {
        if (clip->name.empty()) {
            reader.Error("clips", "a clip without a name is skipped");
            continue;
        }
        AddClip(std::move(clip));
    }
    playAutomatically = reader.Bool("playAutomatically", playAutomatically);
    defaultClip = reader.String("clip", defaultClip);
    unscaledTime = reader.Bool("unscaledTime", unscaledTime);
    // Checked after the clips are in. Clearing an unknown name lets Play() fall back to the first
    // clip.
    if (!defaultClip.empty() && !GetState(defaultClip)) {
        reader.Error("clip", "no clip named \"" + defaultClip + "\"");
        defaultClip.clear();
    }
}

}  // namespace engine

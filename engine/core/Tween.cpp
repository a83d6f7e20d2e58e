/*
 * Plays timed changes of values, alone or nested in sequences. Each update hands a live tween its
 * frame time; Advance uses up the delay and clamps at the ends, Goto moves the clock and fires
 * callbacks, and RenderAt turns elapsed time into a position from 0 to 1 within the current loop
 * for Render. A sequence is itself a tween whose Render moves its children with Goto, so they
 * bypass Advance and take all their timing from the sequence. Killing a tween only marks it; the
 * sweep at the end of the update frees it, which lets callbacks kill tweens while the list is
 * being walked.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "platform/Log.h"

namespace engine {
namespace {

// Four parabolas of the same width factor. Since n equals d * d, neighbours meet at height 1: at t
// = 1 / d the first gives 1, and the second starts with 0.25 + 0.75 = 1. The added constants are
// the low points of the bounces.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Strength of the overshoot: with this value OutBack peaks at about 1.1 before it settles at 1.
constexpr float kBack = 1.70158f;

}  // namespace

// Only the input is clamped. The Back and Elastic shapes return values below 0 or above 1 on the
// way, so users of the result must accept that.
float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InBack:
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            constexpr float c = kBack * 1.525f;
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        case Ease::InElastic: {
            if (t <= 0 || t >= 1) return t;
            constexpr float c = 2 * kPi / 3;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c);
        }
        case Ease::OutElastic: {
            // The ends are returned exactly because the formula misses them slightly: at t = 1 it
            // would give about 1.0005.
            if (t <= 0 || t >= 1) return t;
            constexpr float c = 2 * kPi / 3;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c) + 1;
        }
    }
    return t;
}

// Evaluate needs keys in time order. The stable sort keeps keys of equal time in the order given,
// so two keys at 0.5 make a step: the first value holds at 0.5, the second applies just after it.
EaseCurve::EaseCurve(std::vector<EaseKey> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const EaseKey& a, const EaseKey& b) { return a.time < b.time; });
}

// Without keys the curve is linear. Outside the range of the keys the first or last value holds;
// nothing is extrapolated.
float EaseCurve::Evaluate(float t) const {
    if (keys_.empty()) return t;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    std::size_t i = 1;
    while (i < keys_.size() && keys_[i].time < t) ++i;
    const EaseKey& a = keys_[i - 1];
    const EaseKey& b = keys_[i];
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    const float u = (t - a.time) / dt;
    const float u2 = u * u;
    const float u3 = u2 * u;
    // Cubic Hermite blend. Tangents are slopes per unit of time, so they are scaled by dt to fit
    // u, which runs from 0 to 1. From value 0 to 1 with flat tangents, u = 0.25 gives 3 * 0.0625 -
    // 2 * 0.015625 = 0.15625.
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * dt * a.outTangent +
           (-2 * u3 + 3 * u2) * b.value + (u3 - u2) * dt * b.inTangent;
}

// A negative, infinite or NaN duration becomes 0, which keeps the loop arithmetic finite.
Tween::Tween(TweenManager& manager, float duration)
    : manager_(manager), duration_(std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f) {}

// Takes the id out of the manager's map, so a handle finds nothing instead of a dangling pointer.
// The map must therefore outlive the tween.
Tween::~Tween() {
    if (id_) manager_.byId_.erase(id_);
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    // Eased prefers a curve that has keys, so an old one must go for the named ease to take
    // effect.
    curve_ = {};
    return *this;
}
Tween& Tween::SetEase(EaseCurve curve) {
    curve_ = std::move(curve);
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    // Once the tween has started, a new delay counts only from the next Rewind or Restart with
    // delay.
    if (!started_) delayLeft_ = delay_;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    // Any negative count means endless and is stored as -1; 0 is raised to 1.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}
Tween& Tween::SetUpdate(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return *this;
}
Tween& Tween::SetTarget(ObjectId target) {
    target_ = target;
    return *this;
}
Tween& Tween::OnComplete(Callback cb) {
    onComplete_ = std::move(cb);
    return *this;
}
Tween& Tween::OnStepComplete(Callback cb) {
    onStepComplete_ = std::move(cb);
    return *this;
}
Tween& Tween::OnUpdate(Callback cb) {
    onUpdate_ = std::move(cb);
    return *this;
}
Tween& Tween::OnRewind(Callback cb) {
    onRewind_ = std::move(cb);
    return *this;
}
Tween& Tween::OnKill(Callback cb) {
    onKill_ = std::move(cb);
    return *this;
}

Tween& Tween::Play() {
    playing_ = !killed_;
    return *this;
}
Tween& Tween::Pause() {
    playing_ = false;
    return *this;
}
Tween& Tween::PlayForward() {
    backwards_ = false;
    playing_ = !killed_;
    return *this;
}
Tween& Tween::PlayBackwards() {
    backwards_ = true;
    playing_ = !killed_;
    return *this;
}

// Startup runs here at once if it has not run yet, even when a delay is still to be waited out
// afterwards. OnRewind does not fire.
Tween& Tween::Restart(bool includeDelay) {
    if (killed_) return *this;
    if (!started_) {
        started_ = true;
        Startup();
    }
    elapsed_ = 0;
    RenderAt(0);
    complete_ = false;
    backwards_ = false;
    playing_ = true;
    delayLeft_ = includeDelay ? delay_ : 0;
    return *this;
}

// Leaves the tween stopped at time 0 with its full delay restored. One that never started has
// shown nothing, so there is nothing to put back, but OnRewind fires all the same.
Tween& Tween::Rewind() {
    if (killed_) return *this;
    if (started_) RenderAt(0);
    elapsed_ = 0;
    complete_ = false;
    backwards_ = false;
    playing_ = false;
    delayLeft_ = delay_;
    Fire(onRewind_, "OnRewind");
    return *this;
}

// An endless tween has no end to go to and is left alone. Otherwise the rest of the delay is
// dropped and Goto jumps to the end, firing the callbacks of the loop ends it passes.
void Tween::Complete() {
    if (killed_ || Infinite() || complete_) return;
    if (!started_) {
        started_ = true;
        Startup();
    }
    delayLeft_ = 0;
    backwards_ = false;
    Goto(Total());
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete) Complete();
    // Only a mark: the object stays in memory, so a tween can kill itself from its own callback
    // while Goto is still on the stack.
    killed_ = true;
    playing_ = false;
    Fire(onKill_, "OnKill");
}

// Length of all loops without the delay. It is kept in double so that long runs do not lose small
// time steps.
double Tween::Total() const {
    if (Infinite()) return std::numeric_limits<double>::infinity();
    return static_cast<double>(duration_) * loops_;
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return duration_;
    return Infinite() ? -1.0f : static_cast<float>(Total());
}

// With duration 2 and 5 seconds elapsed, two loops are done. A tween without duration cannot be
// divided into loops, so it reports either none or all of them.
int Tween::CompletedLoops() const {
    if (duration_ <= 0) return complete_ ? std::max(loops_, 1) : 0;
    const auto n = static_cast<long long>(std::floor(elapsed_ / duration_));
    return static_cast<int>(Infinite() ? n : std::min<long long>(n, loops_));
}

float Tween::Elapsed(bool includeLoops) const {
    if (includeLoops || duration_ <= 0) return static_cast<float>(elapsed_);
    // At the very end the remainder would be 0; the full duration is returned instead. With
    // duration 2 and 3 loops, 6 seconds elapsed gives 2.
    if (!Infinite() && elapsed_ >= Total()) return duration_;
    return static_cast<float>(elapsed_ - std::floor(elapsed_ / duration_) * duration_);
}

float Tween::ElapsedPercentage(bool includeLoops) const {
    if (duration_ <= 0) return complete_ ? 1.0f : 0.0f;
    // An endless tween has no total to divide by, so it falls through to the share of its current
    // loop.
    if (includeLoops && !Infinite()) return static_cast<float>(std::clamp(elapsed_ / Total(), 0.0, 1.0));
    return Elapsed(false) / duration_;
}

float Tween::Eased(float t) const {
    return curve_.empty() ? Evaluate(ease_, t) : curve_.Evaluate(t);
}

// The target is looked up by id each time, so no pointer to the object is held. A tween without a
// target counts as alive, and an object already marked destroyed as gone.
bool Tween::TargetAlive() const {
    if (!target_) return true;
    const GameObject* go = manager_.world().Find(target_);
    return go && !go->IsDestroyed();
}

// Exceptions end here with a log entry, so one failing callback does not keep the other tweens
// from being updated.
void Tween::Fire(const Callback& cb, const char* what) {
    if (!cb) return;
    try {
        cb();
    } catch (const std::exception& e) {
        platform::LogError(std::string("Tween ") + what + " callback failed: " + e.what());
    } catch (...) {
        platform::LogError(std::string("Tween ") + what + " callback failed");
    }
}

void Tween::RenderAt(double elapsed) {
    // The end needs its own case, since the division below would put it at position 0 of a loop
    // that does not exist. A Yoyo tween with 2 loops ends on a flipped one and so finishes at 0,
    // back where it began.
    if (duration_ <= 0 || (!Infinite() && elapsed >= Total())) {
        const int last = Infinite() ? 0 : loops_ - 1;
        const bool flipped = loopType_ == LoopType::Yoyo && last % 2 == 1;
        Render(duration_ <= 0 && elapsed <= 0 && !complete_ ? 0.0f : (flipped ? 0.0f : 1.0f));
        return;
    }
    // With duration 2 and Yoyo, 2.5 seconds is loop 1 at 0.25, which is flipped to 0.75.
    const double loop = std::floor(elapsed / duration_);
    const float local = static_cast<float>((elapsed - loop * duration_) / duration_);
    const bool flipped = loopType_ == LoopType::Yoyo && static_cast<long long>(loop) % 2 == 1;
    Render(flipped ? 1 - local : local);
}

// Returns the part of dt that was left over after the tween reached its end or its start; 0 while
// it is paused, killed or waiting out its delay.
float Tween::Advance(float dt) {
    if (killed_ || !playing_) return 0;
    if (!backwards_) {
        if (complete_) {
            playing_ = false;
            return dt;
        }
        if (delayLeft_ > 0) {
            if (dt < delayLeft_) {
                delayLeft_ -= dt;
                return 0;
            }
            // The frame that ends the delay also plays: with 0.1 left and dt 0.25, the tween moves
            // by 0.15.
            dt -= delayLeft_;
            delayLeft_ = 0;
        }
        if (!started_) {
            started_ = true;
            Startup();
        }
        double to = elapsed_ + dt;
        float left = 0;
        // Stops exactly on the end: with a total of 1, 0.9 elapsed and dt 0.25, it goes to 1 and
        // 0.15 is left over.
        if (!Infinite() && to >= Total()) {
            left = static_cast<float>(to - Total());
            to = Total();
        }
        Goto(to);
        return left;
    }
    // The delay plays no part when running backwards. A tween that has not run yet is already at
    // 0, so it just stops, without Startup or OnRewind.
    if (elapsed_ <= 0) {
        playing_ = false;
        return dt;
    }
    double to = elapsed_ - dt;
    float left = 0;
    if (to <= 0) {
        left = static_cast<float>(-to);
        to = 0;
    }
    Goto(to);
    return left;
}

// Moves the clock to the given time, within 0 and the total, and renders it. The direction follows
// from comparing with the old time, not from backwards_, so a sequence can drive a child either
// way. The time is stored before any callback runs, so callbacks read the new one.
void Tween::Goto(double to) {
    const double from = elapsed_;
    elapsed_ = to;
    if (to >= from) {
        // Loop ends crossed: show the end of the loop left exactly before moving on.
        if (duration_ > 0) {
            // With duration 1, going from 0.5 to 2.5 leaves loop 0 and enters loop 2: the end of
            // loop 0 is shown once, the step callback fires twice, then 2.5 is rendered.
            const double a = std::floor(from / duration_);
            const double b = std::floor(to / duration_);
            if (b > a) {
                const bool flipped = loopType_ == LoopType::Yoyo && static_cast<long long>(a) % 2 == 1;
                Render(flipped ? 0.0f : 1.0f);
                // The cap bounds the callbacks of one call when the duration is tiny against the
                // time step.
                const int crossed = static_cast<int>(std::min(b - a, 1000.0));
                for (int i = 0; i < crossed && !killed_; ++i) Fire(onStepComplete_, "OnStepComplete");
            }
        }
        // A step callback may have killed the tween; then nothing more is shown or reported.
        if (killed_) return;
        const bool done = !Infinite() && to >= Total();
        // Must be set before RenderAt, which reads it to show the end rather than the start of a
        // tween without duration.
        if (done) complete_ = true;
        RenderAt(to);
        Fire(onUpdate_, "OnUpdate");
        if (done) {
            // The loop code above skips tweens without duration, so their step is reported here,
            // once whatever the loop count.
            if (duration_ <= 0) Fire(onStepComplete_, "OnStepComplete");
            playing_ = false;
            Fire(onComplete_, "OnComplete");
            // A nested tween is kept, because its sequence may move it back or play it again in
            // another loop.
            if (autoKill_ && !nested_) Kill();
        }
        return;
    }
    // On the way back, loop ends crossed fire no step callback, and a nested tween reaching 0
    // reports no rewind.
    complete_ = false;
    RenderAt(to);
    Fire(onUpdate_, "OnUpdate");
    if (to <= 0 && !nested_) {
        playing_ = false;
        Fire(onRewind_, "OnRewind");
    }
}

// Takes the tween over from the manager; if that fails, the sequence stays unchanged. Length is
// measured now: at start 1, delay 0.5 and two loops of 1 second reach 3.5. Set delay and loops
// before adding, since later changes do not lengthen the sequence.
void Sequence::Add(float start, Tween& tween) {
    std::unique_ptr<Tween> owned = manager_.Adopt(tween);
    if (!owned) return;
    if (owned->loops_ < 0) {
        platform::LogWarning("Sequence: an endlessly looping tween plays once inside a sequence");
        // An endless child would make the sequence infinitely long.
        owned->loops_ = 1;
    }
    owned->nested_ = true;
    owned->playing_ = true;
    const float full = owned->delay_ + static_cast<float>(owned->Total());
    duration_ = std::max(duration_, start + full);
    lastStart_ = start;
    Item item;
    item.start = start;
    item.tween = std::move(owned);
    items_.push_back(std::move(item));
}

Sequence& Sequence::Append(Tween& tween) {
    Add(duration_, tween);
    return *this;
}
// Starts together with the tween added last, however it was added. Intervals and callbacks do not
// move that point: after a tween at 0 and an interval, a joined tween still starts at 0.
Sequence& Sequence::Join(Tween& tween) {
    Add(lastStart_, tween);
    return *this;
}
Sequence& Sequence::Insert(float atTime, Tween& tween) {
    Add(std::max(0.0f, atTime), tween);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    duration_ += std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(Callback cb) {
    return InsertCallback(duration_, std::move(cb));
}
Sequence& Sequence::InsertCallback(float atTime, Callback cb) {
    Item item;
    item.start = std::max(0.0f, atTime);
    item.callback = std::move(cb);
    duration_ = std::max(duration_, item.start);
    items_.push_back(std::move(item));
    return *this;
}

// The sequence's own ease bends the whole timeline before the children see it. Callbacks fire only
// on the way forward, when their time lies after the previous position and not after the new one.
void Sequence::Render(float t) {
    const double s = static_cast<double>(Eased(t)) * duration_;
    const double prev = lastLocal_;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        if (!item.tween) {
            if (item.callback && s > prev && item.start <= s && item.start > prev) {
                Callback cb = item.callback;  // it may rebuild the sequence
                try {
                    // The call may add items and so move their storage; item must not be used
                    // after it.
                    cb();
                } catch (...) {
                    platform::LogError("Sequence callback failed");
                }
            }
            continue;
        }
        Tween& child = *item.tween;
        if (child.killed_ || !child.TargetAlive()) continue;
        // Startup is put off until the sequence reaches the child. Once it has been shown, moving
        // back before its start still passes, with local clamped to 0, and returns it to its
        // beginning.
        if (s < item.start && item.lastTime < 0) continue;  // not reached yet
        const double full = child.delay_ + child.Total();
        const double local = std::clamp(s - item.start, 0.0, full);
        // A finished child stays at its full time and is skipped here. Otherwise it would write
        // its end value and fire OnUpdate every frame, over a later child that drives the same
        // value.
        if (local == item.lastTime) continue;
        item.lastTime = local;
        if (!child.started_) {
            child.started_ = true;
            child.Startup();
        }
        // Inside the child's delay this holds it at 0: local 0.3 with a delay of 0.5 gives 0.
        child.Goto(std::max(0.0, local - child.delay_));
    }
    // Back at the start: callbacks at time 0 fire again on the next pass forward.
    lastLocal_ = s <= 0 && s < prev ? -1.0f : static_cast<float>(s);
}

TweenHandle::TweenHandle(Tween& tween) : manager_(&tween.manager_), id_(tween.id()) {}

// Looks the tween up on every call instead of keeping a pointer, so each control call on a killed
// or freed tween does nothing. The manager must outlive the handle.
Tween* TweenHandle::Get() const {
    return manager_ ? manager_->Get(id_) : nullptr;
}

void TweenHandle::Play() const {
    if (Tween* t = Get()) t->Play();
}
void TweenHandle::Pause() const {
    if (Tween* t = Get()) t->Pause();
}
void TweenHandle::PlayForward() const {
    if (Tween* t = Get()) t->PlayForward();
}
void TweenHandle::PlayBackwards() const {
    if (Tween* t = Get()) t->PlayBackwards();
}
void TweenHandle::Restart() const {
    if (Tween* t = Get()) t->Restart();
}
void TweenHandle::Rewind() const {
    if (Tween* t = Get()) t->Rewind();
}
void TweenHandle::Complete() const {
    if (Tween* t = Get()) t->Complete();
}
void TweenHandle::Kill(bool complete) const {
    if (Tween* t = Get()) t->Kill(complete);
}
bool TweenHandle::IsPlaying() const {
    const Tween* t = Get();
    return t && t->IsPlaying();
}

TweenManager::TweenManager(World& world) : world_(world) {}

TweenManager::~TweenManager() {
    // Each tween's destructor erases its id from byId_, so the tweens must go while the map still
    // exists.
    tweens_.clear();
    byId_.clear();
}

// Registers the tween and keeps it alive. The returned reference survives growth of the list,
// because only the owning pointers move, not the tween itself.
template <class T>
T& TweenManager::Own(std::unique_ptr<T> tween) {
    T& ref = *tween;
    ref.id_ = nextId_++;
    ref.delayLeft_ = ref.delay_;
    byId_[ref.id_] = &ref;
    tweens_.push_back(std::move(tween));
    return ref;
}

// Only finds tweens the manager itself still owns, so a tween cannot enter two sequences. The slot
// is emptied, not erased, because an update may be walking the list by index. The id stays
// registered, so handles still reach the nested tween.
std::unique_ptr<Tween> TweenManager::Adopt(Tween& tween) {
    for (auto& slot : tweens_)
        if (slot.get() == &tween) {
            std::unique_ptr<Tween> out = std::move(slot);  // the empty slot is swept after the update
            return out;
        }
    platform::LogError("Sequence: the tween is already in a sequence or gone");
    return nullptr;
}

ValueTween<float>& TweenManager::To(std::function<float()> getter, std::function<void(float)> setter,
                                    float to, float duration, ObjectId target) {
    auto& t =
        Own(std::make_unique<ValueTween<float>>(*this, std::move(getter), std::move(setter), to, duration));
    t.SetTarget(target);
    return t;
}
ValueTween<Vec2>& TweenManager::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to,
                                   float duration, ObjectId target) {
    auto& t =
        Own(std::make_unique<ValueTween<Vec2>>(*this, std::move(getter), std::move(setter), to, duration));
    t.SetTarget(target);
    return t;
}
ValueTween<Vec3>& TweenManager::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to,
                                   float duration, ObjectId target) {
    auto& t =
        Own(std::make_unique<ValueTween<Vec3>>(*this, std::move(getter), std::move(setter), to, duration));
    t.SetTarget(target);
    return t;
}
ValueTween<Color>& TweenManager::To(std::function<Color()> getter, std::function<void(Color)> setter,
                                    Color to, float duration, ObjectId target) {
    auto& t =
        Own(std::make_unique<ValueTween<Color>>(*this, std::move(getter), std::move(setter), to, duration));
    t.SetTarget(target);
    return t;
}

// The lambdas hold a plain pointer to the transform. The object's id is set as target so that the
// update ends the tween once the object is gone; replacing the target cuts that tie.
ValueTween<Vec3>& TweenManager::DOMove(Transform& tr, Vec3 to, float duration) {
    Transform* p = &tr;
    return To([p] { return p->position(); }, [p](Vec3 v) { p->SetPosition(v); }, to, duration,
              tr.gameObject().id());
}

ValueTween<Vec3>& TweenManager::DOLocalMove(Transform& tr, Vec3 to, float duration) {
    Transform* p = &tr;
    return To([p] { return p->localPosition(); }, [p](Vec3 v) { p->SetLocalPosition(v); }, to, duration,
              tr.gameObject().id());
}

ValueTween<Vec3>& TweenManager::DOScale(Transform& tr, Vec3 to, float duration) {
    Transform* p = &tr;
    return To([p] { return p->localScale(); }, [p](Vec3 v) { p->SetLocalScale(v); }, to, duration,
              tr.gameObject().id());
}

ValueTween<Vec3>& TweenManager::DOScale(Transform& tr, float to, float duration) {
    return DOScale(tr, Vec3{to, to, to}, duration);
}

ValueTween<Vec3>& TweenManager::DOLocalRotate(Transform& tr, Vec3 toEuler, float duration, bool beyond360) {
    Transform* p = &tr;
    auto& t = To([p] { return p->localEulerAngles(); }, [p](Vec3 v) { p->SetLocalEulerAngles(v); }, toEuler,
                 duration, tr.gameObject().id());
    // By default each axis turns the short way. With beyond360 the angles are used as given, so
    // going from 0 to 720 makes two full turns.
    if (!beyond360) {
        t.adjustTarget = [](Vec3 from, Vec3 to) {
            auto shortest = [](float a, float b) {
                // From 350 to 10 the difference is -340, which becomes 20, so the tween runs to
                // 370 and not back through 180. From 10 to 350 it runs to -10.
                float d = std::fmod(b - a, 360.0f);
                if (d > 180) d -= 360;
                if (d < -180) d += 360;
                return a + d;
            };
            return Vec3{shortest(from.x, to.x), shortest(from.y, to.y), shortest(from.z, to.z)};
        };
    }
    return t;
}

Sequence& TweenManager::CreateSequence() {
    return Own(std::make_unique<Sequence>(*this));
}

// Tweens inside a sequence are not in this list, so they are neither killed nor counted. The walk
// is by index and reads the size anew each time, because callbacks may add tweens.
int TweenManager::Kill(ObjectId target, bool complete) {
    int n = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween* t = tweens_[i].get();
        if (!t || t->killed_ || t->target_ != target) continue;
        t->Kill(complete);
        ++n;
    }
    return n;
}

// Sets the mark directly, so no OnKill fires. During an update the tweens are left for the sweep,
// since one of them may be running; otherwise they are freed at once.
void TweenManager::KillAll() {
    for (std::size_t i = 0; i < tweens_.size(); ++i)
        if (Tween* t = tweens_[i].get()) t->killed_ = true;
    if (!updating_) tweens_.clear();
}

// A killed tween keeps its map entry until it is freed, so the mark has to be checked too.
Tween* TweenManager::Get(TweenId id) const {
    auto it = byId_.find(id);
    return it == byId_.end() || it->second->killed_ ? nullptr : it->second;
}

std::size_t TweenManager::activeCount() const {
    return static_cast<std::size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [](const std::unique_ptr<Tween>& t) { return t && !t->killed_; }));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    updating_ = true;
    // Taken once, so tweens created by callbacks in this pass first advance in the next update.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tween* t = tweens_[i].get();
        if (!t || t->killed_) continue;
        if (!t->TargetAlive()) {
            t->killed_ = true;  // its object is gone: end quietly
            continue;
        }
        t->Advance(t->unscaled_ ? unscaledDeltaTime : deltaTime);
    }
    updating_ = false;
    // Sweeps killed tweens and the slots emptied by Adopt. Erasing inside the loop would shift the
    // indices and could free a tween whose callback is still running.
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return !t || t->killed_; });
}

}  // namespace engine

#pragma once
// Tweens: a value driven from its current state to a target over time, with easing, delay,
// loops, forward and backward play and callbacks; sequences chain and overlap them. A tween
// bound to an object (by ObjectId) ends silently when the object dies. The manager owns
// every tween: keep a TweenHandle, not a Tween&, across frames.
//
//   auto& t = world.tweens().DOScale(panel, 1.0f, 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
//   TweenHandle door = world.tweens().DOLocalMove(left, {-360, 0, 0}, 0.5f).SetAutoKill(false).Pause();

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class World;
class Transform;
class TweenManager;
class Sequence;

using TweenId = std::uint64_t;  // 0 = none

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic
};
[[nodiscard]] float Evaluate(Ease ease, float t);

// A custom easing curve through keyframes (time 0..1, value), cubic Hermite between them.
struct EaseKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};
class EaseCurve {
  public:
    EaseCurve() = default;
    explicit EaseCurve(std::vector<EaseKey> keys);
    // Linear 0..1 when there are no keys.
    [[nodiscard]] float Evaluate(float t) const;
    [[nodiscard]] bool empty() const { return keys_.empty(); }
    [[nodiscard]] const std::vector<EaseKey>& keys() const { return keys_; }

  private:
    std::vector<EaseKey> keys_;
};

enum class LoopType { Restart, Yoyo };

class Tween {
  public:
    using Callback = std::function<void()>;
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    [[nodiscard]] TweenId id() const { return id_; }

    Tween& SetEase(Ease ease);
    Tween& SetEase(EaseCurve curve);
    Tween& SetDelay(float seconds);
    // loops -1: forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: advances on unscaled (real) time, so it plays while the time scale is 0.
    Tween& SetUpdate(bool unscaled);
    // true (default): killed on completion. false keeps it for replaying.
    Tween& SetAutoKill(bool autoKill);
    Tween& SetTarget(ObjectId target);
    Tween& OnComplete(Callback cb);
    Tween& OnStepComplete(Callback cb);
    Tween& OnUpdate(Callback cb);
    Tween& OnRewind(Callback cb);
    Tween& OnKill(Callback cb);

    Tween& Play();
    Tween& Pause();
    // Plays toward the end (from where it is).
    Tween& PlayForward();
    // Plays back toward the start; at the start it stops (OnRewind, no OnComplete).
    Tween& PlayBackwards();
    // From the start (after the delay when includeDelay), playing forward.
    Tween& Restart(bool includeDelay = true);
    // Back to the start, paused.
    Tween& Rewind();
    // Jumps to the end (OnComplete runs); ignored for infinite loops.
    void Complete();
    // Ends it; with complete, jumps to the end first.
    void Kill(bool complete = false);

    [[nodiscard]] bool IsActive() const { return !killed_; }
    [[nodiscard]] bool IsPlaying() const { return playing_ && !killed_; }
    [[nodiscard]] bool IsComplete() const { return complete_; }
    [[nodiscard]] bool IsBackwards() const { return backwards_; }
    [[nodiscard]] bool unscaled() const { return unscaled_; }
    [[nodiscard]] ObjectId target() const { return target_; }
    // One loop, or all loops (-1 when infinite).
    [[nodiscard]] float Duration(bool includeLoops = true) const;
    // Time played since the start, delay excluded.
    [[nodiscard]] float Elapsed(bool includeLoops = true) const;
    // 0..1 of one loop or of all loops.
    [[nodiscard]] float ElapsedPercentage(bool includeLoops = true) const;
    [[nodiscard]] int CompletedLoops() const;

  protected:
    Tween(TweenManager& manager, float duration);
    // Shows the state at `t` (0..1 of one loop, already turned for yoyo), before easing.
    virtual void Render(float t) = 0;
    // Captures start values the first time the tween runs.
    virtual void Startup() {}
    [[nodiscard]] float Eased(float t) const;
    [[nodiscard]] bool TargetAlive() const;
    TweenManager& manager_;
    float duration_;

  private:
    friend class TweenManager;
    friend class Sequence;
    friend class TweenHandle;
    // Advances by dt in the playing direction; returns the time left over past the end.
    float Advance(float dt);
    // Moves to `elapsed` (0..total), rendering and firing the callbacks crossed.
    void Goto(double elapsed);
    void RenderAt(double elapsed);
    void Fire(const Callback& cb, const char* what);
    [[nodiscard]] double Total() const;
    [[nodiscard]] bool Infinite() const { return loops_ < 0; }
    TweenId id_ = 0;
    ObjectId target_ = 0;
    Ease ease_ = Ease::OutQuad;
    EaseCurve curve_;
    float delay_ = 0;
    float delayLeft_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool unscaled_ = false;
    bool autoKill_ = true;
    bool playing_ = true;
    bool backwards_ = false;
    bool started_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool nested_ = false;  // owned by a sequence
    double elapsed_ = 0;
    Callback onComplete_, onStepComplete_, onUpdate_, onRewind_, onKill_;
};

// Interpolates a value between a captured start and a target through getter and setter.
template <class V>
class ValueTween final : public Tween {
  public:
    ValueTween(TweenManager& manager, std::function<V()> getter, std::function<void(V)> setter, V to,
               float duration)
        : Tween(manager, duration), getter_(std::move(getter)), setter_(std::move(setter)), to_(to) {}
    // Starts from `from` instead of the current value.
    ValueTween& From(V from) {
        from_ = from;
        fromSet_ = true;
        return *this;
    }
    // Shortest way for rotations given as Euler angles.
    std::function<V(V from, V to)> adjustTarget;

  protected:
    void Startup() override {
        if (!fromSet_ && getter_) from_ = getter_();
        if (adjustTarget) to_ = adjustTarget(from_, to_);
    }
    void Render(float t) override {
        if (setter_) setter_(Lerp(from_, to_, Eased(t)));
    }

  private:
    std::function<V()> getter_;
    std::function<void(V)> setter_;
    V from_{};
    V to_;
    bool fromSet_ = false;
};

// Tweens and callbacks on one timeline. Added tweens are taken over from the manager.
class Sequence final : public Tween {
  public:
    explicit Sequence(TweenManager& manager) : Tween(manager, 0) { SetEase(Ease::Linear); }
    Sequence& Append(Tween& tween);
    // Starts with the last appended or inserted tween.
    Sequence& Join(Tween& tween);
    Sequence& Insert(float atTime, Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(Callback cb);
    Sequence& InsertCallback(float atTime, Callback cb);

  protected:
    void Render(float t) override;

  private:
    struct Item {
        float start = 0;
        std::unique_ptr<Tween> tween;  // null for a callback
        Callback callback;
        double lastTime = -1;  // child elapsed last shown; -1 not reached yet
    };
    void Add(float start, Tween& tween);
    std::vector<Item> items_;
    float lastStart_ = 0;
    float lastLocal_ = 0;  // sequence time last rendered
};

// A weak reference to a tween: every call is ignored once the tween is gone.
class TweenHandle {
  public:
    TweenHandle() = default;
    TweenHandle(Tween& tween);  // NOLINT: implicit on purpose, handles are taken from fluent calls
    [[nodiscard]] Tween* Get() const;
    [[nodiscard]] explicit operator bool() const { return Get() != nullptr; }
    [[nodiscard]] TweenId id() const { return id_; }
    void Play() const;
    void Pause() const;
    void PlayForward() const;
    void PlayBackwards() const;
    void Restart() const;
    void Rewind() const;
    void Complete() const;
    void Kill(bool complete = false) const;
    [[nodiscard]] bool IsPlaying() const;
    [[nodiscard]] bool IsActive() const { return Get() != nullptr; }

  private:
    TweenManager* manager_ = nullptr;
    TweenId id_ = 0;
};

class TweenManager {
  public:
    explicit TweenManager(World& world);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    ValueTween<float>& To(std::function<float()> getter, std::function<void(float)> setter, float to,
                          float duration, ObjectId target = 0);
    ValueTween<Vec2>& To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to,
                         float duration, ObjectId target = 0);
    ValueTween<Vec3>& To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to,
                         float duration, ObjectId target = 0);
    ValueTween<Color>& To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                          float duration, ObjectId target = 0);
    ValueTween<Vec3>& DOMove(Transform& t, Vec3 to, float duration);
    ValueTween<Vec3>& DOLocalMove(Transform& t, Vec3 to, float duration);
    ValueTween<Vec3>& DOScale(Transform& t, Vec3 to, float duration);
    ValueTween<Vec3>& DOScale(Transform& t, float to, float duration);
    // Euler degrees; the short way round unless beyond360 (then 0 -> 720 turns twice).
    ValueTween<Vec3>& DOLocalRotate(Transform& t, Vec3 toEuler, float duration, bool beyond360 = false);
    Sequence& CreateSequence();

    // Kills every tween bound to the object; returns how many.
    int Kill(ObjectId target, bool complete = false);
    void KillAll();
    [[nodiscard]] Tween* Get(TweenId id) const;
    [[nodiscard]] std::size_t activeCount() const;

    // Frame step 7.
    void Update(float deltaTime, float unscaledDeltaTime);

    [[nodiscard]] World& world() const { return world_; }

  private:
    friend class Sequence;
    template <class T>
    T& Own(std::unique_ptr<T> tween);
    // Takes a top-level tween out of the update list for a sequence.
    std::unique_ptr<Tween> Adopt(Tween& tween);
    friend class Tween;
    World& world_;
    std::vector<std::unique_ptr<Tween>> tweens_;
    std::unordered_map<TweenId, Tween*> byId_;  // nested tweens included
    TweenId nextId_ = 1;
    bool updating_ = false;
};

}  // namespace engine

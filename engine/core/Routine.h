#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the world's scheduler.
//
//   Routine Blink(SpriteRenderer& s) {
//       while (true) { s.color.a = 0; co_await Seconds(0.2f); s.color.a = 1; co_await NextFrame(); }
//   }
//   StartRoutine(Blink(sprite));
//
// Waits: Seconds (game time, holds while the time scale is 0), RealSeconds, NextFrame,
// EndOfFrame, Until(pred), WaitWhile(pred), another Routine (runs nested to its end) and an
// AsyncOperation (scene load). A started routine runs at once up to its first wait; every
// wait lasts at least until the next frame (EndOfFrame: the end of this one).

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class AsyncOperation;
class Component;
struct RoutineState;

struct Seconds {
    explicit Seconds(float s) : seconds(s) {}
    float seconds;
};
struct RealSeconds {
    explicit RealSeconds(float s) : seconds(s) {}
    float seconds;
};
struct NextFrame {};
struct EndOfFrame {};
struct Until {
    explicit Until(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
};

enum class WaitKind : std::uint8_t { None, NextFrame, GameTime, RealTime, EndOfFrame, Until, While };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0;            // GameTime, RealTime: the clock value to reach
    float seconds = 0;           // as given, before it is armed
    std::function<bool()> pred;  // Until, While
    std::uint64_t stamp = 0;     // frame (or end-of-frame pass) it was armed in
};

class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct WaitAwaiter {
        RoutineWait wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h);
        void await_resume() const noexcept {}
    };

    // Runs a nested routine inside the awaiting one; owns its frame.
    struct ChildAwaiter {
        Handle child;
        explicit ChildAwaiter(Handle h) : child(h) {}
        ChildAwaiter(ChildAwaiter&& o) noexcept : child(std::exchange(o.child, {})) {}
        ChildAwaiter& operator=(ChildAwaiter&&) = delete;
        ~ChildAwaiter() {
            if (child) child.destroy();
        }
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        Handle parent;  // the routine awaiting this one, if nested

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        WaitAwaiter await_transform(Seconds s) { return {MakeWait(WaitKind::GameTime, s.seconds)}; }
        WaitAwaiter await_transform(RealSeconds s) { return {MakeWait(WaitKind::RealTime, s.seconds)}; }
        WaitAwaiter await_transform(NextFrame) { return {MakeWait(WaitKind::NextFrame, 0)}; }
        WaitAwaiter await_transform(EndOfFrame) { return {MakeWait(WaitKind::EndOfFrame, 0)}; }
        WaitAwaiter await_transform(Until u) { return {MakeWait(WaitKind::Until, 0, std::move(u.pred))}; }
        WaitAwaiter await_transform(WaitWhile w) { return {MakeWait(WaitKind::While, 0, std::move(w.pred))}; }
        WaitAwaiter await_transform(AsyncOperation& op);
        ChildAwaiter await_transform(Routine&& r) { return ChildAwaiter(r.Release()); }
        ChildAwaiter await_transform(Routine& r) { return ChildAwaiter(r.Release()); }

      private:
        static RoutineWait MakeWait(WaitKind kind, float seconds, std::function<bool()> pred = {}) {
            RoutineWait w;
            w.kind = kind;
            w.seconds = seconds;
            w.pred = std::move(pred);
            return w;
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }
    // Hands the frame over (to the scheduler or an awaiting routine).
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What the scheduler keeps per running routine; every frame of a nested chain points at it.
struct RoutineState {
    std::coroutine_handle<> current;  // innermost suspended frame, the one to resume
    RoutineWait wait;
    Component* owner = nullptr;
    class Scheduler* scheduler = nullptr;
    bool finished = false;
    bool failed = false;
};

}  // namespace engine

#pragma once
// One piece of page work of the built-in player (the hero page, the sign-in, the tasks, the
// store, technology): it opens its page from the main page, taps what the page offers and
// hands the page back to be closed. Each call makes one decision from what is on screen.

#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Component;
class World;
}  // namespace engine

namespace app::pages {

struct Move {
    // Failed: the page did not open; the player logs it once and closes what is open.
    enum class Kind { Tap, Drag, Wait, Done, Failed };
    Kind kind = Kind::Done;
    engine::Vec2 at;
    engine::Vec2 to;  // the end of a drag

    static Move TapAt(engine::Vec2 p) { return {Kind::Tap, p, {}}; }
    static Move DragFrom(engine::Vec2 from, engine::Vec2 to) { return {Kind::Drag, from, to}; }
    static Move Wait() { return {Kind::Wait, {}, {}}; }
    static Move Done() { return {}; }
    static Move Failed() { return {Kind::Failed, {}, {}}; }
};

// Opens a page with a button of the main page: a tap, a wait for the page, one more tap,
// then it gives up.
class PageOpener {
  public:
    static constexpr int kWaitTicks = 10;
    static constexpr int kTaps = 2;

    void Reset() { taps_ = 0, waited_ = 0; }
    // While the page is not open: the tap on `button`, a wait, or Failed.
    Move Open(engine::World& world, const engine::Component* button);

  private:
    int taps_ = 0;
    int waited_ = 0;
};

class PageRoutine {
  public:
    virtual ~PageRoutine() = default;
    [[nodiscard]] virtual std::string_view Name() const = 0;
    // A new round: forget what was tried in the last one.
    virtual void Begin() {}
    // Whether the main page offers this work now (its button is there).
    [[nodiscard]] virtual bool Wanted(engine::World& world) const = 0;
    // The next tap, a wait for the page to answer, or done (the player closes what is open).
    virtual Move Next(engine::World& world) = 0;
};

}  // namespace app::pages

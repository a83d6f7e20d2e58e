#pragma once
// The part of the built-in player that looks after progression through the pages, as a person
// does between fights: level tool and stars, equipped cards, technology cores, boxes, tasks,
// sign-in and achievements. It only taps what the pages show.

namespace engine {
class World;
}

namespace app {

class BotHand;

class PagePlayer {
  public:
    explicit PagePlayer(engine::World& world) : world_(world) {}

    // Called while the main page is idle; queues taps on `hand` and returns true while it has
    // page work to do (the board waits meanwhile).
    bool Act(BotHand& hand);
    // A level result came in: the next idle moments may be spent on the pages.
    void OnResult(int level, bool won);

  private:
    engine::World& world_;
    bool due_ = false;
};

}  // namespace app

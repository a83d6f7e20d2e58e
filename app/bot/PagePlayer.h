#pragma once
// The part of the built-in player that looks after progression through the pages, as a person
// does between fights: level tool and stars, equipped cards, boxes, tasks, sign-in and
// achievements. It only taps what the pages show. After each level result it makes one round
// over its page routines; a page that does not open or close in time is left, logged once.

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

namespace pages {
class PageRoutine;
}

class BotHand;

// The pages the player uses beside cards, tool, stars and rewards.
struct PageReach {
    bool technology = true;
    bool store = true;
};

class PagePlayer {
  public:
    // Decisions one routine may take before it is cut short, and ticks for closing its pages.
    static constexpr int kRoutineTicks = 90;
    static constexpr int kCloseTicks = 25;
    // Rounds a routine sits out after its page failed to open or to close.
    static constexpr int kSitOutRounds = 5;
    // Decisions between two more taps on the close button of a page that would not close.
    static constexpr int kRetryTicks = 25;

    explicit PagePlayer(engine::World& world, PageReach reach = {});
    ~PagePlayer();
    PagePlayer(const PagePlayer&) = delete;
    PagePlayer& operator=(const PagePlayer&) = delete;

    // Called on every decision of the player, whatever is on screen. It starts a round only
    // when one is due and the main page is idle; during a round it queues taps on `hand` and
    // returns true (the board waits meanwhile).
    bool Act(BotHand& hand);
    // A level result came in: the next idle moment is spent on the pages.
    void OnResult(int level, bool won);
    // A box or reward was taken outside a round: what it paid is spent in the next idle moment.
    void OnReward() { due_ = true; }
    [[nodiscard]] bool Busy() const { return phase_ != Phase::Idle; }

  private:
    enum class Phase { Idle, Work, Close };
    bool Work(BotHand& hand);
    bool Close(BotHand& hand);
    void StartClose();
    // Pages left open by a failed close: a tap on their close button now and then.
    bool Retry(BotHand& hand);
    void LogOnce(const std::string& message);

    engine::World& world_;
    std::vector<std::unique_ptr<pages::PageRoutine>> routines_;
    std::vector<int> sitOut_;
    Phase phase_ = Phase::Idle;
    std::size_t current_ = 0;
    bool begun_ = false;
    int ticks_ = 0;
    bool due_ = false;
    bool stranded_ = false;
    std::set<std::string> logged_;
};

}  // namespace app

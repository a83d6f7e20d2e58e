#pragma once
// A player of our own that plays through the input layer as a person would: it taps the
// buttons and drags towers with pointer events at their screen positions, and only reads the
// board and the pages to decide. The basic player buys, merges, keeps the strongest towers in
// battle and takes the boss when offered; the full player also sells when the bench locks,
// replays the level before a lost boss, takes the free boosts and lets the page player look
// after the cards, technology, boxes and tasks. One line per finished level try goes out.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "app/bot/BotHand.h"
#include "app/bot/PagePlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class World;
}  // namespace engine

namespace game {
class Platform;
class Tower;
}  // namespace game

namespace app {

// Basic buys and merges; Lessons also sells, replays and looks after cards, tool and stars and
// claims rewards (what the lessons teach); Paced also builds technology, at the pace the boxes
// pay it (no store, no boosts); Full also takes the free boosts and the store.
enum class AutoplayMode { Basic, Lessons, Paced, Full };

struct AutoplaySettings {
    AutoplayMode mode = AutoplayMode::Full;
    int stopAtLevel = 0;  // quit when this level is first reached; 0: play on
};

class Autoplay : public engine::Component {
  public:
    // Game seconds between two decisions; a person is not faster.
    static constexpr float kThinkSeconds = 0.2f;
    // Seconds without the battle screen in play before a page left open is closed.
    static constexpr double kStuckSeconds = 5;
    // Out of play this long with nothing it knows to press: said once in the log.
    static constexpr double kReportStuckSeconds = 60;

    // Creates the player on an object that survives scene loads and listens for results.
    // Its lines go to stdout unless `sink` takes them.
    static Autoplay& Attach(engine::World& world, AutoplaySettings settings,
                            std::function<void(std::string_view)> sink = {});

    void Update() override;

    [[nodiscard]] const AutoplaySettings& settings() const { return settings_; }

  private:
    void OnResult(int level, bool won);
    void Say(const std::string& line);
    // Ends the run when the level to stop at is reached; true when it did.
    bool CheckReached();
    // While a lesson is open the player does what the guide shows; true when it acted.
    bool FollowGuide();
    bool TryBoss();
    // Releases the skill as soon as it is charged.
    bool TrySkill();
    bool TryBuy();
    bool TryMerge();
    // The empty battle platforms get the strongest bench towers; with `swap` a stronger bench
    // tower also takes the place of the weakest one in battle.
    bool TryPlace(bool swap);
    // A full bench that cannot merge: the weakest bench tower without an equal partner goes to
    // the trash for room, never the strongest tower of the board.
    bool TrySell();
    // Boosts not running get their free video: the boost buttons and the automatic merge.
    bool TryBoost();
    // The boost pop-up: one video per opening; TryDismiss closes it afterwards.
    bool TryBoostPop();
    // Presses the button that closes a result or message pop-up waiting for the player.
    bool TryDismiss();
    // Closes the top page or pop-up that has stood in the way too long; true when it tapped.
    bool TryCloseStrayPage();
    void ReportStuck();
    // How strong a tower is for placing: the full player weighs damage per second, the basic
    // one the merge level, as it always did.
    [[nodiscard]] double Power(const game::Tower& t) const;
    // The basic player's locked board: said once per level.
    void NoteDeadlock();
    // Everything beyond buying and merging (selling, replays, the pages).
    [[nodiscard]] bool Full() const { return settings_.mode != AutoplayMode::Basic; }
    [[nodiscard]] bool UsesBoosts() const { return settings_.mode == AutoplayMode::Full; }

    AutoplaySettings settings_;
    std::function<void(std::string_view)> sink_;
    BotHand hand_;
    std::unique_ptr<PagePlayer> pages_;
    bool pagesBusy_ = false;
    float think_ = 0;
    double levelStart_ = -1;  // game time the current try began; -1 before the first
    double battleSeconds_ = 0;
    std::map<int, int> tries_;
    std::set<int> deadlocks_;
    // The last result: a lost boss is tried again once the level before it is won.
    int lastLevel_ = 0;
    bool lastWon_ = false;
    bool checkReach_ = true;  // look at the level once the result has moved it
    // Boosts asked for during this try (a refused video is not asked for again at once).
    std::set<int> boostsAsked_;
    bool popWatched_ = false;  // the open boost pop-up has had its video
    bool stuckReported_ = false;
    double stuckSince_ = -1;  // unscaled time the battle screen went out of play; -1 while in play
};

}  // namespace app

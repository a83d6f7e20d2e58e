#pragma once
// A simple player of our own that plays through the input layer as a person would: it taps
// the buy button and drags towers with pointer events at their screen positions. It buys
// whenever it can pay and the bench has room, merges equal towers, keeps the strongest towers
// on the battle platforms and takes the boss challenge when it is offered. One line per
// finished level goes to stdout; after `levelsToWin` won levels it asks the world to quit.

#include <memory>

#include "app/bot/BotHand.h"
#include "app/bot/PagePlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class ComponentRegistry;
class World;
}  // namespace engine

namespace app {

class Autoplay : public engine::Component {
  public:
    // Game seconds between two decisions; a person is not faster.
    static constexpr float kThinkSeconds = 0.2f;

    int levelsToWin = 0;  // 0: play on
    int levelsWon = 0;

    // Creates the player on an object that survives scene loads and listens for results.
    static Autoplay& Attach(engine::World& world, int levelsToWin);

    void Update() override;

  private:
    void OnResult(int level, bool won);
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
    // A full bench that cannot merge: the weakest bench tower goes to the trash for room.
    bool TrySell();
    // Presses the button that closes a result or message pop-up waiting for the player.
    bool TryDismiss();
    BotHand hand_;
    std::unique_ptr<PagePlayer> pages_;
    float think_ = 0;
    double levelStart_ = -1;  // game time the current level began; -1 before the first
    bool quitNext_ = false;
};

}  // namespace app

#pragma once
// What the level flow and the combat ask of the pages above them: the page layer implements it
// and the app hands it to the world. Without one the battle runs with no pages: nothing is
// shown, a level pop-up starts its level at once and a tower on the trash can is sold.

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "foundation/HugeFloat.h"
#include "foundation/WorldInterface.h"
#include "foundation/config/Enums.h"

namespace game {

// The level label over a tower, made by the pages.
class ITowerLabel {
  public:
    // Shows "Lv.<level>" over `pos` (world space), or hides the label.
    virtual void SetState(bool show, engine::Vec3 pos, int level) = 0;
    // Removes the label for good.
    virtual void DestoryThis() = 0;
    // The label's object, so a tower can tell when the label is gone.
    [[nodiscard]] virtual engine::ObjectId LabelObject() const = 0;

  protected:
    ~ITowerLabel() = default;
};

class IBattlePages : public WorldInterface<IBattlePages> {
  public:
    virtual ~IBattlePages() = default;

    // The battle scene was set up: the in-game pages show.
    virtual void InGameShow() {}
    // Shows or hides the boss challenge button of the main page.
    virtual void CheckBossChallengeBtn(bool) {}
    // A level ended; the result pop-up follows.
    virtual void SetGameOver(bool) {}
    // Refreshes the main page, when there is one.
    virtual void RefreshMainPage() {}
    // The start pop-up, or the boss warning, which runs `start` when it is done.
    virtual void ShowLevelPop(bool, std::function<void()> start) {
        if (start) start();
    }
    // A hit's damage over the enemy `source`: quick hits on one enemy add up in one number.
    virtual void ShowDamage(engine::Vec3, const HugeFloat&, TOWER_TYPE, bool, std::uint64_t) {}
    // A new level label for a tower; nullptr when there is none.
    virtual ITowerLabel* CreateTowerLabel() { return nullptr; }
    // Asks whether a tower worth more than a bought one is to be sold; false when the question
    // cannot be asked (the caller then sells at once).
    virtual bool AskSellTower(std::function<void()>, std::function<void()>) { return false; }
};

}  // namespace game

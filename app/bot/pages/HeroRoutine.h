#pragma once
// The hero page (the main page's Heroes button): per class the owned card with the highest
// damage is equipped, the level tool is upgraded while its pop-up offers it, then the stars
// of the equipped cards go up, the strongest card first; the bench card takes what is left.

#include <set>
#include <utility>

#include "app/bot/pages/PageRoutine.h"

namespace engine {
class Component;
}
namespace game {
class TowerCardItem;
class TurretPage;
}  // namespace game

namespace app::pages {

class HeroRoutine final : public PageRoutine {
  public:
    // Upgrades in one pop-up per round: the page work stays short.
    static constexpr int kMaxToolUps = 5;
    static constexpr int kMaxStarUps = 3;
    static constexpr int kMaxScrolls = 6;

    [[nodiscard]] std::string_view Name() const override { return "TurretPage"; }
    void Begin() override;
    [[nodiscard]] bool Wanted(engine::World& world) const override;
    Move Next(engine::World& world) override;

  private:
    // A tool or card pop-up: presses its upgrade while the job wants it, else closes it.
    Move UpgradeOrClose(engine::World& world, bool wanted, const engine::Component* upgrade,
                        const engine::Component* close);
    enum class Job { None, Equip, Tool, Star };
    Move OnPage(engine::World& world, game::TurretPage& page);
    // A tap on a card cell, or a drag of the list that brings it into view.
    Move Reach(engine::World& world, game::TurretPage& page, const engine::Component* cell, Job job);
    Job job_ = Job::None;
    int ups_ = 0;
    int scrolls_ = 0;
    [[nodiscard]] bool Tried(Job job, const void* what) const { return tried_.contains({job, what}); }
    std::set<std::pair<Job, const void*>> tried_;
    PageOpener opener_;
};

// The hit damage a card's cell stands for at the tool's level and the card's star, as its
// pop-up shows it, in powers of ten (big numbers compare by it).
[[nodiscard]] double CardDamage(const game::TowerCardItem& cell);

}  // namespace app::pages

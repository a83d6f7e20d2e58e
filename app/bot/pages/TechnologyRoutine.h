#pragma once
// The technology page (from level 51): every open empty slot gets the best free core of its
// class (the highest level), then the placed cores are upgraded while the debris pays.

#include <set>
#include <utility>

#include "app/bot/pages/PageRoutine.h"

namespace app::pages {

class TechnologyRoutine final : public PageRoutine {
  public:
    static constexpr int kMaxUpgrades = 3;  // per core and round

    [[nodiscard]] std::string_view Name() const override { return "TechnologyPage"; }
    void Begin() override;
    [[nodiscard]] bool Wanted(engine::World& world) const override;
    Move Next(engine::World& world) override;

  private:
    enum class Job { None, Place, Upgrade };
    Job job_ = Job::None;
    int ups_ = 0;
    bool picked_ = false;
    std::set<std::pair<Job, const void*>> tried_;
    PageOpener opener_;
};

}  // namespace app::pages

#pragma once
// Page work that collects what waits: the day's sign-in reward, finished daily tasks and
// achievements, and the store's video box and the boxes the diamonds pay for.

#include "app/bot/pages/PageRoutine.h"

namespace game {
class StoreItem;
}

namespace app::pages {

class SignInRoutine final : public PageRoutine {
  public:
    [[nodiscard]] std::string_view Name() const override { return "DailyAwardPop"; }
    void Begin() override;
    [[nodiscard]] bool Wanted(engine::World& world) const override;
    Move Next(engine::World& world) override;

  private:
    bool signed_ = false;
    PageOpener opener_;
};

class TasksRoutine final : public PageRoutine {
  public:
    static constexpr int kMaxClaims = 12;

    [[nodiscard]] std::string_view Name() const override { return "DailyTaskPage"; }
    void Begin() override;
    [[nodiscard]] bool Wanted(engine::World& world) const override;
    Move Next(engine::World& world) override;

  private:
    int claims_ = 0;
    PageOpener opener_;
};

class StoreRoutine final : public PageRoutine {
  public:
    // A video that did not play (none to show) is tried again after 2, 4, ... rounds.
    static constexpr int kMaxVideoPause = 32;

    [[nodiscard]] std::string_view Name() const override { return "StorePage"; }
    void Begin() override;
    [[nodiscard]] bool Wanted(engine::World& world) const override;
    Move Next(engine::World& world) override;

  private:
    bool tried_[4] = {};
    // The video box tapped last round and its count then, to tell a played video from a miss.
    const game::StoreItem* watched_ = nullptr;
    int watchedCount_ = 0;
    int videoMisses_ = 0;
    int videoPause_ = 0;
    PageOpener opener_;
};

}  // namespace app::pages

/*
 * Collects the sign-in reward, task rewards and store boxes with one shared pattern: act on the
 * page if it is open, otherwise open it from the main page. Each routine records its taps, so a
 * page that closes after a claim or purchase ends the work instead of being opened again. Begin
 * clears these records, but the store's count of missed videos and its pause carry over from round
 * to round.
 */
#include "app/bot/pages/RewardRoutines.h"

#include <algorithm>

#include "app/bot/pages/PageSight.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/store/StoreAttr.h"
#include "ui/main/MainPage.h"
#include "ui/rewards/OpenBoxPage.h"
#include "ui/store/StoreItem.h"
#include "ui/store/StorePage.h"
#include "ui/tasks/DailyAwardPop.h"
#include "ui/tasks/DailyTaskPage.h"

namespace app::pages {

namespace {

// Gives null for a missing object as well as for one without a Button, and PageOpener then finds
// nothing to tap.
const engine::Component* ButtonOf(const engine::GameObject* object) {
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

// ----- sign-in -----

void SignInRoutine::Begin() {
    signed_ = false;
    opener_.Reset();
}

bool SignInRoutine::Wanted(engine::World& world) const {
    const game::MainPage* main = MainPageOf(world);
    return main && Shown(main->dailyAwardBtn);
}

Move SignInRoutine::Next(engine::World& world) {
    if (game::DailyAwardPop* pop = OpenPage<game::DailyAwardPop>(world)) {
        if (!signed_)
            if (const auto at = Tappable(world, pop->getBtn)) {
                // Set when the tap is issued, not when the reward arrives, so the button is
                // pressed once per round.
                signed_ = true;
                return Move::TapAt(*at);
            }
        return Move::Done();
    }
    if (signed_) return Move::Done();
    const game::MainPage* main = MainPageOf(world);
    return opener_.Open(world, ButtonOf(main ? main->dailyAwardBtn : nullptr));
}

// ----- daily tasks and achievements -----

void TasksRoutine::Begin() {
    claims_ = 0;
    opener_.Reset();
}

bool TasksRoutine::Wanted(engine::World& world) const {
    const game::MainPage* main = MainPageOf(world);
    return main && Shown(main->dailyTaskBtn);
}

Move TasksRoutine::Next(engine::World& world) {
    if (game::DailyTaskPage* page = OpenPage<game::DailyTaskPage>(world)) {
        // The limit also stops a row whose button stays tappable after the claim from being tapped
        // without end.
        if (claims_ >= kMaxClaims) return Move::Done();
        // Claimable rows stand at the top of their lists.
        for (const game::DailyTaskChild* row : page->taskList)
            if (const auto at = row ? Tappable(world, row->getBtn) : std::nullopt) {
                ++claims_;
                return Move::TapAt(*at);
            }
        // Reached only when no task row can be tapped, so tasks are claimed before achievements.
        for (const game::AchievementChild* row : page->achList)
            if (const auto at = row ? Tappable(world, row->getBtn) : std::nullopt) {
                ++claims_;
                return Move::TapAt(*at);
            }
        return Move::Done();
    }
    if (claims_ > 0) return Move::Done();
    const game::MainPage* main = MainPageOf(world);
    return opener_.Open(world, ButtonOf(main ? main->dailyTaskBtn : nullptr));
}

// ----- store boxes -----

void StoreRoutine::Begin() {
    for (bool& t : tried_) t = false;
    opener_.Reset();
    // Counted down before a new pause is set below, so a fresh pause keeps its full length.
    if (videoPause_ > 0) --videoPause_;
    // No video was tapped since the last check, so the count of misses and the pause stay as they
    // are.
    if (watched_ == nullptr) return;
    // Still offered with the same count: the video did not play.
    const bool missed =
        watched_->CanClick() && watched_->storeAttr && watched_->storeAttr->lastBuyCount() == watchedCount_;
    videoMisses_ = missed ? videoMisses_ + 1 : 0;
    // The pause doubles with each miss in a row: 2, 4, 8, 16, then 32, with kMaxVideoPause as the
    // upper bound. The inner limit of 5 keeps the shift small however long the series gets. A
    // pause of 2 leaves out the video in this round and the next. One video that played sets both
    // values back to 0.
    videoPause_ = missed ? std::min(1 << std::min(videoMisses_, 5), kMaxVideoPause) : 0;
    // Cleared so that one tap is judged once.
    watched_ = nullptr;
}

bool StoreRoutine::Wanted(engine::World& world) const {
    const game::MainPage* main = MainPageOf(world);
    return main && main->storeBtn && Shown(&main->storeBtn->gameObject());
}

Move StoreRoutine::Next(engine::World& world) {
    // An opening box plays over the store; the player's dismiss taps take it away.
    if (OpenPage<game::OpenBoxPage>(world)) return Move::Wait();
    game::StorePage* page = OpenPage<game::StorePage>(world);
    if (page == nullptr) {
        // The store is closed although a box was already tapped in this round: finished, no second
        // opening.
        for (bool t : tried_)
            if (t) return Move::Done();
        const game::MainPage* main = MainPageOf(world);
        return opener_.Open(world, main ? main->storeBtn : nullptr);
    }
    const game::CurrencyDataManage* currencies = game::CurrencyDataManage::Instance(world);
    // Without currency data the balance is 0, so no box counts as affordable.
    const float diamonds = currencies ? currencies->GetCount(game::CurrencyType::Diamond) : 0;
    // The video box, then the best box the diamonds pay for; each once a round.
    for (std::size_t i : {std::size_t{1}, std::size_t{3}, std::size_t{2}}) {
        // The index is shared with tried_.
        const game::StoreItem* item = page->storeItems[i];
        if (tried_[i] || item == nullptr || item->storeAttr == nullptr || !item->CanClick()) continue;
        const game::StoreAttr& attr = *item->storeAttr;
        const bool free = attr.IsAds() && videoPause_ == 0;
        // A price of 0 does not count as payable.
        const bool paid = attr.available() && attr.PriceType() == game::CurrencyType::Diamond &&
                          attr.priceNum() > 0 && diamonds >= static_cast<float>(attr.priceNum());
        if (!free && !paid) continue;
        // A box that cannot be tapped is not marked, so the loop goes on to the next one and a
        // later call may still take it.
        if (const auto at = Tappable(world, item->buyBtn)) {
            tried_[i] = true;
            if (free) {
                watched_ = item;
                // Stored before the tap takes effect. If the count is 3 now and still 3 at the
                // next Begin while the item is on offer, the video counts as missed.
                watchedCount_ = attr.lastBuyCount();
            }
            return Move::TapAt(*at);
        }
    }
    return Move::Done();
}

}  // namespace app::pages

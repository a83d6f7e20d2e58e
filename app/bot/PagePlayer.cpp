/*
 * Spends the time between fights on the page routines, one decision per Act call. A round goes
 * from Idle to Work, then alternates between Work and Close for each routine that runs, and
 * returns to Idle after the last. Routines only return moves; this class turns them into gestures
 * on the hand, keeps the time in ticks_, which all phases share, and closes what a routine left
 * open. A page that will not close sets stranded_, and no new round starts until Retry finds it
 * gone.
 */
#include "app/bot/PagePlayer.h"

#include <optional>

#include "app/bot/BotHand.h"
#include "app/bot/pages/HeroRoutine.h"
#include "app/bot/pages/PageSight.h"
#include "app/bot/pages/RewardRoutines.h"
#include "app/bot/pages/TechnologyRoutine.h"
#include "battle/board/PlatformMgr.h"
#include "engine/ui/Selectable.h"
#include "platform/Log.h"
#include "services/SDKManager.h"
#include "ui/cards/LevelToolPop.h"
#include "ui/cards/TowerInfoPop.h"
#include "ui/cards/TurretPage.h"
#include "ui/main/MainPage.h"
#include "ui/store/StorePage.h"
#include "ui/tasks/DailyAwardPop.h"
#include "ui/tasks/DailyTaskPage.h"
#include "ui/technology/TechnologyChangePop.h"
#include "ui/technology/TechnologyInfoPop.h"
#include "ui/technology/TechnologyPage.h"

namespace app {

namespace {

bool MainPageIdle(engine::World& world) {
    const game::MainPage* main = pages::MainPageOf(world);
    return main && main->IsVisible();
}

// The close button of the top-most page the routines open, pop-ups first; whether one is open.
std::optional<engine::Vec2> CloseTarget(engine::World& world, bool& anyOpen) {
    using pages::OpenPage;
    using pages::Tappable;
    // The slot order is the closing order. With a card pop-up over the turret page, slots 1 and 8
    // are filled and the pop-up is tried first; a button that cannot be tapped is passed over for
    // the next. anyOpen is set even when no button can be tapped, so the caller can tell "covered"
    // from "closed".
    const engine::Component* closes[9] = {};
    if (auto* p = OpenPage<game::LevelToolPop>(world)) closes[0] = p->closeBtn;
    if (auto* p = OpenPage<game::TowerInfoPop>(world)) closes[1] = p->closeBtn;
    if (auto* p = OpenPage<game::TechnologyChangePop>(world)) closes[2] = p->closeBtn;
    if (auto* p = OpenPage<game::TechnologyInfoPop>(world)) closes[3] = p->closeBtn;
    if (auto* p = OpenPage<game::DailyAwardPop>(world)) closes[4] = p->closeBtn;
    if (auto* p = OpenPage<game::DailyTaskPage>(world)) closes[5] = p->closeBtn;
    if (auto* p = OpenPage<game::TechnologyPage>(world)) closes[6] = p->closeBtn;
    if (auto* p = OpenPage<game::StorePage>(world)) closes[7] = p->backBtn;
    if (auto* p = OpenPage<game::TurretPage>(world)) closes[8] = p->closeBtn;
    anyOpen = false;
    for (const engine::Component* close : closes) {
        if (close == nullptr) continue;
        anyOpen = true;
        if (const auto at = Tappable(world, close)) return at;
    }
    return std::nullopt;
}

}  // namespace

PagePlayer::PagePlayer(engine::World& world, PageReach reach) : world_(world) {
    // Rewards first, so what they pay goes into cards, tool and stars in the same round.
    routines_.push_back(std::make_unique<pages::SignInRoutine>());
    routines_.push_back(std::make_unique<pages::TasksRoutine>());
    routines_.push_back(std::make_unique<pages::HeroRoutine>());
    if (reach.technology) routines_.push_back(std::make_unique<pages::TechnologyRoutine>());
    if (reach.store) routines_.push_back(std::make_unique<pages::StoreRoutine>());
    // One counter per routine under the same index, so this has to follow the last push_back.
    sitOut_.assign(routines_.size(), 0);
}

PagePlayer::~PagePlayer() = default;

void PagePlayer::OnResult(int level, bool won) {
    (void)level;
    (void)won;
    // Just a flag: several results before the next idle moment lead to one round.
    due_ = true;
}

// While an advertisement is pending ticks_ stands still, so a long video does not use up a
// routine's time. The return value still holds the board if a round is running.
bool PagePlayer::Act(BotHand& hand) {
    // An advertisement covers the screen until it ends: nothing to tap meanwhile.
    if (const game::SDKManager* sdk = game::SDKManager::Instance(world_); sdk && sdk->PendingAds() > 0)
        return phase_ != Phase::Idle;
    if (phase_ == Phase::Idle) {
        // Comes before the test of due_, which stays set, so a result that arrives meanwhile is
        // served once the pages are closed.
        if (stranded_) return Retry(hand);
        if (!due_ || !MainPageIdle(world_)) return false;
        // Running merges put the round off without clearing due_; a later call tries again.
        if (const game::PlatformMgr* board = game::PlatformMgr::Existing();
            board && board->RunningMerges() > 0)
            return false;
        due_ = false;
        phase_ = Phase::Work;
        current_ = 0;
        begun_ = false;
        // Counted down once per round, before the routines are looked at. A 5 set in one round
        // reads 4, 3, 2 and 1 in the next four, which skip the routine, and 0 in the fifth, which
        // runs it.
        for (int& rounds : sitOut_)
            if (rounds > 0) --rounds;
    }
    // A box or reward shown over the pages goes first, whoever opened it; its taps count
    // against the time of the routine (or of the closing), so one that never goes cannot hold.
    if (const std::optional<engine::Vec2> at = pages::RewardDismiss(world_);
        at && ticks_ < (phase_ == Phase::Close ? kCloseTicks : kRoutineTicks)) {
        // At the limit the tap is left out and control falls through to Close or Work. For a
        // running routine at 90 ticks, Work then counts 91 and cuts it short.
        ++ticks_;
        hand.Tap(*at);
        return true;
    }
    if (phase_ == Phase::Close) return Close(hand);
    return Work(hand);
}

bool PagePlayer::Work(BotHand& hand) {
    // The loop repeats only for skipped routines. One that has begun leaves by a return, and Close
    // moves current_ on once its pages are gone.
    while (current_ < routines_.size()) {
        pages::PageRoutine& routine = *routines_[current_];
        if (!begun_) {
            if (sitOut_[current_] > 0 || !routine.Wanted(world_)) {
                ++current_;
                continue;
            }
            routine.Begin();
            begun_ = true;
            ticks_ = 0;
        }
        // Waits count too, so a routine that keeps answering Wait still comes to an end.
        if (++ticks_ > kRoutineTicks) {
            LogOnce("The bot left " + std::string(routine.Name()) + ": its page work took too long");
            sitOut_[current_] = kSitOutRounds;
            StartClose();
            return Close(hand);
        }
        const pages::Move move = routine.Next(world_);
        switch (move.kind) {
            case pages::Move::Kind::Tap:
                hand.Tap(move.at);
                return true;
            case pages::Move::Kind::Drag:
                hand.Drag(move.at, move.to);
                return true;
            case pages::Move::Kind::Wait:
                return true;
            // A failed opening also goes through the closing phase, since a page may have appeared
            // late.
            case pages::Move::Kind::Failed:
                LogOnce("The bot could not open " + std::string(routine.Name()));
                sitOut_[current_] = kSitOutRounds;
                [[fallthrough]];
            case pages::Move::Kind::Done:
                StartClose();
                return Close(hand);
        }
    }
    phase_ = Phase::Idle;
    return false;
}

void PagePlayer::StartClose() {
    phase_ = Phase::Close;
    ticks_ = 0;
}

bool PagePlayer::Close(BotHand& hand) {
    bool anyOpen = false;
    const std::optional<engine::Vec2> close = CloseTarget(world_, anyOpen);
    // Both are needed: with no listed page open but the main page hidden, the call waits and the
    // ticks run on.
    if (!anyOpen && MainPageIdle(world_)) {
        // Back on the battle screen: the next routine.
        phase_ = Phase::Work;
        ++current_;
        begun_ = false;
        // Work and Close call each other within one decision. This ends because current_ has just
        // advanced, and after the last routine Work returns false and frees the board at once.
        return Work(hand);
    }
    if (++ticks_ > kCloseTicks) {
        const std::string name = current_ < routines_.size() ? std::string(routines_[current_]->Name()) : "";
        LogOnce("The bot could not close the pages of " + name + "; back to the battle");
        if (current_ < sitOut_.size()) sitOut_[current_] = kSitOutRounds;
        // The rest of the round is dropped, and returning false lets the battle go on under the
        // open page.
        phase_ = Phase::Idle;
        stranded_ = true;
        ticks_ = 0;
        return false;
    }
    if (close) hand.Tap(*close);
    return true;
}

bool PagePlayer::Retry(BotHand& hand) {
    bool anyOpen = false;
    const std::optional<engine::Vec2> close = CloseTarget(world_, anyOpen);
    if (!anyOpen) {
        stranded_ = false;
        return false;
    }
    // Whatever covered the close button may have gone: one more tap now and then.
    if (++ticks_ < kRetryTicks || !close) return false;
    ticks_ = 0;
    hand.Tap(*close);
    return true;
}

void PagePlayer::LogOnce(const std::string& message) {
    if (logged_.insert(message).second) platform::LogWarning(message);
}

}  // namespace app

/*
 * Chooses the next press or drag of a self-playing run from the state of the board and pages, and
 * hands it to BotHand as screen points. Update drives it: queued input goes out first, then
 * pop-ups and lessons are answered, then an open round of pages, and a move on the board is picked
 * only while the main page is visible and time runs. A Try method returns true once it has queued
 * a gesture, which ends that look. OnResult closes the books on a level try and records what the
 * boss and boost choices read later.
 */
#include "app/bot/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "battle/board/Platform.h"
#include "battle/board/PlatformMgr.h"
#include "battle/board/Trash.h"
#include "battle/towers/Tower.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/Log.h"
#include "progression/boosts/TimeItemAttr.h"
#include "progression/boosts/TimeItemManage.h"
#include "progression/cards/ToolCardDataManage.h"
#include "progression/cards/TowerDataManage.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/items/DataManager.h"
#include "progression/levels/CheckPointDataManager.h"
#include "ui/core/UIManager.h"
#include "ui/guide/GuideManager.h"
#include "ui/guide/TeachObject.h"
#include "ui/main/LevelBarControl.h"
#include "ui/main/MainPage.h"
#include "ui/prompts/GameSuccessPop.h"

namespace app {

namespace {

using game::Platform;
using game::PlatformMgr;
using game::PlatformState;
using game::Tower;

constexpr int kBossEvery = 5;

// A tower is picked at its body, a platform at its top.
engine::Vec2 TowerPoint(engine::World& world, const Platform& p) {
    return ScreenPoint(world, p.transform().position() + engine::Vec3{0, 0.6f, 0});
}
engine::Vec2 CellPoint(engine::World& world, const Platform& p) {
    return ScreenPoint(world, p.transform().position() + engine::Vec3{0, 0.2f, 0});
}

// A platform that is held or about to receive a merge is in motion, so a gesture planned on it
// could miss. Null is accepted; the state (empty, filled, locked) is left to the caller.
bool Usable(const Platform* p) {
    return p && !p->IncomingMerge() && !p->Selected();
}

// Folds every reason not to touch a tower into one null check: no platform, platform in motion,
// not filled, or no tower set.
const Tower* TowerOn(const Platform* p) {
    return Usable(p) && p->State() == PlatformState::Filled ? p->RelativeTower() : nullptr;
}

// What a tower does in battle: damage per second, as the tower's own numbers say (log10, so
// huge damage compares); types differ at the same merge level.
double Strength(const Tower& t) {
    // Without damage or a valid interval there is no logarithm to take. The huge negative base
    // ranks such towers below the ones that shoot, while adding the level still orders them among
    // themselves.
    if (!t.damage.GreaterThan0() || t.attackInterval <= 0) return -1e9 + t.Level();
    // Damage is theDecimal times ten to the power thePow, so multiplying and dividing become
    // adding and subtracting. For 2.5 with power 3 and an interval of 0.5 s: 0.398 + 3 + 0.301 =
    // 3.699, the log10 of 5000 per second.
    return std::log10(t.damage.theDecimal) + t.damage.thePow - std::log10(t.attackInterval);
}

bool Visible(const engine::Component* control) {
    return control && control->gameObject().activeInHierarchy();
}

game::MainPage* VisibleMainPage() {
    game::UIManager* manager = game::UIManager::Instance();
    if (manager == nullptr) return nullptr;
    // The cast gives null both for no main page and for a page of another type, so callers need a
    // single test.
    auto* main = dynamic_cast<game::MainPage*>(manager->mainPage());
    return main && main->IsVisible() ? main : nullptr;
}

// An empty platform that awaits a merge does not count as room, since it is about to be filled.
bool BenchHasRoom(const PlatformMgr& board) {
    for (const Platform* p : board.platformsIlde)
        if (Usable(p) && p->State() == PlatformState::Empty) return true;
    return false;
}

bool BattleHasRoom(const PlatformMgr& board) {
    for (const Platform* p : board.platformsBattle)
        if (Usable(p) && p->State() == PlatformState::Empty) return true;
    return false;
}

// Another tower of the same type and level anywhere on the board.
bool HasPartner(const PlatformMgr& board, const Platform& self) {
    // The tower is used without a check, so call this only for a platform where TowerOn found one,
    // as MergePossible and TrySell do.
    const Tower* t = self.RelativeTower();
    for (const Platform* p : board.allPlatforms) {
        // Tests the state and not Usable, so a partner that is still moving counts. That holds
        // back selling a tower whose match is only in motion for now.
        if (p == &self || p->State() != PlatformState::Filled || p->RelativeTower() == nullptr) continue;
        if (p->RelativeTower()->tType == t->tType && p->RelativeTower()->Level() == t->Level()) return true;
    }
    return false;
}

bool MergePossible(const PlatformMgr& board) {
    for (const Platform* p : board.allPlatforms)
        if (TowerOn(p) && HasPartner(board, *p)) return true;
    return false;
}

// The highest merge level among the towers in battle.
int BattleMergeLevel(const PlatformMgr* board) {
    int best = 0;
    if (board == nullptr) return best;
    for (const Platform* p : board->platformsBattle)
        if (p->State() == PlatformState::Filled && p->RelativeTower())
            best = std::max(best, p->RelativeTower()->Level());
    return best;
}

// The dearest next upgrade the player works towards: the level tool or a star of an equipped card.
int NextUpgradePrice(engine::World& world) {
    // Starts from the level tool's price and is raised by any dearer star: tool 300 with stars at
    // 500 and 200 gives 500. Cards not equipped, at their last star or without a price are passed
    // over; 0 means nothing was found.
    int price = 0;
    if (const game::ToolCardDataManage* tools = game::ToolCardDataManage::Instance(world))
        if (const game::ToolCardAttr* tool = tools->GetData(game::ToolCardType::LevelUpTool))
            price = tool->cfg->upPriceNum;
    if (const game::TowerDataManage* cards = game::TowerDataManage::Instance(world))
        for (const auto& card : cards->TowerAttrs())
            if (card->saveData.isAttack && !card->IsMaxStar())
                if (const std::optional<int> star = card->StarUpPrice()) price = std::max(price, *star);
    return price;
}

int EquippedStars(engine::World& world) {
    const game::TowerDataManage* cards = game::TowerDataManage::Instance(world);
    if (cards == nullptr) return 0;
    int stars = 0;
    // The attack list can hold None for a free slot, which has no star to look up.
    for (const game::TOWER_TYPE type : cards->GetAttackTower())
        if (type != game::TOWER_TYPE::None) stars += cards->GetTowerStar(type);
    return stars;
}

}  // namespace

// Results reach the player through a handler that captures it by reference, so the object has to
// outlive every result reported. That is why it is kept across scene loads before the handler is
// set.
Autoplay& Autoplay::Attach(engine::World& world, AutoplaySettings settings,
                           std::function<void(std::string_view)> sink) {
    engine::GameObject& object = world.CreateObject("Autoplay");
    world.DontDestroyOnLoad(object);
    Autoplay& player = object.AddComponent<Autoplay>();
    player.settings_ = settings;
    player.sink_ = std::move(sink);
    // The reach is fixed here from the mode: Basic and Lessons get neither technology nor store,
    // Paced gets technology, Full gets both. Basic owns a page player too, but Update does not let
    // it act.
    player.pages_ = std::make_unique<PagePlayer>(
        world,
        PageReach{.technology = settings.mode == AutoplayMode::Paced || settings.mode == AutoplayMode::Full,
                  .store = settings.mode == AutoplayMode::Full});
    game::LevelResults::Of(world).onResult = [&player](int level, bool won) { player.OnResult(level, won); };
    return player;
}

void Autoplay::Say(const std::string& line) {
    if (sink_) {
        sink_(line);
        return;
    }
    std::printf("%s\n", line.c_str());
    // Flushed per line so that a reader of a pipe or file sees each result at once and not when
    // the buffer fills.
    std::fflush(stdout);
}

void Autoplay::OnResult(int level, bool won) {
    engine::World& w = world();
    const double now = w.time().time;
    // A result that arrives before Update has seen the battle screen has no start time; it then
    // counts as 0 seconds instead of measuring from -1.
    if (levelStart_ < 0) levelStart_ = now;
    const double seconds = now - levelStart_;
    battleSeconds_ += seconds;
    // The next try begins where this one ends, so the time on the result page belongs to the next
    // try as far as game time runs there.
    levelStart_ = now;
    // A level not seen before starts at 0 in the map, so its first try is number 1. Wins and
    // losses both count.
    const int attempt = ++tries_[level];

    const game::CurrencyDataManage* currencies = game::CurrencyDataManage::Instance(w);
    // Whole coins only, and 0 for a missing manager or a negative or non-finite count, so the line
    // keeps plain numbers that a script can parse.
    auto held = [currencies](game::CurrencyType type) {
        const double n = currencies ? std::floor(currencies->GetCount(type)) : 0;
        return std::isfinite(n) && n > 0 ? n : 0.0;
    };
    const game::TowerDataManage* cards = game::TowerDataManage::Instance(w);
    // Played time counts everything since the start, paused pages and results included.
    char line[320];
    std::snprintf(line, sizeof line,
                  "level %d %s %.1f s gold %.0f try %d merge %d tool %d stars %d battle %.1f essence %.0f "
                  "upgrade %d played %.1f",
                  level, won ? "won" : "lost", seconds, held(game::CurrencyType::Coin), attempt,
                  BattleMergeLevel(PlatformMgr::Existing()), cards ? cards->GetTowerLevel() : 0,
                  EquippedStars(w), battleSeconds_, held(game::CurrencyType::PartCoin), NextUpgradePrice(w),
                  w.time().unscaledTime);
    Say(line);

    lastLevel_ = level;
    lastWon_ = won;
    // Clearing the set lets each boost be asked for once more in the next try.
    boostsAsked_.clear();
    // Only a request to look: the current level may not have moved yet at this moment, so
    // CheckReached reads it later from Update.
    if (won) checkReach_ = true;
    if (pages_) pages_->OnResult(level, won);
}

bool Autoplay::CheckReached() {
    // The flag starts out true, so a run that begins at or past the stop level ends on its first
    // look at the battle screen.
    if (!checkReach_ || settings_.stopAtLevel <= 0) return false;
    const game::CheckPointDataManager* checkpoints = game::CheckPointDataManager::Instance(world());
    if (checkpoints == nullptr) return false;
    // Cleared only after the checkpoints could be read, so a manager that is not there yet leaves
    // the request standing. With a stop level of 10 and a current level of 9 the next look waits
    // for another win.
    checkReach_ = false;
    if (checkpoints->CurLevel < settings_.stopAtLevel) return false;
    Say("reached " + std::to_string(settings_.stopAtLevel));
    world().Quit();
    return true;
}

void Autoplay::Update() {
    engine::World& w = world();
    if (w.quitRequested()) return;
    // A gesture can take several frames. Deciding again before the hand has sent all of it would
    // mix two gestures.
    if (hand_.SendNext(w)) return;
    // Unscaled time, because pop-ups and lessons can stop the game clock and still have to be
    // answered.
    think_ -= w.time().unscaledDeltaTime;
    if (think_ > 0) return;
    // The order matters for the boost pop-up: TryDismiss leaves it open while its video is still
    // due, TryBoostPop then asks for the video, and a later look closes it.
    if (TryDismiss() || TryBoostPop() || FollowGuide()) {
        think_ = kThinkSeconds;
        return;
    }
    // The page player keeps its turn while its pages are open.
    if (Full() && pagesBusy_ && pages_) {
        // The answer is kept, so once the page player reports that it is done the following look
        // goes back to the board.
        pagesBusy_ = pages_->Act(hand_);
        think_ = kThinkSeconds;
        return;
    }
    if (w.time().timeScale == 0 || VisibleMainPage() == nullptr) {
        // A page nobody closes (left open by a lesson, say) would end the run's play.
        if (stuckSince_ < 0) stuckSince_ = w.time().unscaledTime;
        // Each closed page restarts the clock, so two pages left open take about 5 s each. When
        // nothing can be closed the clock runs on towards the single report at 60 s.
        if (w.time().unscaledTime - stuckSince_ >= kStuckSeconds && TryCloseStrayPage()) {
            stuckSince_ = -1;
            think_ = kThinkSeconds;
        } else if (w.time().unscaledTime - stuckSince_ >= kReportStuckSeconds && !stuckReported_) {
            stuckReported_ = true;
            ReportStuck();
        }
        return;
    }
    stuckSince_ = -1;
    stuckReported_ = false;
    // The result page has moved the level by the time the main page is back.
    if (CheckReached()) return;
    // The first level counts from the battle screen, not from the loading.
    if (levelStart_ < 0) levelStart_ = w.time().time;
    think_ = kThinkSeconds;
    PlatformMgr* board = PlatformMgr::Existing();
    // Merging towers change platforms and levels, so nothing is planned until they settle. The
    // check also guarantees a board to TryMerge, TryPlace and TrySell, which use it without
    // testing.
    if (board == nullptr || board->RunningMerges() > 0) return;
    // Towers in battle first, then merges for stronger ones, then more towers.
    if (TryBoss() || TrySkill() || TryPlace(false) || TryMerge()) return;
    // The pages have their turn before the gold goes into towers: upgrades are paid from it.
    if (Full() && ((UsesBoosts() && TryBoost()) || (pages_ && (pagesBusy_ = pages_->Act(hand_))))) return;
    if (TryBuy() || TryPlace(true)) return;
    if (Full())
        (void)TrySell();
    else
        NoteDeadlock();
}

void Autoplay::NoteDeadlock() {
    const PlatformMgr* board = PlatformMgr::Existing();
    // With no room on bench or battle and no equal pair, neither buying, placing nor merging can
    // change the board.
    if (board == nullptr || BenchHasRoom(*board) || BattleHasRoom(*board) || MergePossible(*board)) return;
    for (const Platform* p : board->allPlatforms)
        if (p->IncomingMerge() || p->Selected()) return;  // still moving
    const game::CheckPointDataManager* checkpoints = game::CheckPointDataManager::Instance(world());
    const int level = checkpoints ? checkpoints->CurLevel : 0;
    // The insert succeeds only the first time for a level, so a board that stays locked gives one
    // line and not one per look.
    if (deadlocks_.insert(level).second) Say("deadlock " + std::to_string(level));
}

bool Autoplay::FollowGuide() {
    const game::GuideManager* guide = game::GuideManager::Existing();
    if (guide == nullptr) return false;
    if (guide->MaskShowing()) {
        const game::TeachObject* lesson = guide->curTeachObject();
        const game::RelativeTeachStep* entry = lesson ? lesson->CurEntry() : nullptr;
        const engine::Rect hole = guide->HoleRect();
        if (entry && entry->Optional) {
            // Any tap ends an optional lesson: one on the level number opens nothing.
            game::MainPage* main = VisibleMainPage();
            // Without a visible level number the tap goes 40 units outside the hole's corner,
            // which still counts as a tap beside the highlighted control.
            hand_.Tap(main && main->levelTxt ? CentreOf(*main->levelTxt)
                                             : engine::Vec2{hole.x - 40, hole.y - 40});
            return true;
        }
        hand_.Tap(hole.Center());
        return true;
    }
    if (guide->inMergeGuide || guide->inBattleGuide) {
        // Returns true without a gesture: the lesson still has the turn, so no other move may slip
        // in while its merge runs.
        if (PlatformMgr* board = PlatformMgr::Existing(); board && board->RunningMerges() > 0) return true;
        hand_.Drag(guide->FingerFrom(), guide->FingerTo());
        return true;
    }
    return false;
}

bool Autoplay::TryBoss() {
    game::MainPage* main = VisibleMainPage();
    if (main == nullptr || main->levelBarControl == nullptr) return false;
    engine::Button* boss = main->levelBarControl->bossBtn;
    if (!Visible(boss)) return false;
    // After a lost boss (in this run or an earlier one) the full player first wins the level
    // before once more, for gold: the boss is the level the bar offers, the highest reached.
    if (Full()) {
        const game::CheckPointDataManager* checkpoints = game::CheckPointDataManager::Instance(world());
        const int bossLevel = checkpoints ? checkpoints->PassLevel : 0;
        // With a boss at level 10 the last result must be a win at level 9. Losing the boss
        // records a loss, so level 9 has to be won again; a fresh run has no result yet and also
        // starts by winning that level.
        if (!lastWon_ || lastLevel_ != bossLevel - 1) return false;
    }
    hand_.Tap(CentreOf(*boss));
    // The level left for the boss still counts as battle time, but not as a try.
    const double now = world().time().time;
    if (levelStart_ >= 0) battleSeconds_ += now - levelStart_;
    levelStart_ = now;
    return true;
}

bool Autoplay::TrySkill() {
    game::MainPage* main = VisibleMainPage();
    // The effect object being active is the sign that the skill is charged; the button alone can
    // be visible before that.
    if (main == nullptr || !Visible(main->skillBtn) || main->skillEffect == nullptr) return false;
    if (!main->skillEffect->activeInHierarchy()) return false;
    hand_.Tap(CentreOf(*main->skillBtn));
    return true;
}

bool Autoplay::TryBuy() {
    game::MainPage* main = VisibleMainPage();
    const PlatformMgr* board = PlatformMgr::Existing();
    const game::DataManager* data = game::DataManager::Instance(world());
    const game::CurrencyDataManage* currencies = game::CurrencyDataManage::Instance(world());
    if (!main || !Visible(main->buyBtn) || !board || !data || !currencies) return false;
    // Gold equal to the price is enough. The room on the bench is checked as well, since a bought
    // tower needs an empty platform there.
    if (currencies->GetCount(game::CurrencyType::Coin) < static_cast<float>(data->GetBuyTowerGold()))
        return false;
    if (!BenchHasRoom(*board)) return false;
    hand_.Tap(CentreOf(*main->buyBtn));
    return true;
}

bool Autoplay::TryMerge() {
    const PlatformMgr* board = PlatformMgr::Existing();
    const std::vector<Platform*>& all = board->allPlatforms;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Tower* a = TowerOn(all[i]);
        if (a == nullptr) continue;
        // Starting at i + 1 looks at each pair once and keeps a tower from being matched with
        // itself.
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const Tower* b = TowerOn(all[j]);
            if (b == nullptr || b->tType != a->tType || b->Level() != a->Level()) continue;
            // The merged tower stays where it lands: on the battle platform when one of them is.
            Platform* from = all[i]->inBattle && !all[j]->inBattle ? all[j] : all[i];
            // With one tower on the bench and one in battle, the bench one is dragged whichever
            // comes first in the list. If both are in the same area, the earlier goes to the
            // later.
            Platform* to = from == all[i] ? all[j] : all[i];
            hand_.Drag(TowerPoint(world(), *from), CellPoint(world(), *to));
            return true;
        }
    }
    return false;
}

bool Autoplay::TrySell() {
    const PlatformMgr* board = PlatformMgr::Existing();
    const game::Trash* trash = game::Trash::Instance();
    // Selling is the last resort: any free bench platform or possible merge makes it needless.
    if (trash == nullptr || BenchHasRoom(*board) || MergePossible(*board)) return false;
    // The strongest tower of the board (in battle on a tie) is kept whatever happens.
    const Platform* strongest = nullptr;
    for (const Platform* p : board->allPlatforms) {
        if (p->State() != PlatformState::Filled || p->RelativeTower() == nullptr) continue;
        const int level = p->RelativeTower()->Level();
        // Compared by merge level, not by Power, so a high tower is kept even when its damage per
        // second is modest.
        if (!strongest || level > strongest->RelativeTower()->Level() ||
            (level == strongest->RelativeTower()->Level() && p->inBattle && !strongest->inBattle))
            strongest = p;
    }
    Platform* weakest = nullptr;
    for (Platform* p : board->platformsIlde) {
        const Tower* t = TowerOn(p);
        if (t == nullptr || p == strongest || HasPartner(*board, *p)) continue;
        if (!weakest || t->Level() < weakest->RelativeTower()->Level()) weakest = p;
    }
    // Happens when the only tower free to move on the bench is the strongest one; the board then
    // stays as it is.
    if (weakest == nullptr) return false;
    hand_.Drag(TowerPoint(world(), *weakest),
               ScreenPoint(world(), trash->transform().position() + engine::Vec3{0, 0.4f, 0}));
    return true;
}

bool Autoplay::TryBoost() {
    game::MainPage* main = VisibleMainPage();
    const game::TimeItemManage* boosts = game::TimeItemManage::Instance(world());
    if (main == nullptr || boosts == nullptr) return false;
    const struct {
        engine::Button* button;
        game::TimeItemType type;
    } offers[] = {{main->doubleDamageBtn, game::TimeItemType::Damage},
                  {main->doubleRewardBtn, game::TimeItemType::Reward},
                  {main->autoMergeBtn, game::TimeItemType::AutoMerge}};
    for (const auto& [button, type] : offers) {
        const game::TimeItemAttr* boost = boosts->GetData(type);
        if (!Visible(button) || boost == nullptr || boost->GetCoolTime() > 0) continue;
        // Tested last on purpose: the insert marks the boost as asked for, and a hidden button or
        // a running boost must not use up its one chance in this try.
        if (!boostsAsked_.insert(static_cast<int>(type)).second) continue;
        hand_.Tap(CentreOf(*button));
        return true;
    }
    return false;
}

bool Autoplay::TryBoostPop() {
    if (!UsesBoosts() || popWatched_) return false;
    const std::optional<engine::Vec2> watch = VisibleControl(world(), "TimeItemPop", "Content/WatchBtn");
    if (!watch) return false;
    // One video per opening; the next look closes the pop-up.
    popWatched_ = true;
    hand_.Tap(*watch);
    return true;
}

bool Autoplay::TryDismiss() {
    // The pop-ups that wait for a press: the first defeat, the message box, boxes and rewards.
    static constexpr std::string_view kButtons[][2] = {{"GameFailedPop", "Content/CloseBtn"},
                                                       {"CardLevelFailPop", "Content/CloseBtn"},
                                                       {"MessagePop", "Content/Buttons/ConfirmBtn"},
                                                       {"OpenBoxPage", "Content/NewTower/ConfirmBtn"},
                                                       {"OpenBoxPage", "Content/AllCards/ConfirmBtn"},
                                                       {"OpenBoxPage", "Content/Tap"},
                                                       {"ShowRewardPop", "Content/OkBtn"},
                                                       {"OfflineRewardPop", "Content/CloseBtn"},
                                                       {"ScorePop", "Content/CloseBtn"}};
    // The first visible row wins, so the order is a priority. For the box page the two confirm
    // buttons come before the general tap area.
    for (const auto& [page, path] : kButtons) {
        if (const std::optional<engine::Vec2> at = VisibleControl(world(), page, path)) {
            hand_.Tap(*at);
            // A chapter box shown after the round that followed its level pays into the next one.
            if (pages_ && Full() &&
                (page == "OpenBoxPage" || page == "ShowRewardPop" || page == "OfflineRewardPop"))
                pages_->OnReward();
            return true;
        }
    }
    // The boost pop-up closes once the full player has had its video (the basic one takes none).
    const bool watchFirst =
        UsesBoosts() && !popWatched_ && VisibleControl(world(), "TimeItemPop", "Content/WatchBtn");
    // Closing resets popWatched_, so the next opening may ask for its video again. If the watch
    // button is not showing, there is nothing to wait for and the pop-up is closed at once.
    if (const std::optional<engine::Vec2> at = VisibleControl(world(), "TimeItemPop", "Content/CloseBtn");
        at && !watchFirst) {
        popWatched_ = false;
        hand_.Tap(*at);
        return true;
    }
    return false;
}

void Autoplay::ReportStuck() {
    std::string shown;
    // Page names are gathered with a leading space each, so an empty string means that no page is
    // in the SHOW state.
    if (game::UIManager* ui = game::UIManager::Instance(world()))
        for (const game::BaseUIForm* page : ui->PagesIn(game::UIPageState::SHOW))
            if (page) shown += " " + page->gameObject().name();
    const game::GuideManager* guide = game::GuideManager::Existing();
    platform::LogWarning("autoplay: out of play for " +
                         std::to_string(static_cast<int>(kReportStuckSeconds)) +
                         " s with nothing to press (time scale " + std::to_string(world().time().timeScale) +
                         ", pages shown:" + (shown.empty() ? std::string(" none") : shown) +
                         (guide && guide->MaskShowing() ? ", a lesson mask up" : "") + ")");
}

bool Autoplay::TryCloseStrayPage() {
    const game::GuideManager* guide = game::GuideManager::Existing();
    // A lesson may need the page it opened, so FollowGuide keeps control and nothing is closed
    // beneath it.
    if (guide && (guide->MaskShowing() || guide->inMergeGuide || guide->inBattleGuide)) return false;
    static constexpr std::string_view kClose[][2] = {
        {"TimeItemPop", "Content/CloseBtn"},
        {"LevelToolPop", "Content/CloseBtn"},
        {"TowerInfoPop", "Content/CloseBtn"},
        {"DailyAwardPop", "Content/CloseBtn"},
        {"FreeDiamondsPop", "Content/CloseBtn"},
        {"FreeGoldsPop", "Content/CloseBtn"},
        {"SuperGemPop", "Content/CloseBtn"},
        {"SuperGoldPop", "Content/CloseBtn"},
        {"OptionPop", "Content/CloseBtn"},
        {"TechnologyChangePop", "Content/CloseBtn"},
        {"TechnologyInfoPop", "Content/CloseBtn"},
        {"TechnologyPoolInfoPop", "Content/CloseBtn"},
        {"TechnologyPoolUpgradePop", "Content/CloseBtn"},
        {"TechnologyReducePop", "Content/CloseBtn"},
        {"TurretPage", "Header/CloseBtn"},
        {"TechnologyPage", "Header/CloseBtn"},
        {"TechnologyPoolPage", "Header/CloseBtn"},
        {"DailyTaskPage", "CloseBtn"},
        {"ActivityPage", "CloseBtn"},
        {"MapPage", "CloseBtn"},
        {"StorePage", "Content/Top/BackBtn"},
        {"GiftBagPage", "Content/Top/BackBtn"},
    };
    // Pop-ups are listed before full pages, so one lying over a page is closed first. Only one
    // control is tapped per call; the page below waits for the next turn.
    for (const auto& [page, path] : kClose) {
        if (const std::optional<engine::Vec2> at = VisibleControl(world(), page, path)) {
            hand_.Tap(*at);
            return true;
        }
    }
    return false;
}

bool Autoplay::TryPlace(bool swap) {
    const PlatformMgr* board = PlatformMgr::Existing();
    Platform* strongest = nullptr;
    for (Platform* p : board->platformsIlde) {
        const Tower* t = TowerOn(p);
        // A strict comparison, so among equals the first platform on the bench is taken.
        if (t && (!strongest || Power(*t) > Power(*strongest->RelativeTower()))) strongest = p;
    }
    if (strongest == nullptr) return false;
    Platform* weakest = nullptr;
    for (Platform* p : board->platformsBattle) {
        if (!Usable(p) || p->State() == PlatformState::Locked) continue;
        // The first empty platform ends the search, even if a weak tower was already noted:
        // filling a gap adds a tower, a swap only replaces one.
        if (p->State() == PlatformState::Empty) {
            hand_.Drag(TowerPoint(world(), *strongest), CellPoint(world(), *p));
            return true;
        }
        const Tower* t = TowerOn(p);
        if (t && (!weakest || Power(*t) < Power(*weakest->RelativeTower()))) weakest = p;
    }
    // Swap a stronger bench tower with the weakest one in battle.
    if (swap && weakest && Power(*weakest->RelativeTower()) < Power(*strongest->RelativeTower())) {
        hand_.Drag(TowerPoint(world(), *strongest), CellPoint(world(), *weakest));
        return true;
    }
    return false;
}

double Autoplay::Power(const Tower& t) const {
    // The two scales, a logarithm of damage per second and a plain level, cannot be compared with
    // each other; the mode is set once in Attach, so a run uses just one of them.
    return Full() ? Strength(t) : t.Level();
}

}  // namespace app

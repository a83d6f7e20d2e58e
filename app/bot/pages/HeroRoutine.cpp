/*
 * Equips and upgrades cards by reading the screen afresh on each call: an open pop-up is handled
 * first, then the card page, then the button that opens it. OnPage picks one target, Reach taps
 * its cell and stores the purpose in job_, and the next calls use job_ to decide what to press in
 * the pop-up. Targets go into tried_ once tapped or given up, so each purpose is served once per
 * round and the routine reaches Done.
 */
#include "app/bot/pages/HeroRoutine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/bot/pages/PageSight.h"
#include "battle/towers/TowerStats.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "foundation/HugeFloat.h"
#include "progression/cards/TowerAttr.h"
#include "progression/cards/TowerDataManage.h"
#include "ui/cards/CardItem.h"
#include "ui/cards/LevelToolPop.h"
#include "ui/cards/TowerInfoPop.h"
#include "ui/cards/TowerPage.h"
#include "ui/cards/TurretPage.h"
#include "ui/main/MainPage.h"

namespace app::pages {

namespace {

bool Owned(const game::TowerCardItem* cell) {
    return cell && cell->towerAttr && cell->towerAttr->IsUnlock();
}

// Owned has to come first: it proves that the cell and its towerAttr are not null.
bool Equipped(const game::TowerCardItem* cell) {
    return Owned(cell) && cell->towerAttr->saveData.isAttack;
}

}  // namespace

// Damage is compared by its power of ten: a decimal part of 2.5 with power 6 gives about 0.4 + 6 =
// 6.4. Without a configuration or with no positive damage the card gets -1e300 and sorts last. A
// star below 1 counts as 1, and the level is 1 while there is no card data.
double CardDamage(const game::TowerCardItem& cell) {
    if (cell.towerAttr == nullptr || cell.towerAttr->cfg == nullptr) return -1e300;
    const game::TowerDataManage* cards = game::TowerDataManage::Instance();
    const int level = cards ? cards->GetTowerLevel() : 1;
    game::HugeFloat hit, tick;
    game::TowerStats::CaculateDamage(*cell.towerAttr->cfg, level, std::max(cell.towerAttr->saveData.star, 1),
                                     hit, tick);
    if (hit.theDecimal <= 0) return -1e300;
    return std::log10(hit.theDecimal) + hit.thePow;
}

void HeroRoutine::Begin() {
    job_ = Job::None;
    ups_ = 0;
    scrolls_ = 0;
    tried_.clear();
    opener_.Reset();
}

bool HeroRoutine::Wanted(engine::World& world) const {
    const game::MainPage* main = MainPageOf(world);
    return main && main->turretBtn && Shown(&main->turretBtn->gameObject());
}

// After the last wanted upgrade, or when the button cannot be pressed, job_ is cleared, so later
// calls keep closing the pop-up even if the upgrade becomes available again. With kMaxToolUps at
// 5, five calls press upgrade and the sixth closes.
Move HeroRoutine::UpgradeOrClose(engine::World& world, bool wanted, const engine::Component* upgrade,
                                 const engine::Component* close) {
    if (wanted)
        if (const auto at = Tappable(world, upgrade)) {
            ++ups_;
            return Move::TapAt(*at);
        }
    job_ = Job::None;
    const auto closeAt = Tappable(world, close);
    return closeAt ? Move::TapAt(*closeAt) : Move::Wait();
}

Move HeroRoutine::Next(engine::World& world) {
    if (game::LevelToolPop* pop = OpenPage<game::LevelToolPop>(world))
        return UpgradeOrClose(world, job_ == Job::Tool && ups_ < kMaxToolUps, pop->upgradeBtn, pop->closeBtn);
    if (game::TowerInfoPop* pop = OpenPage<game::TowerInfoPop>(world)) {
        if (job_ == Job::Equip)
            if (const auto at = Tappable(world, pop->choiceBtn)) {
                // Cleared with the tap, so a pop-up that stays open afterwards is closed by the
                // next call.
                job_ = Job::None;
                return Move::TapAt(*at);
            }
        return UpgradeOrClose(world, job_ == Job::Star && ups_ < kMaxStarUps, pop->upgradeBtn, pop->closeBtn);
    }
    if (game::TurretPage* page = OpenPage<game::TurretPage>(world)) return OnPage(world, *page);
    game::MainPage* main = MainPageOf(world);
    return opener_.Open(world, main ? main->turretBtn : nullptr);
}

Move HeroRoutine::OnPage(engine::World& world, game::TurretPage& page) {
    if (!page.canClick) return Move::Wait();
    game::TowerPage* cards = page.towerPage;
    if (cards == nullptr) return Move::Done();
    if (!Shown(&cards->gameObject())) {
        // The card tab is tapped once per round, remembered under Job::None with the page as its
        // key. If the cards are still hidden after that, the routine ends.
        if (const auto at = page.tabButtons.empty() ? std::nullopt : Tappable(world, page.tabButtons[0]))
            if (!Tried(Job::None, &page)) {
                tried_.insert({Job::None, &page});
                return Move::TapAt(*at);
            }
        return Move::Done();
    }
    // Per class the strongest owned card.
    std::vector<game::TowerCardItem*> best(4, nullptr);
    // A card that scores -1e300 can still be chosen, because the first owned card of a class is
    // taken whatever its damage.
    std::vector<double> bestDamage(4, -1e300);
    for (game::TowerCardItem* cell : cards->towerItems) {
        if (!Owned(cell)) continue;
        const int c = static_cast<int>(cell->towerAttr->Classify());
        if (c < 0 || c >= 4) continue;
        const double d = CardDamage(*cell);
        if (best[c] == nullptr || d > bestDamage[c]) {
            best[c] = cell;
            bestDamage[c] = d;
        }
    }
    // One target per call, in order of priority: equip, tool, stars, bench. The choice is made
    // anew each time, so it follows what earlier taps changed.
    for (game::TowerCardItem* cell : best)
        if (cell && !Equipped(cell) && !Tried(Job::Equip, cell)) return Reach(world, page, cell, Job::Equip);
    if (cards->levelCard && Shown(cards->levelCard->upObj) && !Tried(Job::Tool, cards->levelCard))
        return Reach(world, page, cards->levelCard, Job::Tool);
    std::vector<game::TowerCardItem*> equipped;
    for (game::TowerCardItem* cell : cards->towerItems)
        if (Equipped(cell) && Shown(cell->upObj) && !Tried(Job::Star, cell)) equipped.push_back(cell);
    // Equal damage keeps the order of the card list.
    std::stable_sort(equipped.begin(), equipped.end(),
                     [](const auto* a, const auto* b) { return CardDamage(*a) > CardDamage(*b); });
    if (!equipped.empty()) return Reach(world, page, equipped.front(), Job::Star);
    // What card parts are left open one more bench cell.
    if (cards->posCard && Shown(cards->posCard->upObj) && !Tried(Job::Tool, cards->posCard))
        return Reach(world, page, cards->posCard, Job::Tool);
    return Move::Done();
}

Move HeroRoutine::Reach(engine::World& world, game::TurretPage& page, const engine::Component* cell,
                        Job job) {
    const std::pair<Job, const void*> target{job, cell};
    if (const auto at = Tappable(world, cell)) {
        // Marked only when the tap goes out; while the list is still being dragged the same target
        // is chosen again.
        tried_.insert(target);
        job_ = job;
        ups_ = 0;
        scrolls_ = 0;
        return Move::TapAt(*at);
    }
    // Out of the list's view: drag the list towards it, a few times at most.
    const engine::ScrollRect* list = page.towerPage->Content;
    const auto* cellRect = cell->gameObject().GetComponent<engine::RectTransform>();
    const auto* view =
        list ? (list->viewport ? list->viewport : list->gameObject().GetComponent<engine::RectTransform>())
             : nullptr;
    if (view == nullptr || cellRect == nullptr || scrolls_ >= kMaxScrolls) {
        // Given up for this round: the mark lets the next call choose another target, which gets
        // its own full number of drags.
        tried_.insert(target);
        scrolls_ = 0;
        return Move::Wait();
    }
    ++scrolls_;
    const engine::Rect v = view->GetWorldRect();
    const engine::Rect c = cellRect->GetWorldRect();
    // A drag covers at most 35% of the view's height. With a view 400 high centred at y 300, a
    // cell at 700 gives a drag from 300 to 160, and a cell at 350 one from 300 to 250. The pointer
    // moves opposite to the cell's offset, so the content carries the cell towards the centre.
    const float step = std::min(std::abs(c.Center().y - v.Center().y), v.h * 0.35f);
    const engine::Vec2 from = v.Center();
    const float dir = c.Center().y > v.Center().y ? -1.0f : 1.0f;
    return Move::DragFrom(from, {from.x, from.y + dir * step});
}

}  // namespace app::pages

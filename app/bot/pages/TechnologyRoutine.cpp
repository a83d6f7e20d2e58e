/*
 * Makes one move per call: Next checks which window is open, change pop-up first, then info
 * pop-up, then the page, and answers for that one. A tap on a slot sets job_, which tells the
 * following calls what the pop-up was opened for. When that job ends or cannot go on, job_ returns
 * to None and the pop-up is closed, so control comes back to the slot search.
 */
#include "app/bot/pages/TechnologyRoutine.h"

#include "app/bot/pages/PageSight.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "progression/items/PlayerDataManage.h"
#include "ui/cards/TurretPage.h"
#include "ui/main/MainPage.h"
#include "ui/technology/TechnologyChangePop.h"
#include "ui/technology/TechnologyInfoPop.h"
#include "ui/technology/TechnologyPage.h"
#include "ui/technology/TechnologyWidgets.h"

namespace app::pages {

namespace {

Move CloseBy(engine::World& world, const engine::Component* close) {
    const auto at = Tappable(world, close);
    return at ? Move::TapAt(*at) : Move::Wait();
}

}  // namespace

void TechnologyRoutine::Begin() {
    job_ = Job::None;
    ups_ = 0;
    picked_ = false;
    tried_.clear();
    opener_.Reset();
}

bool TechnologyRoutine::Wanted(engine::World& world) const {
    const game::MainPage* main = MainPageOf(world);
    const game::PlayerDataManage* player = game::PlayerDataManage::Instance(world);
    return main && main->technologyBtn && Shown(&main->technologyBtn->gameObject()) && player &&
           player->Level() > game::TurretPage::kTechnologyLevel;
}

Move TechnologyRoutine::Next(engine::World& world) {
    if (game::TechnologyChangePop* pop = OpenPage<game::TechnologyChangePop>(world)) {
        // Placing takes two calls: the first taps the best core and sets picked_, the second taps
        // equip. If equip cannot be tapped then, picked_ bars another choice and the pop-up is
        // closed.
        if (job_ == Job::Place) {
            if (picked_)
                if (const auto at = Tappable(world, pop->equipBtn)) {
                    job_ = Job::None;
                    return Move::TapAt(*at);
                }
            // The free core of the highest level; the list shows the slot's class only.
            game::TechnologyPoolItem* best = nullptr;
            for (game::TechnologyPoolItem* item : pop->items)
                if (item && Shown(&item->gameObject()) && !item->curdatas.empty() &&
                    (best == nullptr || item->level > best->level))
                    best = item;
            if (!picked_ && best)
                if (const auto at = Tappable(world, best->button)) {
                    picked_ = true;
                    return Move::TapAt(*at);
                }
        }
        job_ = Job::None;
        return CloseBy(world, pop->closeBtn);
    }
    if (game::TechnologyInfoPop* pop = OpenPage<game::TechnologyInfoPop>(world)) {
        if (job_ == Job::Upgrade && ups_ < kMaxUpgrades)
            if (const auto at = Tappable(world, pop->upgradeBtn)) {
                ++ups_;
                return Move::TapAt(*at);
            }
        job_ = Job::None;
        return CloseBy(world, pop->closeBtn);
    }
    game::TechnologyPage* page = OpenPage<game::TechnologyPage>(world);
    if (page == nullptr) {
        // A non-empty tried_ means the page was already seen this round, so its absence now ends
        // the round instead of opening it again.
        if (!tried_.empty()) return Move::Done();
        const game::MainPage* main = MainPageOf(world);
        return opener_.Open(world, main ? main->technologyBtn : nullptr);
    }
    tried_.insert({Job::None, page});
    // Empty slots first: a placed core counts at once, an upgrade only adds to it.
    for (const bool empty : {true, false})
        for (const game::TechCoreItem* slot : page->coreItems) {
            const Job job = empty ? Job::Place : Job::Upgrade;
            if (slot == nullptr || !slot->IsUnlocked() || tried_.contains({job, slot})) continue;
            if ((slot->slotedTechData == nullptr) != empty) continue;
            const auto at = Tappable(world, slot->button);
            // Noted before the tap is known to work, so a slot whose button cannot be tapped is
            // passed over for the round. The key holds the job too: a slot filled in the first
            // pass can still be upgraded in the second.
            tried_.insert({job, slot});
            if (!at) continue;
            job_ = job;
            ups_ = 0;
            picked_ = false;
            return Move::TapAt(*at);
        }
    return Move::Done();
}

}  // namespace app::pages

#include "app/bot/Autoplay.h"

#include <cstdio>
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
#include "foundation/Conversion.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/items/DataManager.h"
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

// A tower is picked at its body, a platform at its top.
engine::Vec2 TowerPoint(engine::World& world, const Platform& p) {
    return ScreenPoint(world, p.transform().position() + engine::Vec3{0, 0.6f, 0});
}
engine::Vec2 CellPoint(engine::World& world, const Platform& p) {
    return ScreenPoint(world, p.transform().position() + engine::Vec3{0, 0.2f, 0});
}

bool Usable(const Platform* p) {
    return p && !p->IncomingMerge() && !p->Selected();
}

const Tower* TowerOn(const Platform* p) {
    return Usable(p) && p->State() == PlatformState::Filled ? p->RelativeTower() : nullptr;
}

game::MainPage* VisibleMainPage() {
    game::UIManager* manager = game::UIManager::Instance();
    if (manager == nullptr) return nullptr;
    auto* main = dynamic_cast<game::MainPage*>(manager->mainPage());
    return main && main->IsVisible() ? main : nullptr;
}

}  // namespace

Autoplay& Autoplay::Attach(engine::World& world, int levelsToWin) {
    engine::GameObject& object = world.CreateObject("Autoplay");
    world.DontDestroyOnLoad(object);
    Autoplay& player = object.AddComponent<Autoplay>();
    player.levelsToWin = levelsToWin;
    player.pages_ = std::make_unique<PagePlayer>(world);
    game::LevelResults::Of(world).onResult = [&player](int level, bool won) { player.OnResult(level, won); };
    return player;
}

void Autoplay::OnResult(int level, bool won) {
    const double now = world().time().time;
    if (levelStart_ < 0) levelStart_ = now;
    const game::CurrencyDataManage* currencies = game::CurrencyDataManage::Instance(world());
    const float gold = currencies ? currencies->GetCount(game::CurrencyType::Coin) : 0;
    std::printf("level %d %s %.1f s gold %s\n", level, won ? "won" : "lost", now - levelStart_,
                game::Conversion::StringUnit(gold).c_str());
    std::fflush(stdout);
    levelStart_ = now;
    if (pages_) pages_->OnResult(level, won);
    if (won && ++levelsWon >= levelsToWin && levelsToWin > 0) quitNext_ = true;
}

void Autoplay::Update() {
    engine::World& w = world();
    if (quitNext_) {
        // The result page has advanced and saved the level in the frame it opened.
        w.Quit();
        return;
    }
    if (hand_.SendNext(w)) return;
    think_ -= w.time().unscaledDeltaTime;
    if (think_ > 0) return;
    if (TryDismiss() || FollowGuide() || (pages_ && pages_->Act(hand_))) {
        think_ = kThinkSeconds;
        return;
    }
    if (w.time().timeScale == 0 || VisibleMainPage() == nullptr) return;
    // The first level counts from the battle screen, not from the loading.
    if (levelStart_ < 0) levelStart_ = w.time().time;
    think_ = kThinkSeconds;
    if (PlatformMgr::Existing() == nullptr) return;
    if (PlatformMgr::Existing()->RunningMerges() > 0) return;
    // Towers in battle first, then merges for stronger ones, then more towers.
    (void)(TryBoss() || TrySkill() || TryPlace(false) || TryMerge() || TryBuy() || TryPlace(true) ||
           TrySell());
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
            hand_.Tap(main && main->levelTxt ? CentreOf(*main->levelTxt)
                                             : engine::Vec2{hole.x - 40, hole.y - 40});
            return true;
        }
        hand_.Tap(hole.Center());
        return true;
    }
    if (guide->inMergeGuide || guide->inBattleGuide) {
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
    if (boss == nullptr || !boss->gameObject().activeInHierarchy()) return false;
    hand_.Tap(CentreOf(*boss));
    return true;
}

bool Autoplay::TrySkill() {
    game::MainPage* main = VisibleMainPage();
    if (main == nullptr || main->skillBtn == nullptr || main->skillEffect == nullptr) return false;
    if (!main->skillBtn->gameObject().activeInHierarchy() || !main->skillEffect->activeInHierarchy())
        return false;
    hand_.Tap(CentreOf(*main->skillBtn));
    return true;
}

bool Autoplay::TryBuy() {
    game::MainPage* main = VisibleMainPage();
    const PlatformMgr* board = PlatformMgr::Existing();
    const game::DataManager* data = game::DataManager::Instance(world());
    const game::CurrencyDataManage* currencies = game::CurrencyDataManage::Instance(world());
    if (!main || !main->buyBtn || !board || !data || !currencies) return false;
    if (!main->buyBtn->gameObject().activeInHierarchy()) return false;
    if (currencies->GetCount(game::CurrencyType::Coin) < static_cast<float>(data->GetBuyTowerGold()))
        return false;
    bool room = false;
    for (const Platform* p : board->platformsIlde)
        room = room || (Usable(p) && p->State() == PlatformState::Empty);
    if (!room) return false;
    hand_.Tap(CentreOf(*main->buyBtn));
    return true;
}

bool Autoplay::TryMerge() {
    const PlatformMgr* board = PlatformMgr::Existing();
    const std::vector<Platform*>& all = board->allPlatforms;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Tower* a = TowerOn(all[i]);
        if (a == nullptr) continue;
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const Tower* b = TowerOn(all[j]);
            if (b == nullptr || b->tType != a->tType || b->Level() != a->Level()) continue;
            // The merged tower stays where it lands: on the battle platform when one of them is.
            Platform* from = all[i]->inBattle && !all[j]->inBattle ? all[j] : all[i];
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
    if (trash == nullptr) return false;
    Platform* weakest = nullptr;
    for (Platform* p : board->platformsIlde) {
        if (p->State() == PlatformState::Empty) return false;  // room left
        const Tower* t = TowerOn(p);
        if (t && (!weakest || t->Level() < weakest->RelativeTower()->Level())) weakest = p;
    }
    if (weakest == nullptr) return false;
    hand_.Drag(TowerPoint(world(), *weakest),
               ScreenPoint(world(), trash->transform().position() + engine::Vec3{0, 0.4f, 0}));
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
                                                       {"TimeItemPop", "Content/CloseBtn"},
                                                       {"ScorePop", "Content/CloseBtn"}};
    for (const auto& [page, path] : kButtons) {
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
        if (t && (!strongest || t->Level() > strongest->RelativeTower()->Level())) strongest = p;
    }
    if (strongest == nullptr) return false;
    Platform* weakest = nullptr;
    for (Platform* p : board->platformsBattle) {
        if (!Usable(p) || p->State() == PlatformState::Locked) continue;
        if (p->State() == PlatformState::Empty) {
            hand_.Drag(TowerPoint(world(), *strongest), CellPoint(world(), *p));
            return true;
        }
        const Tower* t = TowerOn(p);
        if (t && (!weakest || t->Level() < weakest->RelativeTower()->Level())) weakest = p;
    }
    // Swap a stronger bench tower with the weakest one in battle.
    if (swap && weakest && weakest->RelativeTower()->Level() < strongest->RelativeTower()->Level()) {
        hand_.Drag(TowerPoint(world(), *strongest), CellPoint(world(), *weakest));
        return true;
    }
    return false;
}

}  // namespace app

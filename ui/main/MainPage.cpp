/*
 * Runs the main battle page: its buttons, gold and skill displays, boosts, page navigation and the
 * tutorial hints. DOInit sets labels, binds the buttons and builds the level bar, while Refresh
 * redraws the page from the data managers and ends with the hints and the red point. Between
 * refreshes, OnEnable has the gold and skill data call back into the page when they change. Clicks
 * change the managers and then redraw the part they touched. TeachInfo reads the saved tutorial
 * step, shows at most one hint and may move the step on. Managers and page templates may be
 * absent, so they are tested before use.
 */
#include "ui/main/MainPage.h"

#include <string>

#include "battle/board/PlatformMgr.h"
#include "battle/effects/EffectsManager.h"
#include "battle/effects/ImageManager.h"
#include "battle/flow/BattleScene.h"
#include "battle/flow/FightingManager.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Conversion.h"
#include "foundation/Language.h"
#include "foundation/TimeManager.h"
#include "foundation/config/ConfigRecords.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/boosts/TimeItemAttr.h"
#include "progression/boosts/TimeItemManage.h"
#include "progression/cards/SkillDataManage.h"
#include "progression/cards/ToolCardDataManage.h"
#include "progression/cards/TowerDataManage.h"
#include "progression/items/CurrencyAttr.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/items/DataManager.h"
#include "progression/items/PlayerDataManage.h"
#include "progression/levels/CheckPointDataManager.h"
#include "progression/store/StoreDataManage.h"
#include "progression/tasks/AchievementDataManage.h"
#include "progression/tasks/DailyTaskManage.h"
#include "progression/technology/TechnologyDataManage.h"
#include "ui/core/UIDefine.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"
#include "ui/guide/LevelToolLesson.h"
#include "ui/main/LevelBarControl.h"
#include "ui/main/MainPageHooks.h"

namespace game {

namespace {

void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void SetLabel(UIText* label, std::string_view key) {
    if (label) label->SetTransText(std::string(key));
}

// Falls back to 1, so without a checkpoint manager the page behaves as on the first level.
int CurLevel() {
    const CheckPointDataManager* cp = CheckPointDataManager::Instance();
    return cp ? cp->CurLevel : 1;
}

int PassLevel() {
    const CheckPointDataManager* cp = CheckPointDataManager::Instance();
    return cp ? cp->PassLevel : 1;
}

// Asked before a page is opened or its button enabled, so a page without a template is not
// requested from the UI manager.
bool PageTemplateExists(engine::World& world, std::string_view name) {
    return world.resources().Exists(std::string(UIPageURL) + std::string(name));
}

void ContinueBattle(engine::World& world) {
    ui_hooks::ContinueGame(world);
}

}  // namespace

// The hooks live in the world, so each world has its own set and callers share it by reference.
MainPageHooks& MainPageHooks::Of(engine::World& world) {
    return world.Slot<MainPageHooks>();
}

void MainPage::DOInit() {
    isMainPage = true;
    SetLabel(towerBtnTxt, "Tower");
    SetLabel(shopBtnTxt, "SHOP");
    SetLabel(skillBtnTxt, "SKILL");
    SetLabel(technologyBtnTxt, "Technology");
    SetLabel(autoMergeTimeBtnTxt, "AutoMerge");
    SetLabel(mapBtnTxt, "Map");
    SetLabel(optionBtnTxt, "Option");
    BindButtons();
    if (levelBarControl) levelBarControl->Init();
    if (const TimeItemManage* boosts = TimeItemManage::Instance(world())) {
        // An auto-merge boost may still have time left when the page is created. The board is then
        // started again for the remaining whole seconds (12.7 becomes 12) and reports the
        // countdown to the label.
        const float left = boosts->AutoMergeSecondsLeft();
        if (left > 0)
            if (PlatformMgr* board = PlatformMgr::Existing())
                board->AutoMerge(static_cast<int>(left), [this](float s) { RefreshAutoMerger(s); });
    }
    // These hints start hidden; TeachInfo decides later which one to show.
    SetActive(towerBtn, false);
    SetActive(teachBuyBtn, false);
    SetActive(boxBtn, false);
}

void MainPage::BindButtons() {
    // Listeners add up, so binding twice would run each click handler twice: one press would buy
    // two towers.
    if (buttonsBound_) return;
    buttonsBound_ = true;
    const auto bind = [](engine::Button* button, std::function<void()> fn) {
        // Buttons missing from the page are skipped, so a layout may leave some out.
        if (button) button->onClick.AddListener(std::move(fn));
    };
    bind(buyBtn, [this] { BuyTowerClick(); });
    bind(autoMergeBtn, [this] { AutoMergeClick(); });
    bind(skillBtn, [this] { SkillClick(); });
    bind(doubleDamageBtn, [this] { DoubleDamageClick(); });
    bind(doubleRewardBtn, [this] { DoubleRewardClick(); });
    bind(storeBtn, [this] { StoreClick(); });
    bind(turretBtn, [this] { TowerClick(); });
    bind(technologyBtn, [this] { TechnolgyClick(); });
    bind(mapBtn, [this] { MapClick(); });
    bind(optionBtn, [this] { OptionClick(); });
    bind(giftBagBtn, [this] { GiftBagClick(); });
    bind(activityBtn, [this] { OnClickActivity(); });
    // The two daily buttons are kept as plain objects, so their Button component is looked up
    // here; if there is none, nothing is bound.
    if (dailyTaskBtn) bind(dailyTaskBtn->GetComponent<engine::Button>(), [this] { DailyTaskClick(); });
    if (dailyAwardBtn) bind(dailyAwardBtn->GetComponent<engine::Button>(), [this] { DailyAwardClick(); });
    if (levelBarControl && levelBarControl->bossBtn)
        levelBarControl->bossBtn->onClick.AddListener([bar = levelBarControl] { bar->ClickBoss(); });
}

// Lets changes of gold and skill power redraw the page without a full Refresh. OnDisable removes
// the same object and method pairs; a callback added or dropped in one place must be changed in
// the other, or it would stay registered or pile up each time the page is enabled.
void MainPage::OnEnable() {
    if (CurrencyDataManage* currencies = CurrencyDataManage::Instance(world()))
        if (CurrencyAttr* gold = currencies->GetData(CurrencyType::Coin))
            gold->RegisterRefresh(Callback::Of(this, &MainPage::RefreshGold));
    if (SkillDataManage* skills = SkillDataManage::Instance(world()))
        skills->RegsiterRefresh(Callback::Of(this, &MainPage::SkillRefresh));
}

void MainPage::OnDisable() {
    if (CurrencyDataManage* currencies = CurrencyDataManage::Instance(world()))
        if (CurrencyAttr* gold = currencies->GetData(CurrencyType::Coin))
            gold->RemoveRefresh(Callback::Of(this, &MainPage::RefreshGold));
    if (SkillDataManage* skills = SkillDataManage::Instance(world()))
        skills->RemoveRefresh(Callback::Of(this, &MainPage::SkillRefresh));
}

// The auto-merge label starts at zero on each showing; a running auto-merge writes the real time
// over it with its next report.
void MainPage::Show() {
    BaseUIForm::Show();
    if (autoMergeTimeTxt) autoMergeTimeTxt->SetText("00:00:00");
    ContinueBattle(world());
    // The monthly card pays its day on the first showing of each day.
    if (StoreDataManage* store = StoreDataManage::Instance(world())) store->GetMonthlyCardReward();
}

// The order matters. The bar has to hold its new items before BossRefresh searches them, and the
// store and auto-merge buttons are switched on before TeachInfo, which hides them again during the
// first tutorial steps.
void MainPage::Refresh() {
    if (levelBarControl) {
        levelBarControl->Refresh();
        levelBarControl->BossRefresh();
    }
    SkillRefresh();
    if (levelTxt) levelTxt->SetText(std::to_string(CurLevel()));
    ContinueBattle(world());
    if (lvTxt) {
        const TowerDataManage* towers = TowerDataManage::Instance(world());
        lvTxt->SetText("LV." + std::to_string(towers ? towers->GetTowerLevel() : 1));
    }
    if (skillImg) {
        const SkillDataManage* skills = SkillDataManage::Instance(world());
        const ImageManager* images = ImageManager::Instance(world());
        if (skills && skills->CurSkillAttr && images) {
            const std::string& sprite = images->GetSprite(skills->CurSkillAttr->GetIcon());
            // An empty sprite name means no picture was found, so the current one is kept.
            if (!sprite.empty()) skillImg->sprite = sprite;
        }
    }
    RefreshGold();
    ShowOfflineReward();
    SetActive(storeBtn ? &storeBtn->gameObject() : nullptr, true);
    SetActive(autoMergeBtn ? &autoMergeBtn->gameObject() : nullptr, true);
    RefreshNavigation();
    RefreshBoostButtons();
    TeachInfo();
    RefreshRedPoint();
}

// A light update for the boost countdowns, without touching the lessons or the level bar.
void MainPage::TimeRefresh() {
    RefreshBoostButtons();
}

int MainPage::TowerPrice() const {
    const DataManager* data = DataManager::Instance(world());
    return data ? data->GetBuyTowerGold() : 0;
}

// Gold below the price is drawn red. Equal amounts stay white, matching BuyTowerClick, which
// accepts gold >= price. It runs on gold changes as well as from Refresh, so the price label is
// renewed with it.
void MainPage::RefreshGold() {
    const CurrencyDataManage* currencies = CurrencyDataManage::Instance(world());
    const float gold = currencies ? currencies->GetCount(CurrencyType::Coin) : 0;
    const int price = TowerPrice();
    if (goldTxt) {
        goldTxt->SetText(Conversion::StringUnit(gold));
        goldTxt->color =
            gold < static_cast<float>(price) ? engine::Color{1, 0.25f, 0.25f, 1} : engine::Color::White();
    }
    if (buyBtnTxt) buyBtnTxt->SetText(std::to_string(price));
}

void MainPage::SkillRefresh() {
    const SkillDataManage* skills = SkillDataManage::Instance(world());
    const SkillAttr* skill = skills ? skills->CurSkillAttr : nullptr;
    // The skill needs its config and a current level of at least limitedLevel. Because `unlocked`
    // implies that `skill` is not null, the uses of `skill` after it need no test of their own.
    const bool unlocked = skill && skill->cfg && CurLevel() >= skill->cfg->limitedLevel;
    if (skillBtn) skillBtn->gameObject().SetActive(unlocked);
    if (skillBar) {
        const int need = skill ? skill->TargetPower() : 0;
        // 30 points of 120 fill a quarter of the bar. The casts avoid integer division, which
        // would give 0 until the bar is full, and need > 0 avoids dividing by zero.
        skillBar->SetFillAmount(
            unlocked && need > 0 ? static_cast<float>(skill->PowerPoint) / static_cast<float>(need) : 0.0f);
    }
    SetActive(skillEffect, unlocked && skill->IsCanRelese());
}

// Opens the pop-up over the page while the fighting manager holds an offline amount other than 0.
// The amount is not cleared here, so a later Refresh asks for the pop-up again until it has been
// reset elsewhere.
void MainPage::ShowOfflineReward() {
    const FightingManager* flow = FightingManager::FindInstance(world());
    const int gold = flow ? flow->offlineGlodNum : 0;
    if (gold == 0 || !PageTemplateExists(world(), "OfflineRewardPop")) return;
    if (UIManager* manager = UIManager::Instance(world())) manager->ShowPageByName("OfflineRewardPop");
}

// Enough gold leads to a purchase. Too little offers the reward boost, unless that boost is
// already running, in which case only a log line is written. In each case TeachInfo runs last to
// bring the hints in line with the tutorial step.
void MainPage::BuyTowerClick() {
    engine::World& w = world();
    const CurrencyDataManage* currencies = CurrencyDataManage::Instance(world());
    const float gold = currencies ? currencies->GetCount(CurrencyType::Coin) : 0;
    const int price = TowerPrice();
    if (gold >= static_cast<float>(price)) {
        PlatformMgr* board = PlatformMgr::Existing();
        // The tutorial moves only after the board has accepted the purchase, and only on level 1:
        // the first buy leads to the second, the second to the merge lesson. A refused purchase
        // leaves the step as it was.
        if (board && board->BuyTowerWithGold()) {
            DataManager* data = DataManager::Instance(world());
            if (data && CurLevel() == 1) {
                if (data->CurStep == TeachStep::FirstBuy) {
                    data->SetTeach(TeachStep::SceondBuy);
                } else if (data->CurStep == TeachStep::SceondBuy) {
                    SetActive(teachBuyBtn, false);
                    data->SetTeach(TeachStep::DoMerge);
                    board->DoMergeGuide();
                    ContinueBattle(w);
                }
            }
        }
    } else if (const PlayerDataManage* player = PlayerDataManage::Instance(world());
               !player || !player->IsDoubleReward()) {
        // A registered hook takes precedence; the page named "TimeItemPop" is the fallback when no
        // hook is set.
        if (MainPageHooks& h = MainPageHooks::Of(w); h.showTimeItemPop)
            h.showTimeItemPop(TimeItemType::Reward);
        else if (PageTemplateExists(w, "TimeItemPop"))
            if (UIManager* manager = UIManager::Instance(world())) manager->ShowPageByName("TimeItemPop");
    } else {
        platform::LogInfo("处于双倍收益状态，不可购买！");
    }
    TeachInfo();
}

void MainPage::AutoMergeClick() {
    DataManager* data = DataManager::Instance(world());
    // Pressing the button is what this lesson asks for, so it ends here, even if the video is not
    // watched to the end afterwards.
    if (data && data->gameFailedTeach == GameFailedTeach::Merge) {
        SetActive(autoMergeTeachBtn, false);
        data->SetGameFailedTeach(GameFailedTeach::Finish);
    }
    platform::LogInfo("ClickAuto");
    TimeItemManage* boosts = TimeItemManage::Instance(world());
    if (boosts == nullptr) return;
    // The answer may come when the page is already gone. The callbacks therefore keep the object
    // id and look the page up again instead of holding `this`.
    const engine::ObjectId self = gameObject().id();
    engine::World* w = &world();
    boosts->WatchForAutoMerge([w, self](bool watched) {
        engine::GameObject* go = w->Find(self);
        MainPage* page = go ? go->GetComponent<MainPage>() : nullptr;
        if (!watched) {
            platform::LogInfo("clickFalse");
            if (UIManager* manager = UIManager::Instance(*w)) manager->ShowMessage("WATCH_FAILED");
            return;
        }
        const TimeItemManage* b = TimeItemManage::Instance();
        // Read inside the callback, so it is the time left once the video is over, not the time at
        // the click.
        const int seconds = b ? static_cast<int>(b->AutoMergeSecondsLeft()) : 0;
        // The merging starts even if the page no longer exists; only the label and the refresh
        // depend on finding it.
        if (PlatformMgr* board = PlatformMgr::Existing())
            board->AutoMerge(seconds, [w, self](float s) {
                engine::GameObject* g = w->Find(self);
                if (MainPage* p = g ? g->GetComponent<MainPage>() : nullptr) p->RefreshAutoMerger(s);
            });
        if (page) page->Refresh();
    });
}

void MainPage::RefreshAutoMerger(float second) {
    if (autoMergeTimeTxt)
        autoMergeTimeTxt->SetText(TimeManager::SecondToTime(static_cast<double>(second), true));
}

// A skill that is not ready ignores the press. SkillRefresh comes after the release, so the bar
// and the ready effect show the state after the power was spent.
void MainPage::SkillClick() {
    SkillDataManage* skills = SkillDataManage::Instance(world());
    if (skills == nullptr || skills->CurSkillAttr == nullptr || !skills->CurSkillAttr->IsCanRelese()) return;
    if (const DataManager* data = DataManager::Instance(world()); data && data->CurStep == TeachStep::Skill)
        SetActive(skillTeachBtn, false);
    SkillDoRealese();
    SkillRefresh();
}

void MainPage::SkillDoRealese() {
    SkillDataManage* skills = SkillDataManage::Instance(world());
    // ReleaseSkill decides whether the skill goes off; if it refuses, there is no damage, effect
    // or sound. Damage is dealt before the effect is chosen and does not depend on the effects
    // manager.
    if (skills == nullptr || !skills->ReleaseSkill()) return;
    if (BattleScene* battle = BattleScene::Instance(world())) battle->DoSkillHurt(skills->SkillHurtValue());
    const SkillType type = skills->CurSkillType;
    switch (type) {
        case SkillType::Fire:
            if (EffectsManager* effects = EffectsManager::Instance(world())) effects->ShowFireSkillEffect();
            PlaySound("Skill_Fire");
            break;
        case SkillType::Lighting:
            if (EffectsManager* effects = EffectsManager::Instance(world()))
                effects->ShowThunderSkillEffect();
            PlaySound("Skill_Lighting");
            break;
        case SkillType::Freeze:
            if (freezeEffect) {
                // Switching on an object that is still active from the last freeze would change
                // nothing; going off first makes it start afresh.
                freezeEffect->SetActive(false);
                freezeEffect->SetActive(true);
            }
            PlaySound("Skill_Cold");
            break;
    }
}

void MainPage::PlaySound(std::string_view clip) {
    ui_hooks::PlayUiSound(world(), clip);
}

// For pages that replace the main page. It hides only after the other page has really opened, so a
// failed opening does not leave the player without a page. Pop-ups such as the options do not use
// this and leave the main page showing beneath them.
void MainPage::OpenFullPage(std::string_view name) {
    if (!PageTemplateExists(world(), name)) return;
    UIManager* manager = UIManager::Instance(world());
    if (manager == nullptr) return;
    if (manager->ShowPageByName(name)) Hide();
}

void MainPage::MapClick() {
    OpenFullPage("MapPage");
}
void MainPage::TechnolgyClick() {
    OpenFullPage("TechnologyPage");
}
void MainPage::DailyTaskClick() {
    OpenFullPage("DailyTaskPage");
}
void MainPage::GiftBagClick() {
    OpenFullPage("GiftBagPage");
}
void MainPage::StoreClick() {
    OpenFullPage("StorePage");
}

void MainPage::TowerClick() {
    OpenFullPage("TurretPage");
}

void MainPage::DailyAwardClick() {
    if (!PageTemplateExists(world(), "DailyAwardPop")) return;
    if (UIManager* manager = UIManager::Instance(world())) manager->ShowPageByName("DailyAwardPop");
}

void MainPage::OptionClick() {
    PlaySound("Click_2");
    if (!PageTemplateExists(world(), "OptionPop")) return;
    if (UIManager* manager = UIManager::Instance(world())) manager->ShowPageByName("OptionPop");
}

// Unlike the other navigation buttons, this one answers without a page too: the player gets a
// message instead of a dead button.
void MainPage::OnClickActivity() {
    if (PageTemplateExists(world(), "ActivityPage")) {
        OpenFullPage("ActivityPage");
        return;
    }
    if (UIManager* manager = UIManager::Instance(world())) manager->ShowMessage("ActivityNotOpen");
}

void MainPage::DoubleDamageClick() {
    OfferBoost(TimeItemType::Damage);
}

void MainPage::DoubleRewardClick() {
    OfferBoost(TimeItemType::Reward);
}

void MainPage::OfferBoost(TimeItemType type) {
    // The boost pop-up explains the boost and counts the day's videos; without it, one video.
    if (MainPageHooks& h = MainPageHooks::Of(world()); h.showTimeItemPop) {
        h.showTimeItemPop(type);
        return;
    }
    if (TimeItemManage* boosts = TimeItemManage::Instance(world()))
        boosts->WatchForButton(type, [this, self = gameObject().id(), w = &world()](bool watched) {
            // A video that was not finished gives the message and no redraw. The UI manager is
            // reached through the world pointer, so this branch does not touch the page.
            if (!watched) {
                if (UIManager* manager = UIManager::Instance(*w)) manager->ShowMessage("WATCH_FAILED");
                return;
            }
            // The lookup by id comes before any use of the page itself, which may have been
            // destroyed during the video.
            if (w->Find(self)) RefreshBoostButtons();
        });
}

// An idle boost gets an empty label, as does a missing boost manager; a running one shows its
// remaining time.
void MainPage::RefreshBoostButtons() {
    const TimeItemManage* boosts = TimeItemManage::Instance(world());
    // The countdown of a running boost; the icon alone says what an idle one offers.
    const auto show = [boosts](engine::Text* label, TimeItemType type) {
        if (label == nullptr) return;
        const TimeItemAttr* attr = boosts ? boosts->GetData(type) : nullptr;
        label->SetText(attr && attr->GetCoolTime() > 0 ? attr->GetCoolTimeStr() : std::string());
    };
    show(doubleDamageTxt, TimeItemType::Damage);
    show(doubleRewardTxt, TimeItemType::Reward);
}

// Pairs each button with the page its click handler opens. A changed page name has to be changed
// in both places, or a button would be enabled for one page and open another.
void MainPage::RefreshNavigation() {
    // Buttons of pages the game does not have yet are shown, but cannot be pressed.
    const struct {
        engine::Button* button;
        std::string_view page;
    } nav[] = {{storeBtn, "StorePage"},      {turretBtn, "TurretPage"}, {technologyBtn, "TechnologyPage"},
               {mapBtn, "MapPage"},          {optionBtn, "OptionPop"},  {giftBagBtn, "GiftBagPage"},
               {activityBtn, "ActivityPage"}};
    for (const auto& n : nav) {
        if (n.button == nullptr) continue;
        // The activity button always answers (with "not open" until there is an activity page).
        n.button->SetInteractable(n.button == activityBtn || PageTemplateExists(world(), n.page));
    }
    const auto navObject = [this](engine::GameObject* go, std::string_view page) {
        if (go == nullptr) return;
        if (auto* button = go->GetComponent<engine::Button>())
            button->SetInteractable(PageTemplateExists(world(), page));
    };
    navObject(dailyTaskBtn, "DailyTaskPage");
    navObject(dailyAwardBtn, "DailyAwardPop");
}

// The point lights up if at least one source has something waiting: a new technology, a new skill,
// or a reward. Rewards are checked last, and only when nothing else has lit the point.
void MainPage::RefreshRedPoint() {
    if (towerBtnRedPoint == nullptr) return;
    bool due = false;
    if (const TechnologyDataManage* tech = TechnologyDataManage::Instance(world()))
        due = due || tech->GetUnlockNewTechnology();
    if (const SkillDataManage* skills = SkillDataManage::Instance(world()))
        due = due || skills->GetUnLockNewSkill();
    // Task and achievement rewards wait behind the same button once the early game is over.
    if (!due && CurLevel() > kTaskRedPointLevel) {
        const DailyTaskManage* tasks = DailyTaskManage::Instance(world());
        const AchievementDataManage* achievements = AchievementDataManage::Instance(world());
        due = (tasks && tasks->CheckReward()) || (achievements && achievements->CheckReward());
    }
    towerBtnRedPoint->SetActive(due);
}

// Hides the hints first and then goes through the lessons in order of priority, returning at the
// first that applies; this is what keeps two hints from showing together. Some steps move the
// saved step on and fall through, so one call can pass several finished lessons. The code below
// therefore reads data->CurStep again instead of using the copy in `step`.
void MainPage::TeachInfo() {
    for (engine::GameObject* hint :
         {teachBuyBtn, towerBtn, boxBtn, levelUpBtn, doubleAttackTeachBtn, skillTeachBtn, autoMergeTeachBtn,
          mergeTeachObj, battleTeachObj, tecnologyTeachObj})
        SetActive(hint, false);
    DataManager* data = DataManager::Instance(world());
    if (data == nullptr) return;
    // With both the main tutorial and the technology lesson finished, nothing below is checked,
    // including the lessons after a lost battle.
    if (data->CurStep == TeachStep::Teach_End && data->technolgyTeach == TeachnolgyTeach::Finish) return;
    // Compares steps by their number, so the order of the TeachStep values matters: steps up to
    // and including DoMove keep the store and auto-merge buttons hidden. Refresh has just switched
    // them on.
    if (static_cast<int>(data->CurStep) <= static_cast<int>(TeachStep::DoMove)) {
        SetActive(storeBtn ? &storeBtn->gameObject() : nullptr, false);
        SetActive(autoMergeBtn ? &autoMergeBtn->gameObject() : nullptr, false);
    }
    const int level = CurLevel();
    const TeachStep step = data->CurStep;
    // The first three lessons belong to level 1: buying, then merging, then moving a tower into
    // battle. For the last two the board shows a guide of its own next to the page's hint.
    if (level == 1 && (step == TeachStep::FirstBuy || step == TeachStep::SceondBuy)) {
        SetActive(teachBuyBtn, true);
        return;
    }
    if (level == 1 && step == TeachStep::DoMerge) {
        SetActive(mergeTeachObj, true);
        if (PlatformMgr* board = PlatformMgr::Existing()) board->DoMergeGuide();
        return;
    }
    if (level == 1 && step == TeachStep::DoMove) {
        SetActive(battleTeachObj, true);
        if (PlatformMgr* board = PlatformMgr::Existing()) board->DoBattleGuide();
        return;
    }
    // A player who got past level 1 without finishing the first lessons skips the rest of them.
    // The hint for the new step appears with the next call, since this one returns.
    if (level > 1 && static_cast<int>(step) < static_cast<int>(TeachStep::TowerUp)) {
        data->SetTeach(TeachStep::TowerUp);
        return;
    }
    // The level tool's lesson stands beside the steps: it shows whenever the tool can go up.
    if (LevelToolLesson::Due(world())) {
        SetActive(levelUpBtn, true);
        return;
    }
    if (data->CurStep == TeachStep::TowerUp) {
        const TowerDataManage* towers = TowerDataManage::Instance(world());
        // An upgrade already made counts as the lesson done. If there is none and the lesson
        // cannot be given now either, the step stays at TowerUp and the later checks still get
        // their turn.
        if (towers && towers->HasUpgrade()) {
            data->SetTeach(TeachStep::OpenBox);
        } else if (towers && towers->CheckCanTeachTower()) {
            SetActive(towerBtn, true);
            return;
        }
    }
    if (data->CurStep == TeachStep::OpenBox) {
        // The store's box lesson belongs to the store pages; without them it is skipped.
        if (!PageTemplateExists(world(), "StorePage"))
            data->SetTeach(TeachStep::LevelCard);
        else {
            SetActive(boxBtn, true);
            return;
        }
    }
    if (data->CurStep == TeachStep::LevelCard) {
        const ToolCardDataManage* tools = ToolCardDataManage::Instance(world());
        // 0 shows the hint and 1 moves on to the skill lesson; other results leave the step as it
        // is. A missing manager counts as 1, so it cannot hold up the tutorial.
        const int check = tools ? tools->CheckTeach() : 1;
        if (check == 0) {
            SetActive(levelUpBtn, true);
            return;
        }
        if (check == 1) data->SetTeach(TeachStep::Skill);
    }
    if (data->CurStep == TeachStep::Skill) {
        SkillDataManage* skills = SkillDataManage::Instance(world());
        // Given only for a skill that has not been released yet and is newly unlocked. If that
        // does not hold, the step stays at Skill and the lessons below are tried.
        if (skills && skills->CurSkillAttr && skills->CurSkillAttr->CurReleaseNum() == 0 &&
            skills->CheckSkillFirstUnlock()) {
            skills->SetTeachSkill();
            SkillRefresh();
            SetActive(skillTeachBtn, true);
            return;
        }
    }
    // These two lessons follow gameFailedTeach, which is kept apart from the main step, so they
    // can appear while a main step is still waiting for its condition.
    if (data->gameFailedTeach == GameFailedTeach::DoubleAttack) {
        SetActive(doubleAttackTeachBtn, true);
        return;
    }
    if (data->gameFailedTeach == GameFailedTeach::Merge) {
        SetActive(autoMergeTeachBtn, true);
        return;
    }
    // Up to level 50, or once the score key is stored, the technology lesson is the last
    // candidate. Level 60 with the key still 0 goes past this block to the score step instead.
    if (level <= 50 || world().store().GetInt(kTeachScoreKey, 0) != 0) {
        if (data->technolgyTeach == TeachnolgyTeach::Finish ||
            PassLevel() < UIDefine::Technology_Unlock_Level)
            return;
        const TechnologyDataManage* tech = TechnologyDataManage::Instance(world());
        // Below the unlock level the method has already returned and the lesson stays pending.
        // From that level on, it is either shown or, if it cannot be given, marked finished so
        // that it is not tried again.
        if (tech && tech->CheckTeach())
            SetActive(tecnologyTeachObj, true);
        else
            data->SeTechnolgyTeach(TeachnolgyTeach::Finish);
        return;
    }
    SetActive(boxBtn, true);
    data->SetTeach(TeachStep::Score);
}

// The Back key asks for the exit page. It is ignored while the time scale is 0, so a paused game
// does not react to it here.
void MainPage::Update() {
    if (world().time().timeScale == 0) return;
    if (!world().input().GetKeyDown(engine::Key::Back)) return;
    if (!PageTemplateExists(world(), "ExitPage")) return;
    if (UIManager* manager = UIManager::Instance(world())) manager->ShowPageByName("ExitPage");
}

void MainPage::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    // Set after LoadBase, so this page counts as the main page whatever the base part has read.
    isMainPage = true;
    // The keys match the field names, so renaming a field's key here means changing the page data
    // too. The page's methods test most of these references for null before using them, which lets
    // a layout omit elements.
    reader.ComponentRef<engine::Text>("goldTxt", goldTxt);
    reader.ComponentRef<engine::Text>("lvTxt", lvTxt);
    reader.ComponentRef<UIText>("towerBtnTxt", towerBtnTxt);
    reader.ComponentRef<UIText>("shopBtnTxt", shopBtnTxt);
    reader.ComponentRef<UIText>("skillBtnTxt", skillBtnTxt);
    reader.ComponentRef<UIText>("optionBtnTxt", optionBtnTxt);
    reader.ComponentRef<UIText>("technologyBtnTxt", technologyBtnTxt);
    reader.ComponentRef<UIText>("mapBtnTxt", mapBtnTxt);
    reader.ComponentRef<engine::Text>("levelTxt", levelTxt);
    reader.ComponentRef<UIText>("autoMergeTimeBtnTxt", autoMergeTimeBtnTxt);
    reader.ComponentRef<engine::Text>("autoMergeTimeTxt", autoMergeTimeTxt);
    reader.ComponentRef<engine::Button>("buyBtn", buyBtn);
    reader.ComponentRef<engine::Text>("buyBtnTxt", buyBtnTxt);
    reader.ComponentRef<LevelBarControl>("levelBarControl", levelBarControl);
    reader.ObjectRef("dailyAwardBtn", dailyAwardBtn);
    reader.ObjectRef("dailyTaskBtn", dailyTaskBtn);
    reader.ObjectRef("towerBtnRedPoint", towerBtnRedPoint);
    reader.ComponentRef<engine::Image>("skillImg", skillImg);
    reader.ComponentRef<engine::Image>("skillBar", skillBar);
    reader.ObjectRef("skillEffect", skillEffect);
    reader.ComponentRef<engine::Image>("skillImg_bg", skillImg_bg);
    reader.ObjectRef("freezeEffect", freezeEffect);
    reader.ComponentRef<engine::Button>("skillBtn", skillBtn);
    reader.ComponentRef<engine::Button>("autoMergeBtn", autoMergeBtn);
    reader.ComponentRef<engine::Button>("doubleDamageBtn", doubleDamageBtn);
    reader.ComponentRef<engine::Button>("doubleRewardBtn", doubleRewardBtn);
    reader.ComponentRef<engine::Text>("doubleDamageTxt", doubleDamageTxt);
    reader.ComponentRef<engine::Text>("doubleRewardTxt", doubleRewardTxt);
    reader.ComponentRef<engine::Button>("storeBtn", storeBtn);
    reader.ComponentRef<engine::Button>("turretBtn", turretBtn);
    reader.ComponentRef<engine::Button>("technologyBtn", technologyBtn);
    reader.ComponentRef<engine::Button>("mapBtn", mapBtn);
    reader.ComponentRef<engine::Button>("optionBtn", optionBtn);
    reader.ComponentRef<engine::Button>("giftBagBtn", giftBagBtn);
    reader.ComponentRef<engine::Button>("activityBtn", activityBtn);
    reader.ObjectRef("teachBuyBtn", teachBuyBtn);
    reader.ObjectRef("towerBtn", towerBtn);
    reader.ObjectRef("boxBtn", boxBtn);
    reader.ObjectRef("levelUpBtn", levelUpBtn);
    reader.ObjectRef("doubleAttackTeachBtn", doubleAttackTeachBtn);
    reader.ObjectRef("skillTeachBtn", skillTeachBtn);
    reader.ObjectRef("autoMergeTeachBtn", autoMergeTeachBtn);
    reader.ObjectRef("mergeTeachObj", mergeTeachObj);
    reader.ObjectRef("battleTeachObj", battleTeachObj);
    reader.ObjectRef("tecnologyTeachObj", tecnologyTeachObj);
    reader.ObjectRef("scoreTeachObj", scoreTeachObj);
}

}  // namespace game

/*
 * Runs a page of tabs: it decides which tabs are unlocked, slides one out while the next slides
 * in, and keeps the currency texts and red points current. Show first settles the lock state of
 * the buttons, then hands over to OpenTab, which tab clicks enter as well. When OpenTab switches
 * tabs here it ends in Refresh, which updates just the sub-pages that are active. While a slide
 * runs, canClick is false and OpenTab refuses to work, until the slide completes or Show or
 * OnDisable ends it.
 */
#include "ui/cards/TurretPage.h"

#include <algorithm>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/HugeFloat.h"
#include "foundation/Language.h"
#include "platform/KeyValueStore.h"
#include "progression/cards/SkillDataManage.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/items/PlayerDataManage.h"
#include "progression/tasks/AchievementDataManage.h"
#include "progression/tasks/DailyTaskManage.h"
#include "progression/technology/TechnologyDataManage.h"
#include "ui/cards/SkillPage.h"
#include "ui/cards/TowerPage.h"
#include "ui/core/UIManager.h"
#include "ui/technology/TechnologyPage.h"

namespace game {

namespace {

// Moves sideways only and keeps y. An object without a RectTransform is moved by its local
// position instead.
void SetX(engine::GameObject* page, float x) {
    if (page == nullptr) return;
    if (auto* rt = page->GetComponent<engine::RectTransform>()) {
        rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
        return;
    }
    engine::Vec3 p = page->transform().localPosition();
    p.x = x;
    page->transform().SetLocalPosition(p);
}

std::string CountOf(float count) {
    return HugeFloat(count, 0).ToString();
}

}  // namespace

// Falls back to 1 without player data, which is under the thresholds of 50, 60 and 100, so nothing
// new unlocks then.
int TurretPage::PlayerLevel() const {
    const PlayerDataManage* player = PlayerDataManage::Instance(world());
    return player ? player->Level() : 1;
}

void TurretPage::DOInit() {
    for (std::size_t i = 0; i < tabButtons.size(); ++i)
        if (tabButtons[i]) tabButtons[i]->onClick.AddListener([this, i] { OpenTab(static_cast<int>(i)); });
    if (closeBtn) closeBtn->onClick.AddListener([this] { Close(); });
    if (towerPage) towerPage->DOInit();
    if (technologyPage) technologyPage->Init();
    if (skillPage) skillPage->DOInit();
    for (engine::GameObject* page : pages)
        if (page) page->SetActive(false);
}

void TurretPage::Show() {
    BaseUIForm::Show();
    UIManager* manager = Manager();
    int tab = manager ? manager->jumpToPageIndex : 0;
    // The requested tab is used once: clearing it lets the next ordinary opening start at tab 0. A
    // request other than 1, 2 or 3 also becomes 0.
    if (manager) manager->jumpToPageIndex = 0;
    if (tab != 1 && tab != 2 && tab != 3) tab = 0;
    if (technologyText) technologyText->SetFormat("UnTechnology", std::to_string(kTechnologyLevel));
    if (activityText) activityText->SetFormat("UnTechnology", std::to_string(kTechnologyLevel));
    if (skillText) skillText->SetFormat("UnSKILL", std::to_string(kSkillLevel));
    if (taskText) taskText->SetFormat("UnSKILL", std::to_string(kTaskLevel));
    // The buttons must be settled before TabUnlocked is asked, because it reads their interactable
    // state. Button numbers are one below tab numbers, so button 3 is tab 4 and shares the
    // threshold of button 0.
    RefreshLockButton(0, kTechnologyLevel);
    RefreshLockButton(3, kTechnologyLevel);
    RefreshLockButton(1, kSkillLevel);
    RefreshLockButton(2, kTaskLevel);
    if (!TabUnlocked(tab)) tab = 0;
    if (towerPage) towerPage->OnPageShown();
    // Opening is instant; only a change of tab slides.
    slideIn_.Kill();
    slideOut_.Kill();
    canClick = true;
    for (engine::GameObject* page : pages)
        if (page) page->SetActive(false);
    // With nowIndex already equal to the tab, OpenTab finds no change and places the page at the
    // centre without a slide.
    nowIndex = tab;
    OpenTab(tab);
}

bool TurretPage::RefreshLockButton(int index, int threshold) {
    if (index < 0 || index >= static_cast<int>(buttons.size()) ||
        buttons[static_cast<std::size_t>(index)] == nullptr)
        return false;
    platform::KeyValueStore& store = world().store();
    const std::string key = std::string(kButtonUnlockKey) + std::to_string(index);
    bool unlocked = store.GetInt(key, 0) == 1;
    if (!unlocked) {
        // The level must be above the threshold: with 50, level 50 stays locked and level 51
        // unlocks. Once 1 is stored the level is no longer asked, so the button stays unlocked.
        unlocked = threshold < PlayerLevel();
        store.SetInt(key, unlocked ? 1 : 0);
    }
    engine::Transform& t = buttons[static_cast<std::size_t>(index)]->transform();
    for (const char* name : {"icon", "Text"})
        if (engine::Transform* c = t.Find(name)) c->gameObject().SetActive(unlocked);
    if (engine::Transform* lock = t.Find("lock")) lock->gameObject().SetActive(!unlocked);
    if (auto* button = buttons[static_cast<std::size_t>(index)]->GetComponent<engine::Button>())
        button->SetInteractable(unlocked);
    return unlocked;
}

bool TurretPage::TabUnlocked(int index) const {
    if (index == 0) return true;
    // Tab 0 has no lock button, so tab 1 uses buttons[0] and tab 4 uses buttons[3]. A missing
    // entry means locked, while an entry without a Button component counts as unlocked. A negative
    // index wraps to a huge one and is refused too.
    const std::size_t b = static_cast<std::size_t>(index - 1);
    if (b >= buttons.size() || buttons[b] == nullptr) return false;
    const auto* button = buttons[b]->GetComponent<engine::Button>();
    return button == nullptr || button->interactable();
}

void TurretPage::ShowTabAt(int index, float x) {
    if (index < 0 || index >= static_cast<int>(pages.size())) return;
    engine::GameObject* page = pages[static_cast<std::size_t>(index)];
    if (page == nullptr) return;
    SetX(page, x);
    page->SetActive(true);
}

void TurretPage::OpenTab(int index) {
    if (!canClick || index < 0 || index >= static_cast<int>(pages.size())) return;
    if (!TabUnlocked(index)) return;
    // The tasks and events tabs are pages of their own: they open over this one.
    if (const char* own = index == 3 ? "DailyTaskPage" : index == 4 ? "ActivityPage" : nullptr) {
        if (UIManager* manager = UIManager::Instance(world()); manager && manager->HasPageTemplate(own)) {
            manager->ShowPageByName(own);
            return;
        }
    }
    // Reached only when the tab is shown here; opening a separate page above leaves nowIndex and
    // the lights as they were.
    oldIndex = nowIndex;
    nowIndex = index;
    for (std::size_t i = 0; i < btnLight.size(); ++i)
        if (btnLight[i]) btnLight[i]->SetActive(static_cast<int>(i) == index);
    if (index == 1)
        if (TechnologyDataManage* tech = TechnologyDataManage::Instance(world()))
            tech->SetUnlockNewTechnology();
    if (index == 2)
        if (SkillDataManage* skills = SkillDataManage::Instance(world())) skills->SetUnLockNewSkill();
    engine::GameObject* newPage = pages[static_cast<std::size_t>(index)];
    engine::GameObject* oldPage = oldIndex >= 0 && oldIndex < static_cast<int>(pages.size())
                                      ? pages[static_cast<std::size_t>(oldIndex)]
                                      : nullptr;
    // A slide needs a different page that is still active; otherwise the new one is placed at once
    // and canClick stays true.
    const bool changed = oldIndex != index && oldPage && oldPage->activeSelf();
    if (!changed) {
        ShowTabAt(index, centerPosition);
    } else {
        // Going from tab 0 to tab 2 with the default positions, the new page starts at 720 and
        // moves to 0 while the old one leaves for -720. From 2 back to 0 the sides swap.
        const bool toHigher = index > oldIndex;
        ShowTabAt(index, toHigher ? rightPosition : leftPosition);
        canClick = false;
        engine::TweenManager& tweens = world().tweens();
        slideIn_ = tweens
                       .DOLocalMove(newPage->transform(),
                                    {centerPosition, newPage->transform().localPosition().y, 0}, kSlideTime)
                       .SetEase(engine::Ease::OutCubic)
                       .SetUpdate(true)
                       .SetTarget(newPage->id())
                       .OnComplete([this] { canClick = true; });
        const float outX = toHigher ? leftPosition : rightPosition;
        // The id is captured instead of the pointer, so an object destroyed during the slide is
        // simply not found at its end.
        const engine::ObjectId oldId = oldPage->id();
        slideOut_ = tweens
                        .DOLocalMove(oldPage->transform(), {outX, oldPage->transform().localPosition().y, 0},
                                     kSlideTime)
                        .SetEase(engine::Ease::OutCubic)
                        .SetUpdate(true)
                        .SetTarget(oldId)
                        .OnComplete([this, oldId] {
                            if (engine::GameObject* go = world().Find(oldId))
                                if (pages[static_cast<std::size_t>(nowIndex)] != go) go->SetActive(false);
                        });
    }
    if (currencyObj) currencyObj->SetActive(index == 0 || index == 1);
    Refresh();
}

void TurretPage::Refresh() {
    RefreshCurrency();
    // During a slide both pages are active, so both are refreshed. A hidden one waits until
    // OpenTab shows it and calls this again.
    if (pages.size() > 0 && pages[0] && pages[0]->activeSelf() && towerPage) towerPage->Refresh();
    if (pages.size() > 1 && pages[1] && pages[1]->activeSelf() && technologyPage) technologyPage->Refresh();
    if (pages.size() > 2 && pages[2] && pages[2]->activeSelf() && skillPage) skillPage->Refresh();
    RefreshRedPoints();
}

void TurretPage::RefreshCurrency() {
    const CurrencyDataManage* currency = CurrencyDataManage::Instance(world());
    if (currency == nullptr) return;
    if (currencyItem) currencyItem->SetText(CountOf(currency->GetCount(CurrencyType::Coin)));
    static constexpr CurrencyType kOthers[] = {CurrencyType::PartCoin, CurrencyType::TechDebirs};
    // balanceTxts[0] shows PartCoin and balanceTxts[1] shows TechDebirs; further entries are left
    // untouched.
    for (std::size_t i = 0; i < balanceTxts.size() && i < 2; ++i)
        if (balanceTxts[i]) balanceTxts[i]->SetText(CountOf(currency->GetCount(kOthers[i])));
}

void TurretPage::RefreshRedPoints() {
    // A point is lit only on an unlocked tab, whatever the managers report for a locked one.
    const auto set = [this](std::size_t i, bool on) {
        if (i < redPoint.size() && redPoint[i])
            redPoint[i]->SetActive(on && TabUnlocked(static_cast<int>(i)));
    };
    set(0, false);
    const TechnologyDataManage* tech = TechnologyDataManage::Instance(world());
    set(1, tech && tech->GetUnlockNewTechnology());
    const SkillDataManage* skills = SkillDataManage::Instance(world());
    set(2, skills && skills->GetUnLockNewSkill());
    // A reward from either source is enough. The point on tab 3 also needs a level above 100, even
    // if a stored flag already unlocked the tab.
    bool reward = false;
    if (const AchievementDataManage* ach = AchievementDataManage::Instance(world()))
        reward = reward || ach->CheckReward();
    if (const DailyTaskManage* daily = DailyTaskManage::Instance(world()))
        reward = reward || daily->CheckReward();
    set(3, reward && PlayerLevel() > kTaskLevel);
    set(4, false);
}

void TurretPage::Close() {
    BaseUIForm::Close();
    // ChangeTower relies on the snapshot that Show took through OnPageShown; a type changed and
    // then changed back in between causes no swap.
    if (towerPage) towerPage->ChangeTower();
    if (technologyPage) technologyPage->OnTabClosed();
}

void TurretPage::OnDisable() {
    // A slide cut short must not leave the tabs refusing clicks.
    slideIn_.Kill();
    slideOut_.Kill();
    canClick = true;
}

void TurretPage::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    // Order matters: pages, tabButtons, btnLight and redPoint are indexed by tab number, while
    // buttons starts at tab 1.
    reader.ObjectRefList("pages", pages);
    reader.ObjectRefList("buttons", buttons);
    reader.ComponentRefList<engine::Button>("tabButtons", tabButtons);
    reader.ComponentRef<TowerPage>("towerPage", towerPage);
    reader.ComponentRef<TechnologyPage>("technologyPage", technologyPage);
    reader.ComponentRef<SkillPage>("skillPage", skillPage);
    reader.ObjectRef("dailyTaskPage", dailyTaskPage);
    reader.ComponentRef<engine::Text>("currencyItem", currencyItem);
    reader.ObjectRef("currencyObj", currencyObj);
    reader.ComponentRefList<engine::Text>("balanceTxts", balanceTxts);
    reader.ComponentRef<UIText>("technologyText", technologyText);
    reader.ComponentRef<UIText>("activityText", activityText);
    reader.ComponentRef<UIText>("skillText", skillText);
    reader.ComponentRef<UIText>("taskText", taskText);
    leftPosition = reader.Float("leftPosition", leftPosition);
    centerPosition = reader.Float("centerPosition", centerPosition);
    rightPosition = reader.Float("rightPosition", rightPosition);
    reader.ObjectRefList("btnLight", btnLight);
    reader.ObjectRefList("redPoint", redPoint);
    reader.ComponentRef<engine::Button>("closeBtn", closeBtn);
}

}  // namespace game
